/*
 * Works out the pointer's state, whether two heroes can merge and who occupies an area, keeping no
 * state between calls.
 */
#include "board/board_rules.h"

#include "combat/idle_hunt_hero_controller.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "services/constance_game.h"

namespace game::board {

BoardPointer ReadPointer(const zd::Input& input) {
  BoardPointer p;
  if (input.touchCount() == 0) return p;
  const zd::Touch& t = input.GetTouch(0);
  // A finger that merely rests or moves is present, but neither pressed nor released.
  p.present = true;
  p.pressed = t.phase == zd::TouchPhase::Began;
  p.released = t.phase == zd::TouchPhase::Ended || t.phase == zd::TouchPhase::Canceled;
  p.position = t.position;
  return p;
}

idleHuntHeroController* HeroOf(const zd::GameObject* g) {
  return g ? g->GetComponent<idleHuntHeroController>() : nullptr;
}

// The same hero given twice passes too; telling the two apart is left to the caller.
bool Mergeable(const idleHuntHeroController* a, const idleHuntHeroController* b) {
  return a && b && a->typePlayer == b->typePlayer && a->heroLevel == b->heroLevel &&
         a->heroLevel <= ConstanceGame::NUMBER_PLAYER - 1;
}

// Heroes marked for destruction are passed over, so an area whose hero has just been merged away
// counts as free.
idleHuntHeroController* OtherHeroIn(const zd::Transform* group,
                                    const idleHuntHeroController* except) {
  if (!group) return nullptr;
  // Inactive heroes count too: the area is theirs until they are destroyed.
  for (idleHuntHeroController* h :
       group->gameObject().GetComponentsInChildren<idleHuntHeroController>(true))
    if (h != except && !h->gameObject().destroying()) return h;
  return nullptr;
}

}  // namespace game::board
