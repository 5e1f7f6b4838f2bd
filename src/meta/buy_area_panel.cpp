/*
 * Sells one more board area, either for coins or for a rewarded video. Both ways end in
 * UnlockOneArea, which checks the limit itself, and the panel closes only after an area was opened
 * or on PressClose. The coin way charges first and then unlocks; the video way unlocks when its
 * reward arrives.
 */
#include "meta/buy_area_panel.h"

#include <string>

#include "meta/meta_links.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui/ui_text.h"
#include "services/ads_controller.h"
#include "session/economy_rules.h"
#include "session/idle_hero_game_manager.h"
#include "ui/ui_controller.h"

namespace game {

zd::Handle<BuyAreaPanel> BuyAreaPanel::instance;

int32_t BuyAreaPanel::Price() { return meta::Prefs().GetInt(PrefKeys::CurrentCoinBuyArea); }

void BuyAreaPanel::Start() {
  instance = this;
  meta::ConnectReward(TYPEREWARDVIDEO::GET_AREA, &BuyAreaPanel::RewardGetArea_VideoAds);
  meta::SetText(Price_Txt, std::to_string(Price()));
}

bool BuyAreaPanel::UnlockOneArea() {
  idleHeroGameManager* session = meta::Session();
  const gameSaveData::gameSaveStatus* record = meta::Record();
  // The limit is tested here as well as in the coin press, because a video's reward comes here
  // without any earlier check.
  if (!session || !record || record->unlockedAreaNum >= session->maxMergeAreaNum) return false;
  session->buyMoreArea();
  if (UIController* ui = meta::Hud()) ui->UpdateStatusBuyPlayer();
  meta::RefreshCoins();
  return true;
}

void BuyAreaPanel::PressBuyAreaByCoin() {
  meta::PlayClick();
  idleHeroGameManager* session = meta::Session();
  gameSaveData::gameSaveStatus* record = meta::Record();
  const int32_t price = Price();
  if (!session || !record) return;
  // Tested before the money, so a player with a full board is told that and not that coins are
  // lacking.
  if (record->unlockedAreaNum >= session->maxMergeAreaNum) {
    meta::ShowAlert(EconomyRules::kAreaFullAlert);
    return;
  }
  // The || order matters: TryCharge runs only after CanBuyArea has agreed, so a refused purchase
  // never reaches the charge.
  if (!EconomyRules::CanBuyArea(record->gameMoney, price, record->unlockedAreaNum,
                                session->maxMergeAreaNum) ||
      !EconomyRules::TryCharge(record->gameMoney, price)) {
    meta::ShowAlert(EconomyRules::kNotEnoughCoinsAlert);
    return;
  }
  // The result can be ignored: session, record and limit were all checked above.
  UnlockOneArea();
  gameObject().SetActive(false);
}

void BuyAreaPanel::PressBuyArea_VideoAds() {
  meta::PlayClick();
  meta::RequestVideo(TYPEREWARDVIDEO::GET_AREA, &BuyAreaPanel::RewardGetArea_VideoAds);
}

void BuyAreaPanel::RewardGetArea_VideoAds() {
  if (!UnlockOneArea()) {
    zd::Log::Info("area panel: every area is open already; the video grants nothing");
    return;
  }
  gameObject().SetActive(false);
}

void BuyAreaPanel::PressClose() {
  meta::PlayClick();
  gameObject().SetActive(false);
}

}  // namespace game
