// The display's side of the merge board: the new-hero panel.
#include "platform/game_object.h"
#include "platform/log.h"
#include "session/idle_hero_game_manager.h"
#include "ui/panel_targets.h"
#include "ui/ui_controller.h"

namespace game {

namespace {
constexpr const char* kAreaFull = "The area is full";
}

void UIController::showGetArmyMenu(TYPE_PLAYER type) {
  if (!NewHero_Panel) return;
  NewHero_Panel->SetActive(true);
  if (auto* panel = NewHero_Panel->GetComponent<INewHeroPanel>()) panel->ShowKind(type);
}

void UIController::clickClaimHeroBtn() {
  idleHeroGameManager* s = session();
  if (!s) return;
  // An area holds one hero: without a free open area the claim waits.
  if (!s->isHasEmptyArea()) {
    zd::Log::Info("board: a claimed hero found no free area");
    ShowAlert(kAreaFull);
    return;
  }
  s->AddNewHeroByType(currentPressTYPE_PLAYER);
  if (Claim_Btn) Claim_Btn->SetActive(false);
  if (NewHero_Panel) NewHero_Panel->SetActive(false);
}

}  // namespace game
