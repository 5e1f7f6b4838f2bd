/*
 * Turns the finished level into coins and guards the two ways off the panel with two flags.
 * Start() works out coinGet, credits it and sets credited_; Update() then shows coinGet times the
 * pointer's multiplier. PressReplay() and RewardClampMul_VideoAds() each set leaving_ before
 * acting, so whichever comes first shuts out the other, and neither touches prices unless
 * credited_ is set.
 */
#include "meta/win_lose_control.h"

#include <nlohmann/json.hpp>
#include <string>

#include "meta/kim_spin_control.h"
#include "meta/meta_links.h"
#include "meta/unlock_gun_control.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scheduler.h"
#include "services/ads_controller.h"
#include "services/analytics_control.h"
#include "session/economy_rules.h"
#include "session/idle_hero_game_manager.h"
#include "ui/ui_controller.h"

namespace game {

zd::Handle<WinLoseControl> WinLoseControl::instance;

void WinLoseControl::Start() {
  instance = this;
  meta::ConnectReward(TYPEREWARDVIDEO::CLAMP_MUL, &WinLoseControl::RewardClampMul_VideoAds);
  UIController* ui = meta::Hud();
  if (ui) meta::SetActive(ui->Auto_Btn, false);

  idleHeroGameManager* session = meta::Session();
  gameSaveData::gameSaveStatus* record = meta::Record();
  if (!session || !record) {
    zd::Log::Error("result panel: no game session; no coins are credited");
    return;
  }
  // Copied before IncreamentNextLevel() runs, so the reward and the gun offer use the level held
  // on entry; the win log reads the record again after that call.
  const int32_t level = record->gameLevel;
  const int32_t reward = EconomyRules::LevelCoinReward(session->baseCoinNum, level);
  if (isWin) {
    // With the present constants the offer comes at levels 5, 10, 15 and so on up to 35; level 40
    // passes the modulo test but exceeds the last offer level.
    if (level >= kGunOfferEvery && level % kGunOfferEvery == 0 && level <= kLastGunOfferLevel &&
        ui && ui->UnlockGunPanel) {
      ui->UnlockGunPanel->SetActive(true);
      if (auto* offer = ui->UnlockGunPanel->GetComponent<UnlockGunControl>())
        offer->LoadUnlockGun();
    }
    coinGet = EconomyRules::WinCoins(reward, session->isBonusLevel);
    session->IncreamentNextLevel();
    AnalyticsControl::LogLevelWin(record->gameLevel);
  } else {
    coinGet = EconomyRules::LoseCoins(reward, session->isBonusLevel);
    AnalyticsControl::LogLevelLose(record->gameLevel);
  }
  meta::SetText(CoinEarned_Txt, "+" + std::to_string(coinGet));
  meta::CreditCoins(coinGet, isWin ? "level won" : "level lost");
  // Set last: after the early return above it stays false, so a multiplier reward is ignored and a
  // replay restarts without raising prices.
  credited_ = true;
}

void WinLoseControl::Update() {
  const int64_t preview = EffectiveMultiplier() * coinGet;
  // shownPreview_ starts at -1, so even a preview of 0 coins is written on the first frame.
  if (preview == shownPreview_) return;
  shownPreview_ = preview;
  meta::SetText(ValueMulCoin_Txt, std::to_string(preview));
}

int32_t WinLoseControl::PointerValue() const {
  const KimSpinControl* kim = kimSpinControl.Get();
  return kim ? kim->valueNhanCoin : 0;
}

int32_t WinLoseControl::EffectiveMultiplier() const {
  int32_t m = PointerValue();
  return m < 1 ? 1 : m;
}

void WinLoseControl::PointDown_StopRotate() {
  if (KimSpinControl* kim = kimSpinControl.Get()) kim->isStop = true;
}

void WinLoseControl::PressClampMulCoin_VideoAds() {
  meta::PlayClick();
  if (leaving_) return;
  meta::RequestVideo(TYPEREWARDVIDEO::CLAMP_MUL, &WinLoseControl::RewardClampMul_VideoAds);
}

void WinLoseControl::RewardClampMul_VideoAds() {
  if (leaving_ || !credited_) {
    zd::Log::Info("result panel: multiplier reward ignored (the panel is already left)");
    return;
  }
  leaving_ = true;
  PointDown_StopRotate();
  GamePrefs prefs = meta::Prefs();
  if (PointerValue() < 1) {
    // Stopped before any segment: the video keeps the coins as they are and counts as a
    // plain continue for the prices.
    meta::SetText(CoinEarned_Txt, "+" + std::to_string(coinGet));
    EconomyRules::RaiseBuyPrices(prefs, coinGet);
  } else {
    // coinGet was already credited in Start(), so the text shows the full product while only
    // MultiplierExtra() is credited here. With coinGet 200 and m 3 the text reads "+600".
    const int32_t m = PointerValue();
    meta::SetText(CoinEarned_Txt, "+" + std::to_string(m * coinGet));
    meta::CreditCoins(EconomyRules::MultiplierExtra(coinGet, m), "result multiplier");
    EconomyRules::RaiseBuyPrices(prefs, EconomyRules::MultipliedPriceValue(coinGet, m));
  }
  if (zd::Animator* a = animatorZoom.Get()) a->SetBool("isZoom", true);
  // The session is looked up again when the delay ends, and the callback captures nothing from
  // this panel.
  StartSequence().Wait(kRestartDelay).Do([] {
    if (idleHeroGameManager* s = meta::Session()) s->restartScene();
  });
}

void WinLoseControl::PressReplay() {
  meta::PlayClick();
  if (leaving_) return;
  leaving_ = true;
  if (credited_) {
    GamePrefs prefs = meta::Prefs();
    EconomyRules::RaiseBuyPrices(prefs, coinGet);
  }
  if (idleHeroGameManager* s = meta::Session()) s->restartScene();
}

void WinLoseControl::Describe(nlohmann::ordered_json& out) const {
  out["isWin"] = isWin;
  out["coinGet"] = coinGet;
  out["leaving"] = leaving_;
}

}  // namespace game
