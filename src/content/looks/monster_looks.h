// The monsters' models, built of primitives as children of a monster object.
//
//   content::BuildMonsterLook(monster, kind, boss);
//
// kind 0..14 (clamped), smallest to largest roughly:
//   0 slime      1 goblin     2 wolf       3 skeleton   4 spider
//   5 orc        6 beetle     7 bear       8 ghost      9 mushroom
//   10 knight    11 troll     12 golem     13 dragonling 14 demon
// Each has its own shape, colour and size (MonsterLookHeight: about 0.7 for the slime up to
// 2 for the demon). Frame: feet on y = 0, facing +z (a template facing the base turns the
// object). Bosses are not made bigger here (the session scales them); they wear the crown.
//
// Children, named and tagged as the game's hit tests expect:
//   "animalsBody"  tag "animalsBody", at the body's centre; carries the blob shadow
//   "animalsHead"  tag "animalsHead", at the head's centre
//   "animalShield" tag "animalShield", only on kinds that carry one (orc, knight)
//   "boosCrown"    the crown on the head, active exactly when `boss`; the game may show
//                  or hide it later
// The children are plain models: colliders and behaviours stay with the template.
#pragma once

#include "platform/game_object.h"
#include "platform/handle.h"

namespace content {

inline constexpr int kMonsterLookKinds = 15;

struct MonsterLookParts {
  zd::Handle<zd::GameObject> body;
  zd::Handle<zd::GameObject> head;
  zd::Handle<zd::GameObject> shield;  // none for kinds without one
  zd::Handle<zd::GameObject> crown;
  float height = 0;  // top of the head (without the crown), local units
};

MonsterLookParts BuildMonsterLook(zd::GameObject& monster, int kind, bool boss);

float MonsterLookHeight(int kind);
// "slime", "goblin", ... for names and logs.
const char* MonsterLookName(int kind);

}  // namespace content
