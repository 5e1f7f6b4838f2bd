/*
 * Lays the hero values of a tuning file over a base set, so the result is complete whatever the
 * file lacks. Each value is judged alone: a refused one is logged and keeps the base's value,
 * while the others are still taken.
 */
#include "session/hero_tuning.h"

#include <string>

#include "persistence/json_fields.h"
#include "platform/log.h"

namespace game {

namespace {

// All or nothing: out is replaced only after every entry has passed, so a list that fails at its
// last number leaves the old table whole.
bool ReadTable(const nlohmann::ordered_json& value, std::vector<float>& out) {
  if (!value.is_array() || value.size() != HeroTuning::kLevels) return false;
  std::vector<float> table;
  for (const nlohmann::ordered_json& v : value) {
    float f = 0;
    // Written as !(f > 0) and not f <= 0 so that NaN is refused too.
    if (!json_fields::ReadFloat(v, f) || !(f > 0)) return false;
    table.push_back(f);
  }
  out = std::move(table);
  return true;
}

}  // namespace

HeroTuning HeroTuning::FromJson(const nlohmann::ordered_json& root) {
  return FromJson(root, HeroTuning{});
}

HeroTuning HeroTuning::FromJson(const nlohmann::ordered_json& root, const HeroTuning& base) {
  HeroTuning t = base;
  if (!root.is_object()) return t;
  auto section = root.find("heroes");
  if (section == root.end()) return t;
  if (!section->is_object()) {
    zd::Log::Error("tuning: \"heroes\" is not an object; the built-in values are kept");
    return t;
  }
  struct Table {
    const char* name;
    std::vector<float>* table;
  };
  // The pointers lead into t, the copy that is returned, so base stays unchanged.
  const Table tables[] = {{"ListScale_PlayerNear", &t.ListScale_PlayerNear},
                          {"HP_PlayerNear", &t.HP_PlayerNear},
                          {"Damage_PlayerNear", &t.Damage_PlayerNear},
                          {"Damage_PlayerFar", &t.Damage_PlayerFar},
                          {"Damage_PlayerPhep", &t.Damage_PlayerPhep}};
  for (const Table& table : tables)
    if (auto it = section->find(table.name); it != section->end())
      if (!ReadTable(*it, *table.table))
        zd::Log::Error(std::string("tuning: heroes.") + table.name + " is not a list of " +
                       std::to_string(kLevels) + " positive numbers; the built-in value is kept");
  if (auto it = section->find("heroMaxLifeNum"); it != section->end()) {
    float f = 0;
    if (json_fields::ReadFloat(*it, f) && f > 0)
      t.heroMaxLifeNum = f;
    else
      zd::Log::Error(
          "tuning: heroes.heroMaxLifeNum is not a positive number; the built-in value is kept");
  }
  return t;
}

}  // namespace game
