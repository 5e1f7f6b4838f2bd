// The offer after a wheel prize is claimed: the prize once more for a rewarded video.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {
class Animator;
class Text;
}  // namespace zd

namespace game {

class X2CoinSpinControl : public zd::Behaviour {
 public:
  static constexpr float kCloseDelay = 1.5f;

  static zd::Handle<X2CoinSpinControl> instance;

  int32_t valueBonus = 0;
  zd::Handle<zd::Text> Earn_Txt;
  zd::Handle<zd::Animator> animatorZoom;  // bool parameter "isZoom"

  void Start() override;

  // Shows the prize and opens the offer for this prize (one doubling).
  void ReloadX2CoinSpin();
  void PressX2CoinSpinLucky();
  void RewardX2CoinSpin_VideoAds();
  void PressNoThanks();

  bool doubled() const { return doubled_; }

 private:
  bool doubled_ = false;
};

}  // namespace game
