/*
 * Reads economy values from the tuning JSON over a set of base values; the one-argument form
 * passes the built-in defaults as that base.
 */
#include "session/economy_tuning.h"

#include "persistence/json_fields.h"
#include "platform/log.h"

namespace game {

EconomyTuning EconomyTuning::FromJson(const nlohmann::ordered_json& root) {
  return FromJson(root, EconomyTuning{});
}

EconomyTuning EconomyTuning::FromJson(const nlohmann::ordered_json& root,
                                      const EconomyTuning& base) {
  // Starting from a full copy lets every early return hand back usable values. A root that is no
  // object, or one without the section, returns silently.
  EconomyTuning t = base;
  if (!root.is_object()) return t;
  auto section = root.find("economy");
  if (section == root.end()) return t;
  if (!section->is_object()) {
    zd::Log::Error("tuning: \"economy\" is not an object; the built-in values are kept");
    return t;
  }
  if (auto it = section->find("baseCoinNum"); it != section->end())
    if (!json_fields::ReadInt32(*it, t.baseCoinNum))
      zd::Log::Error(
          "tuning: economy.baseCoinNum is not a 32-bit integer; the built-in value is kept");
  return t;
}

}  // namespace game
