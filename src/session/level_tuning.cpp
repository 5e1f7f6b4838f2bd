/*
 * Overlays the "levels" section of a parsed tuning file on a base set of level values. FromJson
 * copies the base first, then judges the monster total and the two point lists separately, so one
 * bad value does not discard the good ones. ReadPoints checks a list's form, while FromJson checks
 * its length.
 */
#include "session/level_tuning.h"

#include <string>

#include "persistence/json_fields.h"
#include "platform/log.h"

namespace game {

namespace {

// All or nothing: points gather in a local list, and out is replaced only once each of them has
// proved to be three readable numbers. An empty array succeeds here; the caller's minimum length
// refuses it.
bool ReadPoints(const nlohmann::ordered_json& value, std::vector<zd::Vec3>& out) {
  if (!value.is_array()) return false;
  std::vector<zd::Vec3> points;
  for (const nlohmann::ordered_json& p : value) {
    zd::Vec3 v;
    if (!p.is_array() || p.size() != 3 || !json_fields::ReadFloat(p[0], v.x) ||
        !json_fields::ReadFloat(p[1], v.y) || !json_fields::ReadFloat(p[2], v.z))
      return false;
    points.push_back(v);
  }
  out = std::move(points);
  return true;
}

void LogBad(const char* name, const char* expected) {
  zd::Log::Error(std::string("tuning: levels.") + name + " is not " + expected +
                 "; the built-in value is kept");
}

}  // namespace

LevelTuning LevelTuning::FromJson(const nlohmann::ordered_json& root) {
  return FromJson(root, LevelTuning{});
}

LevelTuning LevelTuning::FromJson(const nlohmann::ordered_json& root, const LevelTuning& base) {
  LevelTuning t = base;
  if (!root.is_object()) return t;
  auto section = root.find("levels");
  // An absent section or key is normal and stays silent; only a value present in the wrong form is
  // logged.
  if (section == root.end()) return t;
  if (!section->is_object()) {
    zd::Log::Error("tuning: \"levels\" is not an object; the built-in values are kept");
    return t;
  }
  if (auto it = section->find("MAX_ENEMY"); it != section->end()) {
    int32_t v = 0;
    if (json_fields::ReadInt32(*it, v) && v >= 0)
      t.MAX_ENEMY = v;
    else
      LogBad("MAX_ENEMY", "a 32-bit integer of 0 or more");
  }
  // The messages below spell out 4 and 3 as text, so changing the group size stops the build here
  // until they are updated.
  static_assert(kLeastEvenPoints == 4 && kLeastOddPoints == 3, "the texts below name them");
  // A group of a wave takes up to kGroupSize even points, or up to one fewer odd ones; a
  // shorter list leaves monsters that never come, and the level never ends.
  struct Points {
    const char* name;
    std::vector<zd::Vec3>* points;
    size_t least;
    const char* expected;
  };
  const Points lists[] = {
      {"listPosEnemy", &t.spawnPoints.listPosEnemy, kLeastEvenPoints,
       "a list of at least 4 [x, y, z] points"},
      {"listPosEnemyLe", &t.spawnPoints.listPosEnemyLe, kLeastOddPoints,
       "a list of at least 3 [x, y, z] points"},
  };
  for (const Points& p : lists) {
    auto it = section->find(p.name);
    if (it == section->end()) continue;
    std::vector<zd::Vec3> read;
    // Reading into a temporary list matters: a well-formed list of 2 even points is read
    // successfully yet refused for length, and the base's points must still be intact then.
    if (ReadPoints(*it, read) && read.size() >= p.least)
      *p.points = std::move(read);
    else
      LogBad(p.name, p.expected);
  }
  return t;
}

}  // namespace game
