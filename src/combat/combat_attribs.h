// Small records the combat behaviours carry: the hero's weapon kind and the damage a
// thrown projectile holds.
#pragma once

#include <cstdint>

namespace game {

// The weapon of a hero; a ranged hero's kind chooses its projectile template.
enum class HERO_TYPE : int32_t { SPEAR = 0, BOW = 1, CROSSBOW = 2, SINGLE_SWORD = 3 };

// Per-hero record; only its type is used in a fight.
struct heroAttrib {
  HERO_TYPE type = HERO_TYPE::SPEAR;
};

// What a projectile deals on impact.
struct spearAttrib {
  float currAttack = 0;
};

}  // namespace game
