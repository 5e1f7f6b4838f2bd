/*
 * Turns one hero's physics contacts into flags on its idleHuntHeroController, which decide what a
 * drop would do. The callbacks sort the touched object by tag: cells go to CellStay and CellExit,
 * heroes and solid shapes to BodyStay and BodyExit. isTriggerGrid ties the two sides together:
 * claiming a cell sets it, which blocks further claims and keeps solid shapes from cancelling the
 * move until an exit clears it.
 */
#include "board/hero_board_contacts.h"

#include <algorithm>

#include "board/board_rules.h"
#include "board/drag_player.h"
#include "board/item_grid_control.h"
#include "combat/idle_hunt_hero_controller.h"
#include "platform/game_object.h"
#include "platform/physics.h"

namespace game {

void HeroBoardContacts::Awake() {
  // A new hero may be dropped: its first cell decides.
  if (idleHuntHeroController* h = Hero()) h->isMovedPlayer = true;
}

idleHuntHeroController* HeroBoardContacts::Hero() {
  // The lookup repeats while the handle is empty and may still find none, so callers test the
  // result.
  if (!hero_) hero_ = gameObject().GetComponent<idleHuntHeroController>();
  return hero_.Get();
}

void HeroBoardContacts::OnTriggerStay(zd::Collider& other) {
  zd::GameObject& g = other.gameObject();
  if (g.tag == board::kTagGrid)
    CellStay(g);
  else if (other.isTrigger && g.tag != board::kTagPlayer)
    return;  // hit shapes, projectiles, the barrier: no part of the board
  else
    BodyStay(g);
}

void HeroBoardContacts::OnTriggerExit(zd::Collider& other) {
  zd::GameObject& g = other.gameObject();
  if (g.tag == board::kTagGrid)
    CellExit(g);
  else
    BodyExit(g);
}

void HeroBoardContacts::OnCollisionEnter(const zd::Collision& c) {
  if (c.gameObject) BodyStay(*c.gameObject);
}
void HeroBoardContacts::OnCollisionStay(const zd::Collision& c) {
  if (c.gameObject) BodyStay(*c.gameObject);
}
void HeroBoardContacts::OnCollisionExit(const zd::Collision& c) {
  if (c.gameObject) BodyExit(*c.gameObject);
}

void HeroBoardContacts::CellStay(zd::GameObject& g) {
  idleHuntHeroController* h = Hero();
  auto* cell = g.GetComponent<ItemGridControl>();
  if (!h || !cell || h->isTriggerGrid || !cell->IsUnlocked()) return;
  if (h->isSelected && h->isMovedPlayer) {
    // With the resting hero and the dragged one both listed the size is 2 and the cell shows
    // merge; with fewer it shows selected.
    if (cell->listPlayerGrid.size() < 2)
      cell->SelectedItem();
    else
      cell->MergeItem();
    h->CellSelectedObject = &g;
    h->isTriggerGrid = true;
    return;
  }
  // A touching mergeable hero keeps the move alive; otherwise it is given up.
  if (!h->isCollisionPlayer) {
    h->isMovedPlayer = false;
    cell->UnSelectItem();
  }
  if (cell->listPlayerGrid.size() > 1) cell->MergeItem();
  h->CellSelectedObject = nullptr;
}

void HeroBoardContacts::CellExit(zd::GameObject& g) {
  idleHuntHeroController* h = Hero();
  if (!h) return;
  h->CellSelectedObject = nullptr;
  if (auto* cell = g.GetComponent<ItemGridControl>()) {
    cell->UnSelectItem();
    auto& list = cell->listPlayerGrid;
    zd::GameObject* self = &gameObject();
    list.erase(
        std::remove_if(list.begin(), list.end(), [self](const auto& e) { return e.Get() == self; }),
        list.end());
  }
  // The merge partner was bound to the cell just left, so a later release must not find it.
  if (DragPlayer* drag = DragPlayer::instance.Get()) drag->playerDel = nullptr;
  h->isTriggerGrid = false;
}

void HeroBoardContacts::BodyStay(zd::GameObject& other) {
  idleHuntHeroController* h = Hero();
  if (!h) return;
  if (other.tag == board::kTagPlayer) {
    if (board::Mergeable(h, board::HeroOf(&other))) {
      h->isCollisionPlayer = true;
    } else {
      // One hero that cannot merge cancels the move, even over a claimed cell.
      h->isCollisionPlayer = false;
      h->isMovedPlayer = false;
    }
  } else if (!h->isTriggerGrid) {
    h->isMovedPlayer = false;
  }
}

void HeroBoardContacts::BodyExit(zd::GameObject& other) {
  idleHuntHeroController* h = Hero();
  if (!h || other.tag != board::kTagPlayer) return;
  // isMovedPlayer stays as it was; parting from a hero does not restore a cancelled move.
  h->isCollisionPlayer = false;
  if (DragPlayer* drag = DragPlayer::instance.Get()) drag->playerDel = nullptr;
}

}  // namespace game
