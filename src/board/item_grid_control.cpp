/*
 * Decides, on contact ticks outside a fight, what dropping a hero on this cell would do.
 * OnTriggerStay cleans listPlayerGrid, lets the touching hero join if it fits, then acts on the
 * list's size: one hero may select the cell, two may be lined up for a merge. PairReady picks the
 * roles and LineUp publishes them to DragPlayer and the mover's flags. OnTriggerExit undoes the
 * membership and frees the hero for its next cell. HeroBoardContacts edits the same list and
 * flags, so changes here must fit both.
 */
#include "board/item_grid_control.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "board/board_rules.h"
#include "board/drag_player.h"
#include "combat/idle_hunt_hero_controller.h"
#include "platform/engine.h"
#include "platform/model.h"
#include "platform/physics.h"
#include "services/constance_game.h"
#include "session/idle_hero_game_manager.h"

namespace game {

namespace {

constexpr int32_t kTutorialMergeStep = 2;
constexpr const char* kTutorialHero = "PlayerNear1";

idleHeroGameManager* Session() { return idleHeroGameManager::Instance.Get(); }

}  // namespace

void ItemGridControl::Start() {
  zd::Transform* hint = transform().Find("CanvasArea");
  CanvasArea = hint ? &hint->gameObject() : nullptr;
  if (CanvasArea) CanvasArea->SetActive(false);
}

bool ItemGridControl::IsUnlocked() const {
  const idleHeroGameManager* s = Session();
  // Areas count from 0: with unlockedAreaNum 3, areas 0, 1 and 2 are open. Without a session or
  // record the cell counts as locked.
  return s && s->record() && areaID < s->record()->unlockedAreaNum;
}

void ItemGridControl::SetLook(int32_t look) {
  // Stored before the checks, so look() reports the decision even when no colour or tile can show
  // it.
  look_ = look;
  if (look < 0 || look >= static_cast<int32_t>(listGroundMaterial.size())) return;
  zd::GameObject* tile = GroundMaterial.Get();
  zd::Model* model = tile ? tile->GetComponent<zd::Model>() : nullptr;
  if (!model) return;
  for (zd::ModelPart& part : model->parts)
    part.color = listGroundMaterial[static_cast<size_t>(look)];
}

bool ItemGridControl::Contains(const zd::GameObject* g) const {
  return std::any_of(listPlayerGrid.begin(), listPlayerGrid.end(),
                     [g](const auto& h) { return h.Get() == g; });
}

int32_t ItemGridControl::TutorialStep() {
  const uint64_t frame = zd::Engine::Get().time.frameCount;
  // tutorialRead_ is needed because tutorialFrame_ starts at 0, which would pass for a value
  // already read in frame 0.
  if (!tutorialRead_ || tutorialFrame_ != frame) {
    tutorialStep_ = idleHeroGameManager::Prefs().GetInt(PrefKeys::Tutorial1);
    tutorialFrame_ = frame;
    tutorialRead_ = true;
  }
  return tutorialStep_;
}

bool ItemGridControl::PairReady(idleHuntHeroController*& mover,
                                idleHuntHeroController*& partner) const {
  if (listPlayerGrid.size() != 2) return false;
  zd::GameObject* a = listPlayerGrid[0].Get();
  zd::GameObject* b = listPlayerGrid[1].Get();
  if (!a || !b) return false;
  idleHuntHeroController* first = board::HeroOf(a);
  // The names must match, and the level must leave room for one more: with a NUMBER_PLAYER of 10,
  // a level 9 hero may still merge and a level 10 hero may not.
  if (!first || a->name != b->name || first->heroLevel > ConstanceGame::NUMBER_PLAYER - 1)
    return false;
  idleHuntHeroController* second = board::HeroOf(b);
  // List order is arrival order, not role, so the selected hero becomes the mover wherever it
  // stands. If the first is not selected, the second is taken as mover without a test.
  mover = first->isSelected ? first : second;
  partner = first->isSelected ? second : first;
  return mover && partner;
}

void ItemGridControl::LineUp(idleHuntHeroController& mover, idleHuntHeroController& partner) {
  if (DragPlayer* drag = DragPlayer::instance.Get()) {
    // Repeated on later ticks while the pair holds, which restores the partner and flags if
    // another contact cleared them.
    drag->target = &mover.gameObject();
    drag->playerDel = &partner.gameObject();
  }
  mover.CellSelectedObject = &gameObject();
  mover.isCollisionPlayer = true;
  mover.isMovedPlayer = true;
  MergeItem();
}

void ItemGridControl::OnTriggerStay(zd::Collider& other) {
  const idleHeroGameManager* s = Session();
  zd::GameObject& x = other.gameObject();
  if (!s || s->isGameStarted || x.tag != board::kTagPlayer || !IsUnlocked()) return;
  const int32_t step = TutorialStep();
  if (step == kTutorialMergeStep && x.name != kTutorialHero) return;

  // Removed heroes go first, since an empty handle would count in the size and could sit at index
  // 0, where the merge test looks.
  listPlayerGrid.erase(std::remove_if(listPlayerGrid.begin(), listPlayerGrid.end(),
                                      [](const auto& h) { return h.IsNone(); }),
                       listPlayerGrid.end());
  idleHuntHeroController* hx = board::HeroOf(&x);
  // A hero that has already claimed a cell changes nothing here until an exit clears its flag.
  if (hx && hx->isTriggerGrid) return;

  // Join: the first hero to arrive, then at most one that can merge with it.
  if (listPlayerGrid.empty()) {
    if (hx) listPlayerGrid.push_back(&x);
  } else if (hx && !Contains(&x) && board::Mergeable(board::HeroOf(listPlayerGrid[0].Get()), hx)) {
    listPlayerGrid.push_back(&x);
  }

  idleHuntHeroController* mover = nullptr;
  idleHuntHeroController* partner = nullptr;
  if (step == kTutorialMergeStep) {
    // The first-play merge step only lines up two level-1 near heroes.
    if (hx && PairReady(mover, partner)) {
      LineUp(*mover, *partner);
      if (DragPlayer* drag = DragPlayer::instance.Get()) drag->isTutorialStep1 = true;
    }
    // The ordinary rules below are skipped during this step, so a lone hero does not select the
    // cell.
    return;
  }
  switch (listPlayerGrid.size()) {
    case 1: {
      idleHuntHeroController* only = board::HeroOf(listPlayerGrid[0].Get());
      if (!only) return;
      // The only listed hero is the dragged one, so the cell is empty and can take it. Its move
      // flags are left alone.
      if (!only->isTriggerGrid && only->isSelected) {
        SelectedItem();
        return;
      }
      if (hx) {
        // Here the listed hero is resting or has claimed a cell. The touching hero, be it that one
        // or a visitor refused by the merge test, loses its move.
        hx->isCollisionPlayer = false;
        hx->isMovedPlayer = false;
      }
      return;
    }
    case 2:
      if (PairReady(mover, partner)) LineUp(*mover, *partner);
      return;
    default:
      if (hx) {
        // With three or more listed there is no clear pair, so the cell offers no drop.
        UnSelectItem();
        hx->isCollisionPlayer = false;
        hx->isMovedPlayer = false;
      }
      return;
  }
}

void ItemGridControl::OnTriggerExit(zd::Collider& other) {
  const idleHeroGameManager* s = Session();
  zd::GameObject& x = other.gameObject();
  if (!s || s->isGameStarted || x.tag != board::kTagPlayer || !IsUnlocked()) return;
  idleHuntHeroController* hx = board::HeroOf(&x);
  if (!hx) return;
  // Leaving arms the move again, so a refusal by this cell does not carry over to the next one.
  hx->isMovedPlayer = true;
  hx->isTriggerGrid = false;
  hx->CellSelectedObject = nullptr;
  if (DragPlayer* drag = DragPlayer::instance.Get()) drag->playerDel = nullptr;
  listPlayerGrid.erase(std::remove_if(listPlayerGrid.begin(), listPlayerGrid.end(),
                                      [&x](const auto& h) { return h.Get() == &x; }),
                       listPlayerGrid.end());
}

void ItemGridControl::Describe(nlohmann::ordered_json& out) const {
  out["areaID"] = areaID;
  out["look"] = look_;
  nlohmann::ordered_json heroes = nlohmann::ordered_json::array();
  // Removed heroes are skipped, so the output can be shorter than the list.
  for (const auto& h : listPlayerGrid)
    if (h) heroes.push_back(h->name);
  out["listPlayerGrid"] = heroes;
}

}  // namespace game
