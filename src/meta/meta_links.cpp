/*
 * Looks up the session, display, sound and ad objects afresh on each call, so a panel keeps no
 * pointer to something that may be gone. Where a lookup here finds nothing, the call is skipped,
 * logged or answered with null, 0 or false. CreditCoins and ChargeCoins change gameMoney in the
 * record through EconomyRules and then call RefreshCoins to bring the display up to date.
 */
#include "meta/meta_links.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui/ui_text.h"
#include "services/ads_controller.h"
#include "services/sound_manager.h"
#include "session/economy_rules.h"
#include "session/idle_hero_game_manager.h"
#include "ui/ui_controller.h"

namespace game::meta {

idleHeroGameManager* Session() { return idleHeroGameManager::Instance.Get(); }

gameSaveData::gameSaveStatus* Record() {
  idleHeroGameManager* s = Session();
  return s ? s->record() : nullptr;
}

GamePrefs Prefs() { return idleHeroGameManager::Prefs(); }

// Prefers the display's own static instance and falls back to the one the session holds; null when
// neither exists.
UIController* Hud() {
  if (UIController* ui = UIController::instance.Get()) return ui;
  idleHeroGameManager* s = Session();
  return s ? s->uiController.Get() : nullptr;
}

int32_t Coins() {
  const gameSaveData::gameSaveStatus* r = Record();
  return r ? r->gameMoney : 0;
}

// The reason in `why` is used just for the log line written when the credit is lost.
bool CreditCoins(int64_t amount, const char* why) {
  gameSaveData::gameSaveStatus* r = Record();
  if (!r) {
    zd::Log::Error(std::string("meta: no save record to credit ") + std::to_string(amount) +
                   " coins (" + why + ") to");
    return false;
  }
  EconomyRules::Credit(r->gameMoney, amount);
  RefreshCoins();
  return true;
}

bool ChargeCoins(int32_t price) {
  gameSaveData::gameSaveStatus* r = Record();
  // False covers both a missing record and a refused charge, and neither refreshes the display.
  if (!r || !EconomyRules::TryCharge(r->gameMoney, price)) return false;
  RefreshCoins();
  return true;
}

void RefreshCoins() {
  // Goes through the session when it has a display attached; otherwise the display, if Hud() finds
  // one, is refreshed directly.
  if (idleHeroGameManager* s = Session(); s && s->uiController)
    s->startRefreshUI();
  else if (UIController* ui = Hud())
    ui->refreshGameStatusUI();
}

void PlayClick() {
  if (SoundManager* s = SoundManager::instance.Get()) s->ClickAudioBtn();
}

void PlayMerge() {
  if (SoundManager* s = SoundManager::instance.Get()) s->MergePlayerAudioBtn();
}

void ShowAlert(const std::string& message) {
  if (UIController* ui = Hud())
    ui->ShowAlert(message);
  else
    zd::Log::Info("meta: alert without a display: " + message);
}

void RequestVideo(TYPEREWARDVIDEO purpose) { AdsController::RequestRewardedVideo(purpose); }

void SetRewardHandler(TYPEREWARDVIDEO purpose, std::function<void()> handler) {
  // Without a controller the handler is dropped, not kept for later, so it has to be connected
  // again once one exists.
  if (AdsController* ads = AdsController::instance.Get())
    ads->SetRewardHandler(purpose, std::move(handler));
}

void SetActive(const zd::Handle<zd::GameObject>& object, bool value) {
  if (zd::GameObject* g = object.Get()) g->SetActive(value);
}

bool IsShown(const zd::Handle<zd::GameObject>& object) {
  const zd::GameObject* g = object.Get();
  return g && g->activeSelf();
}

void SetText(const zd::Handle<zd::Text>& label, const std::string& text) {
  if (zd::Text* t = label.Get()) t->text = text;
}

}  // namespace game::meta
