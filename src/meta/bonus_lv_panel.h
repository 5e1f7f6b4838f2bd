// The bonus-level offer after every fourth won level: the first offer of a game is free,
// later ones cost a rewarded video; skipping goes on to the win panel.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {
class GameObject;
}

namespace game {

class BonusLvPanel : public zd::Behaviour {
 public:
  static constexpr const char* kBonusScene = "idleMergeZandroveLevelBonus";

  // Element 0 the free play button, element 1 the video play button.
  std::vector<zd::Handle<zd::GameObject>> listBtnBonus;

  void Start() override;

  void PressBonusLevel_VideoAds();
  void PressSkip();
  void PressPlayNow_Free();
};

}  // namespace game
