// The display's two badges: a free wheel spin left, a daily gift waiting. Gives a new
// player the first free spin.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {
class GameObject;
}

namespace game {

class CheckNotice : public zd::Behaviour {
 public:
  static constexpr int32_t kFirstFreeSpins = 1;

  static zd::Handle<CheckNotice> instance;

  zd::Handle<zd::GameObject> _imageNoticeLuckySpin;
  zd::Handle<zd::GameObject> _imageNoticeDaily;

  void Awake() override;
  void Start() override;

  void CheckNoticeSetting();
};

}  // namespace game
