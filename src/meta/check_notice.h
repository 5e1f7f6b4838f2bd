// The display's two badges: a free wheel spin left, a daily gift waiting. Gives a new
// player the first free spin.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "ui/panel_targets.h"

namespace zd {
class GameObject;
}

namespace game {

class CheckNotice : public zd::Behaviour, public INoticeBadges {
 public:
  static constexpr int32_t kFirstFreeSpins = 1;

  static zd::Handle<CheckNotice> instance;

  zd::Handle<zd::GameObject> _imageNoticeLuckySpin;
  zd::Handle<zd::GameObject> _imageNoticeDaily;

  void Awake() override;
  void Start() override;

  void CheckNoticeSetting() override;
};

}  // namespace game
