// The win and lose panels: credit the level's coins once when the panel starts, preview
// the multiplied coins under the spinning pointer, and leave the panel either by a plain
// continue or by the multiplier video. Both ways raise the hero and area prices, once.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {
class Animator;
class Text;
}  // namespace zd

namespace game {

class KimSpinControl;

class WinLoseControl : public zd::Behaviour {
 public:
  static constexpr float kRestartDelay = 1.5f;
  static constexpr int32_t kGunOfferEvery = 5;
  static constexpr int32_t kLastGunOfferLevel = 35;

  // The panel that started last; the multiplier reward goes to it.
  static zd::Handle<WinLoseControl> instance;

  bool isWin = false;
  zd::Handle<KimSpinControl> kimSpinControl;
  zd::Handle<zd::Text> ValueMulCoin_Txt;
  zd::Handle<zd::Text> CoinEarned_Txt;
  zd::Handle<zd::Animator> animatorZoom;  // bool parameter "isZoom"
  int64_t coinGet = 0;

  void Start() override;
  void Update() override;

  void PointDown_StopRotate();
  void PressClampMulCoin_VideoAds();
  void RewardClampMul_VideoAds();
  void PressReplay();

  // The multiplier that counts: the pointer's, or 1 while it has not entered a segment (a
  // watched video never takes coins back).
  int32_t EffectiveMultiplier() const;
  // True once the player chose a way on; the panel then ignores further presses and
  // rewards, so nothing is credited or raised twice.
  bool leaving() const { return leaving_; }
  bool credited() const { return credited_; }

  void Describe(nlohmann::ordered_json& out) const override;

 private:
  int32_t PointerValue() const;
  bool credited_ = false;
  bool leaving_ = false;
  int64_t shownPreview_ = -1;  // the preview is written only when it changes
};

}  // namespace game
