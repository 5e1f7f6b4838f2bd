// Combat values an editor would set on the hero, gun and skill templates: ranged reach,
// attack pace, running speed, the bonus-level final phase, the gun's fire interval and
// the speeds of bullets and missiles. Read from the "combat" section of the tuning file
// (monster health and speed, and the session's projectile speeds, have sections of their
// own).
#pragma once

#include <nlohmann/json.hpp>

namespace game {

struct CombatTuning {
  // Heroes.
  float attackDistanceFar = 18;
  float attackDistancePhep = 16;
  float repeatAttackDelay = 0.5f;
  float speedPlayer = 2.3f;
  // Monsters.
  float MaxTimerDie = 6;  // bonus-level final phase
  // Player gun and skills.
  float MaxTimerFire = 0.42f;
  float gunBulletSpeed = 0.6f;  // units per frame
  float robotMissileSpeed = 16;

  // Starts from the defaults and takes every well-formed value of root["combat"]; a value
  // of the wrong form is logged and the default kept.
  static CombatTuning FromJson(const nlohmann::ordered_json& root);
  // The same over `base` instead of the defaults: what `root` lacks or is refused is base's.
  static CombatTuning FromJson(const nlohmann::ordered_json& root, const CombatTuning& base);
};

}  // namespace game
