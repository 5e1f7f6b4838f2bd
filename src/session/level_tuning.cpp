#include "session/level_tuning.h"

#include <string>

#include "persistence/json_fields.h"
#include "platform/log.h"

namespace game {

namespace {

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
                 "; the default is kept");
}

}  // namespace

LevelTuning LevelTuning::FromJson(const nlohmann::ordered_json& root) {
  LevelTuning t;
  if (!root.is_object()) return t;
  auto section = root.find("levels");
  if (section == root.end()) return t;
  if (!section->is_object()) {
    zd::Log::Error("tuning: \"levels\" is not an object; the defaults are kept");
    return t;
  }
  if (auto it = section->find("MAX_ENEMY"); it != section->end())
    if (!json_fields::ReadInt32(*it, t.MAX_ENEMY)) LogBad("MAX_ENEMY", "a 32-bit integer");
  if (auto it = section->find("listPosEnemy"); it != section->end())
    if (!ReadPoints(*it, t.spawnPoints.listPosEnemy))
      LogBad("listPosEnemy", "a list of [x, y, z] points");
  if (auto it = section->find("listPosEnemyLe"); it != section->end())
    if (!ReadPoints(*it, t.spawnPoints.listPosEnemyLe))
      LogBad("listPosEnemyLe", "a list of [x, y, z] points");
  return t;
}

}  // namespace game
