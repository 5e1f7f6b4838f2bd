/*
 * Overlays the "combat" section of a JSON tree on a base set of values, field by field. One bad
 * entry costs only itself, and the caller gets a complete set whatever the input.
 */
#include "combat/combat_tuning.h"

#include <string>

#include "persistence/json_fields.h"
#include "platform/log.h"

namespace game {

CombatTuning CombatTuning::FromJson(const nlohmann::ordered_json& root) {
  return FromJson(root, CombatTuning{});
}

CombatTuning CombatTuning::FromJson(const nlohmann::ordered_json& root, const CombatTuning& base) {
  CombatTuning t = base;
  if (!root.is_object()) return t;
  auto section = root.find("combat");
  // An absent section is normal and stays silent; one of the wrong type is logged below.
  if (section == root.end()) return t;
  if (!section->is_object()) {
    zd::Log::Error("tuning: \"combat\" is not an object; the built-in values are kept");
    return t;
  }
  struct Field {
    const char* name;
    float* value;
  };
  // The pointers aim into the local copy t, so base stays untouched. A new tunable needs a row
  // here to be read.
  const Field fields[] = {{"attackDistanceFar", &t.attackDistanceFar},
                          {"attackDistancePhep", &t.attackDistancePhep},
                          {"repeatAttackDelay", &t.repeatAttackDelay},
                          {"speedPlayer", &t.speedPlayer},
                          {"MaxTimerDie", &t.MaxTimerDie},
                          {"MaxTimerFire", &t.MaxTimerFire},
                          {"gunBulletSpeed", &t.gunBulletSpeed},
                          {"robotMissileSpeed", &t.robotMissileSpeed}};
  for (const Field& f : fields) {
    auto it = section->find(f.name);
    if (it == section->end()) continue;
    float v = 0;
    // Zero, negatives and NaN all fail v > 0: speedPlayer 3 is taken, while MaxTimerDie 0 leaves
    // the base value.
    if (json_fields::ReadFloat(*it, v) && v > 0)
      *f.value = v;
    else
      zd::Log::Error(std::string("tuning: combat.") + f.name +
                     " is not a positive number; the built-in value is kept");
  }
  return t;
}

}  // namespace game
