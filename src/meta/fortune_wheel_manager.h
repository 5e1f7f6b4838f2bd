// The fortune wheel: twelve sectors, a free stored spin or a rewarded video per turn, six
// and a half seconds of smooth turning, and a coin prize fixed by the resting angle,
// credited when the wheel stops.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {
class Button;
class GameObject;
class Text;
}  // namespace zd

namespace game {

class FortuneWheelManager : public zd::Behaviour {
 public:
  static constexpr float kSpinSeconds = 6.5f;
  static constexpr float kFullTurns = 1800.0f;  // five turns before the sector
  static constexpr int kSectors = 12;

  static zd::Handle<FortuneWheelManager> instance;

  int32_t NumberTurnSpin = 0;
  bool _isStarted = false;
  std::vector<float> _sectorsAngles;
  float _startAngle = 0;
  float _finalAngle = 0;
  float _currentLerpRotationTime = 0;
  int32_t _valueBonus = 0;

  zd::Handle<zd::Button> TurnButton;
  zd::Handle<zd::GameObject> Circle;  // turned about the viewing axis
  zd::Handle<zd::GameObject> PanelSpin;
  zd::Handle<zd::GameObject> PanelLucky;
  zd::Handle<zd::GameObject> PanelPopupMap;
  zd::Handle<zd::GameObject> PanelX2CoinSpin;
  zd::Handle<zd::Text> _NumberTurnSpinText;
  zd::Handle<zd::Text> quantity;
  zd::Handle<zd::GameObject> VideoAds;
  zd::Handle<zd::GameObject> LuotQuay_Txt;
  zd::Handle<zd::GameObject> _imageNoticeLuckySpin;
  zd::Handle<zd::GameObject> _imageNoticeDaily;

  void Start() override;
  void Update() override;
  // A spin cut short (panel hidden, scene left) or the application leaving: the prize of
  // a spin already paid for is given at once.
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  void TurnWheel();
  void RewardSpinLuck_VideoAds();
  void PressClamLucky();
  void HideSpinPanel();
  void AddCoins(int gift);

  // Coins of a resting angle (the final angle reduced modulo 360, truncated).
  static int32_t PrizeForRestingAngle(int32_t angle);
  // The resting angle a spin that drew sector angle A ends on.
  static int32_t RestingAngleForSector(float sectorAngle);
  // Three leading digits, then K, M or B with at most two decimals: 1234 -> "1.23K".
  static std::string FormatNumber(long long num);
  // 6e^5 - 15e^4 + 10e^3.
  static float Smoother(float e);

 private:
  void ApplyButtonState();
  void StartSpin();
  void Rotate(float angle);
  void FinishSpin();
  void GivePrize();
};

}  // namespace game
