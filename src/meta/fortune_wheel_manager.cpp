/*
 * Runs the fortune wheel from the press to the coin prize. TurnWheel spends a stored spin or asks
 * for a video, whose reward starts the spin; StartSpin draws the sector, Update turns the wheel
 * towards it, and FinishSpin stops it and pays. _isStarted marks a spin that is paid for but not
 * yet rewarded, and every early exit checks it so that the prize is given exactly once.
 * PressClamLucky then closes the prize panel and offers to double the coins.
 */
#include "meta/fortune_wheel_manager.h"

#include <algorithm>
#include <cmath>

#include "meta/daily_check.h"
#include "meta/meta_links.h"
#include "meta/x2_coin_spin_control.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "services/ads_controller.h"
#include "session/idle_hero_game_manager.h"

namespace game {

zd::Handle<FortuneWheelManager> FortuneWheelManager::instance;

// [SECTION] rules

int32_t FortuneWheelManager::PrizeForRestingAngle(int32_t angle) {
  // Resting angles are multiples of 30 from -330 to 0. The default therefore serves the two not
  // listed, -60 and -240.
  switch (angle) {
    case 0:
      return 1000;
    case -30:
    case -120:
    case -210:
    case -300:
      return 100;
    case -90:
      return 700;
    case -150:
    case -330:
      return 200;
    case -180:
      return 900;
    case -270:
      return 500;
    default:
      return 300;
  }
}

int32_t FortuneWheelManager::RestingAngleForSector(float sectorAngle) {
  // fmod keeps the sign of its first argument, so results are zero or negative, as
  // PrizeForRestingAngle expects. Sector 90 gives -1890, which leaves -90; sector 360 gives -2160,
  // which leaves 0.
  return static_cast<int32_t>(std::fmod(-(sectorAngle + kFullTurns), 360.0f));
}

// Runs from 0 at e = 0 through 0.5 at e = 0.5 to 1 at e = 1, with no speed at either end, so the
// wheel starts and stops gently.
float FortuneWheelManager::Smoother(float e) { return e * e * e * (e * (6 * e - 15) + 10); }

std::string FortuneWheelManager::FormatNumber(long long num) {
  // Cuts to three leading digits, rounding down: 12345 has p = 100 and becomes 12300, later
  // "12.3K". Zero and negatives skip this, as log10 has no finite value for them.
  if (num > 0) {
    const double m = std::max(0.0, std::log10(static_cast<double>(num)) - 2);
    long long p = 1;
    for (int i = 0, n = static_cast<int>(m); i < n; ++i) p *= 10;
    num = (num / p) * p;
  }
  // Integer steps: three leading digits never need more than two decimals.
  auto scaled = [num](long long unit, const char* suffix) {
    std::string text = std::to_string(num / unit);
    long long hundredths = (num % unit) * 100 / unit;
    if (hundredths != 0) {
      text += '.';
      // The tens digit is written even when it is 0, so 1050 becomes "1.05K"; a trailing zero is
      // dropped.
      text += static_cast<char>('0' + hundredths / 10);
      if (hundredths % 10 != 0) text += static_cast<char>('0' + hundredths % 10);
    }
    return text + suffix;
  };
  if (num >= 1'000'000'000) return scaled(1'000'000'000, "B");
  if (num >= 1'000'000) return scaled(1'000'000, "M");
  if (num >= 1000) return scaled(1000, "K");
  return std::to_string(num);
}

// [SECTION] lifecycle

void FortuneWheelManager::Start() {
  instance = this;
  meta::ConnectReward(TYPEREWARDVIDEO::SPIN, &FortuneWheelManager::RewardSpinLuck_VideoAds);
  NumberTurnSpin = meta::Prefs().GetInt(PrefKeys::NumberTurnSpin);
  meta::SetText(_NumberTurnSpinText, std::to_string(std::max(NumberTurnSpin, 0)));
  ApplyButtonState();
}

void FortuneWheelManager::ApplyButtonState() {
  meta::SetActive(VideoAds, NumberTurnSpin <= 0);
  meta::SetActive(LuotQuay_Txt, NumberTurnSpin > 0);
}

void FortuneWheelManager::Update() {
  ApplyButtonState();
  if (zd::Button* b = TurnButton.Get()) {
    b->interactable = !_isStarted;
    if (auto* image = b->gameObject().GetComponent<zd::Image>())
      image->color = zd::Color::White().WithAlpha(_isStarted ? 0.5f : 1.0f);
  }
  if (!_isStarted) return;
  _currentLerpRotationTime += zd::Engine::Get().time.deltaTime;
  // Time past the end goes to FinishSpin, so the easing below never gets a value above 1.
  if (_currentLerpRotationTime > kSpinSeconds) {
    FinishSpin();
    return;
  }
  const float e = _currentLerpRotationTime / kSpinSeconds;
  // The start is the last resting angle, between -330 and 0, and the end lies between -2160 and
  // -1830. A spin thus covers 1500 to 2160 degrees in the same time.
  Rotate(_startAngle + (_finalAngle - _startAngle) * Smoother(e));
}

void FortuneWheelManager::OnDisable() {
  if (_isStarted) FinishSpin();
}

void FortuneWheelManager::OnApplicationPause(bool paused) {
  // Coming back from a pause does nothing, and with no spin running there is nothing to pay or
  // save.
  if (!paused || !_isStarted) return;
  FinishSpin();
  // The session has saved already on the way out; the prize must reach the file too.
  if (idleHeroGameManager* s = meta::Session()) s->saveGame();
}

// If a pause came first, it has already finished the spin, so quitting pays nothing more.
void FortuneWheelManager::OnApplicationQuit() { OnApplicationPause(true); }

// [SECTION] spins

void FortuneWheelManager::TurnWheel() {
  meta::PlayClick();
  if (_isStarted) return;  // one spin at a time
  if (NumberTurnSpin > 0)
    StartSpin();
  else
    meta::RequestVideo(TYPEREWARDVIDEO::SPIN, &FortuneWheelManager::RewardSpinLuck_VideoAds);
}

void FortuneWheelManager::RewardSpinLuck_VideoAds() {
  // The video's spin joins whatever is stored, so none is lost.
  NumberTurnSpin = std::max(NumberTurnSpin, 0) + 1;
  // A reward arriving during a spin is only stored and shown, because starting again would discard
  // the running spin's prize.
  if (_isStarted) {
    meta::Prefs().SetInt(PrefKeys::NumberTurnSpin, NumberTurnSpin);
    meta::SetText(_NumberTurnSpinText, std::to_string(NumberTurnSpin));
    return;
  }
  StartSpin();
}

void FortuneWheelManager::StartSpin() {
  _currentLerpRotationTime = 0;
  _sectorsAngles.clear();
  for (int i = 1; i <= kSectors; ++i) _sectorsAngles.push_back(30.0f * static_cast<float>(i));
  // The outcome is settled here, before any turning: one of the angles 30 to 360. The animation
  // only leads up to it.
  const float angle =
      _sectorsAngles[static_cast<size_t>(zd::Engine::Get().random.Range(0, kSectors))];
  _isStarted = true;
  --NumberTurnSpin;
  // The spent spin is stored at once, while the prize follows at the stop. That is why leaving
  // early must finish the spin.
  meta::Prefs().SetInt(PrefKeys::NumberTurnSpin, NumberTurnSpin);
  meta::SetText(_NumberTurnSpinText, std::to_string(std::max(NumberTurnSpin, 0)));
  _finalAngle = -(angle + kFullTurns);
}

void FortuneWheelManager::Rotate(float angle) {
  if (zd::GameObject* c = Circle.Get()) c->transform.SetLocalEulerAngles({0, 0, angle});
}

void FortuneWheelManager::FinishSpin() {
  // Also reached from OnDisable and a pause, in mid-turn, so time and wheel are set to their end
  // values.
  _currentLerpRotationTime = kSpinSeconds;
  // Cleared before GivePrize hides PanelSpin: if that disables this component too, OnDisable sees
  // no running spin and does not pay again.
  _isStarted = false;
  // The reduced angle, for example -90 from -1890, is the same wheel position. It selects the
  // prize and is where the next spin starts.
  _startAngle = std::fmod(_finalAngle, 360.0f);
  Rotate(_finalAngle);
  GivePrize();
}

void FortuneWheelManager::GivePrize() {
  // The cast loses nothing, since these angles are whole numbers that a float holds exactly.
  const int32_t coins = PrizeForRestingAngle(static_cast<int32_t>(_startAngle));
  AddCoins(coins);
  meta::SetText(quantity, "Congratulation! You've received " + FormatNumber(coins) + " Coin");
  // Kept for PressClamLucky, which hands it to the doubling offer.
  _valueBonus = coins;
  meta::SetActive(PanelLucky, true);
  meta::SetActive(PanelSpin, false);
}

void FortuneWheelManager::AddCoins(int gift) { meta::CreditCoins(gift, "fortune wheel"); }

void FortuneWheelManager::PressClamLucky() {
  meta::PlayClick();
  meta::SetActive(PanelLucky, false);
  // Off and then on, so the popup is enabled afresh even if it was already showing.
  meta::SetActive(PanelPopupMap, false);
  meta::SetActive(PanelPopupMap, true);
  meta::SetActive(PanelSpin, true);
  GamePrefs prefs = meta::Prefs();
  // The spin changed the stored count, so the wheel badge may have to go off. The same run can
  // also open the next gift day.
  DailyCheck::Run(prefs, zd::Engine::Get().clock, _imageNoticeLuckySpin.Get(),
                  _imageNoticeDaily.Get());
  zd::GameObject* offer = PanelX2CoinSpin.Get();
  X2CoinSpinControl* x2 = offer ? offer->GetComponent<X2CoinSpinControl>() : nullptr;
  if (!x2) return;  // the claim is complete without the offer
  offer->SetActive(true);
  // Must be set before the reload, which would otherwise work with an earlier prize.
  x2->valueBonus = _valueBonus;
  x2->ReloadX2CoinSpin();
}

void FortuneWheelManager::HideSpinPanel() {
  zd::Transform* parent = transform().parent();
  (parent ? parent->gameObject() : gameObject()).SetActive(false);
}

}  // namespace game
