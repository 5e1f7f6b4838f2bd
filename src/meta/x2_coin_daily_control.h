// The offer after a daily claim: the same gift once more for a rewarded video.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {
class Animator;
class Text;
}  // namespace zd

namespace game {

class X2CoinDailyControl : public zd::Behaviour {
 public:
  static constexpr float kCloseDelay = 1.5f;

  static zd::Handle<X2CoinDailyControl> instance;

  int32_t indexDay = 0;
  int32_t valueBonus = 0;
  zd::Handle<zd::Text> Earn_Txt;
  zd::Handle<zd::Animator> animatorZoom;  // bool parameter "isZoom"

  void Start() override;

  void ReloadX2CoinDaily();
  void PressX2CoinGiftByDay();
  void RewardX2CoinDaily_VideoAds();
  void PressNoThanks();
};

}  // namespace game
