// The display's part of the first-play lessons: buying the first hero (the merge that
// ends the lesson is the board's), and the two pages of the shooting lesson.
#include "persistence/game_prefs.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/ui_button.h"
#include "session/idle_hero_game_manager.h"
#include "ui/ui_controller.h"

namespace game {

namespace {

constexpr int32_t kBuyStep = 1;
constexpr int32_t kMergeStep = 2;

void SetActive(const zd::Handle<zd::GameObject>& g, bool value) {
  if (g) g->SetActive(value);
}

}  // namespace

void UIController::StartTutorial() {
  GamePrefs prefs = idleHeroGameManager::Prefs();
  if (prefs.GetInt(PrefKeys::Tutorial1) != 0) return;
  // The lesson follows the board: with the preferences lost or damaged, a save that
  // shows progress is a player who has bought and merged before.
  idleHeroGameManager* s = session();
  if (const gameSaveData::gameSaveStatus* r = s ? s->record() : nullptr;
      r && (r->gameLevel > 1 || r->heroAreaList.size() > 1)) {
    zd::Log::Info("tutorial: the save shows progress; the first-play lesson counts as done");
    prefs.SetInt(PrefKeys::Tutorial1, kTutorialDone);
    // Past level 1 the first fight, and with it the shooting lesson, lies behind.
    if (r->gameLevel > 1) prefs.SetFlag(PrefKeys::Tutorial2, true);
    return;
  }
  SetActive(PanelChe_Tutorial, true);
  SetActive(Tutorial1_BtnPlayerNear, true);
  SetActive(getHero0_Btn, false);
  SetStatusBtnBuyPlayer(false);
  prefs.SetInt(PrefKeys::Tutorial1, kBuyStep);
}

void UIController::AdvanceBuyTutorial() {
  SetActive(Tutorial1_BtnPlayerNear, false);
  SetActive(PanelChe_Tutorial, false);
  SetActive(getHero0_Btn, true);
  SetActive(Tutorial2_MergePlayer, true);
  if (Battle_Btn) Battle_Btn->interactable = false;
  idleHeroGameManager::Prefs().SetInt(PrefKeys::Tutorial1, kMergeStep);
}

void UIController::PressShowTutorialAutoGun() {
  SetActive(TutorialShoot_Panel, false);
  SetActive(TutorialAutoGun_Panel, true);
}

void UIController::PressCloseTutorialShoot() { EndShootTutorial(); }

void UIController::EndShootTutorial() {
  zd::Engine::Get().time.timeScale = 1;
  idleHeroGameManager::Prefs().SetFlag(PrefKeys::Tutorial2, true);
  // Both pages: the switch can end the lesson from its first page too, which must not
  // stay over the running game.
  SetActive(TutorialShoot_Panel, false);
  SetActive(TutorialAutoGun_Panel, false);
}

}  // namespace game
