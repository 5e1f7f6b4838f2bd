/*
 * Builds a SceneTuning by laying the values found in a JSON root over a base set. Small readers
 * each check one JSON form, while Section and ReadList locate the values under the root, call the
 * readers and log what is refused, so a missing or malformed value leaves the base value standing.
 * LoadTuningJson supplies the root from a file and falls back to BuiltInTuningJson, which parses
 * the embedded bytes on first use and shares the result.
 */
#include "content/scene_tuning.h"

#include <cstddef>
#include <functional>

#include "persistence/json_fields.h"
#include "platform/atomic_file.h"
#include "platform/log.h"

namespace zd {
// A const at namespace scope is internal to its file by default, so the definitions must be
// declared extern as well or the link fails.
extern const unsigned char kEmbeddedTuning[];
extern const std::size_t kEmbeddedTuningSize;
}  // namespace zd

namespace content {

namespace {

using json = nlohmann::ordered_json;
namespace jf = game::json_fields;

// Reads into a local first, so [1, 2, "x"] fails on the third entry without having changed `out`.
bool ReadVec3(const json& v, zd::Vec3& out) {
  zd::Vec3 p;
  if (!v.is_array() || v.size() != 3 || !jf::ReadFloat(v[0], p.x) || !jf::ReadFloat(v[1], p.y) ||
      !jf::ReadFloat(v[2], p.z))
    return false;
  out = p;
  return true;
}

// [r, g, b] or [r, g, b, a], each 0..1.
bool ReadColor(const json& v, zd::Color& out) {
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
  // The alpha stays 1 when only three numbers are given.
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v.size(); ++i)
    if (!jf::ReadFloat(v[i], c[i]) || c[i] < 0 || c[i] > 1) return false;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// [r, g, b, a], each 0..255.
bool ReadColor32(const json& v, game::Color32& out) {
  if (!v.is_array() || v.size() != 4) return false;
  // Held as int32_t so that the range is checked before narrowing: 256 cast straight to uint8_t
  // would become 0.
  int32_t c[4];
  for (size_t i = 0; i < 4; ++i)
    if (!jf::ReadInt32(v[i], c[i]) || c[i] < 0 || c[i] > 255) return false;
  out = {static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2]),
         static_cast<uint8_t>(c[3])};
  return true;
}

bool ReadPositive(const json& v, float& out) {
  float f = 0;
  // Written as !(f > 0) so that NaN is refused along with zero and negative numbers.
  if (!jf::ReadFloat(v, f) || !(f > 0)) return false;
  out = f;
  return true;
}

bool ReadFloatList(const json& v, std::vector<float>& out) {
  // An empty list counts as malformed, so a list that is read successfully has at least one entry.
  if (!v.is_array() || v.empty()) return false;
  std::vector<float> list;
  for (const json& e : v) {
    float f = 0;
    if (!jf::ReadFloat(e, f)) return false;
    list.push_back(f);
  }
  // The new list replaces the old one whole, with no merging by index: [1, 2] over three base
  // entries leaves two.
  out = std::move(list);
  return true;
}

// Has the exact signature that Section::Read takes as its reader.
bool ReadText(const json& v, std::string& out) { return jf::ReadString(v, out); }

// Reads one named value of a section; logs and keeps the default when it is malformed.
class Section {
 public:
  // An absent section is normal and passes silently; one of the wrong type is logged once here. In
  // both cases section_ stays null and each later Read does nothing.
  Section(const json& root, const char* name) : name_(name) {
    if (!root.is_object()) return;
    auto it = root.find(name);
    if (it == root.end()) return;
    if (!it->is_object()) {
      zd::Log::Error(std::string("tuning: \"") + name +
                     "\" is not an object; the built-in values are kept");
      return;
    }
    // Points into `root` without copying, so the root must outlive this Section and stay
    // unmodified meanwhile.
    section_ = &*it;
  }

  // T is deduced from both `out` and `reader`, so the two must agree exactly. A missing key is not
  // an error: `out` keeps what it held, which is the base value.
  template <typename T>
  void Read(const char* key, T& out, bool (*reader)(const json&, T&), const char* expected) {
    if (!section_) return;
    auto it = section_->find(key);
    if (it == section_->end()) return;
    if (!reader(*it, out))
      zd::Log::Error(std::string("tuning: ") + name_ + "." + key + " is not " + expected +
                     "; the built-in value is kept");
  }

 private:
  const char* name_;
  const json* section_ = nullptr;
};

// A list section of fixed length whose entries are objects read by `read`.
void ReadList(const json& root, const char* name, size_t length,
              const std::function<bool(const json&, size_t)>& read) {
  if (!root.is_object()) return;
  auto it = root.find(name);
  if (it == root.end()) return;
  // Entries are matched to the base by index, so a list of another length is refused whole.
  if (!it->is_array() || it->size() != length) {
    zd::Log::Error(std::string("tuning: \"") + name + "\" is not a list of " +
                   std::to_string(length) + " entries; the built-in values are kept");
    return;
  }
  // A bad entry is logged and the loop goes on, so the entries after it are still read.
  for (size_t i = 0; i < length; ++i)
    if (!(*it)[i].is_object() || !read((*it)[i], i))
      zd::Log::Error(std::string("tuning: ") + name + "[" + std::to_string(i) +
                     "] is malformed; its built-in values are kept where it is");
}

}  // namespace

std::vector<EnvironmentValues> SceneTuning::DefaultEnvironments() {
  // The fog colour is in whole numbers 0..255, the ground and prop colours in fractions 0..1. The
  // position in the list is the index a tuning file's entry overrides.
  return {
      {{184, 214, 242, 255}, {0.42f, 0.62f, 0.32f}, {0.25f, 0.45f, 0.22f}},  // meadow
      {{236, 214, 170, 255}, {0.80f, 0.68f, 0.45f}, {0.62f, 0.48f, 0.30f}},  // desert
      {{206, 222, 238, 255}, {0.86f, 0.90f, 0.95f}, {0.55f, 0.66f, 0.78f}},  // snow
  };
}

std::vector<MonsterValues> SceneTuning::DefaultMonsters() {
  std::vector<MonsterValues> out;
  for (int k = 0; k < kMonsterKinds; ++k) {
    MonsterValues m;
    // Grows linearly with the kind: 80 for kind 0, 140 for kind 1, 920 for kind 14.
    m.startHealth = 80.0f + 60.0f * static_cast<float>(k);
    m.speedEnemy = 1.2f + 0.03f * static_cast<float>(k);
    // Runs from 0 for the first kind to 1 for the last. Kind 7 gives 7 / 14 = 0.5 and so the
    // colour (0.65, 0.425, 0.4).
    float t = static_cast<float>(k) / (kMonsterKinds - 1);
    m.color = {0.45f + 0.4f * t, 0.6f - 0.35f * t, 0.3f + 0.2f * (1 - t)};
    m.size = 0.9f + 0.04f * static_cast<float>(k);
    out.push_back(m);
  }
  return out;
}

std::vector<HeroLook> SceneTuning::DefaultHeroLooks() {
  return {{{0.85f, 0.25f, 0.2f}}, {{0.2f, 0.55f, 0.9f}}, {{0.6f, 0.3f, 0.85f}}};
}

SceneTuning SceneTuning::FromJson(const json& root) { return FromJson(root, SceneTuning{}); }

SceneTuning SceneTuning::FromJson(const json& root, const SceneTuning& base) {
  // Works on a copy, so `base` is untouched and whatever is not read below already holds its
  // value.
  SceneTuning t = base;
  t.levels = game::LevelTuning::FromJson(root, base.levels);
  t.economy = game::EconomyTuning::FromJson(root, base.economy);
  t.heroes = game::HeroTuning::FromJson(root, base.heroes);

  Section s(root, "session");
  SessionValues& v = t.session;
  s.Read("reloadInterval", v.reloadInterval, ReadPositive, "a positive number");
  s.Read("PowerMultiNum", v.PowerMultiNum, ReadFloatList, "a list of numbers");
  s.Read("baseMaxPower", v.baseMaxPower, ReadPositive, "a positive number");
  s.Read("baseMinPitchPower", v.baseMinPitchPower, ReadPositive, "a positive number");
  s.Read("mapCenter", v.mapCenter, ReadVec3, "an [x, y, z] point");
  // The template argument is spelled out because Read needs one concrete function to point to.
  s.Read("haveGotOfflineGoldNow", v.haveGotOfflineGoldNow, jf::ReadBool<json>, "a flag");
  s.Read("heroUpdateEffect", v.heroUpdateEffect, ReadText, "a text");
  s.Read("newAreaEffect", v.newAreaEffect, ReadText, "a text");
  s.Read("monsterDmgNormalTxtEffect", v.monsterDmgNormalTxtEffect, ReadText, "a text");
  s.Read("monsterDmgCriticalTxtEffect", v.monsterDmgCriticalTxtEffect, ReadText, "a text");
  s.Read("rabbitConinBlastPrefab", v.rabbitConinBlastPrefab, ReadText, "a text");
  s.Read("boosCrownEffectPrefab", v.boosCrownEffectPrefab, ReadText, "a text");

  Section c(root, "camera");
  c.Read("menuPosition", t.camera.menuPosition, ReadVec3, "an [x, y, z] point");
  c.Read("menuEuler", t.camera.menuEuler, ReadVec3, "[x, y, z] angles");
  c.Read("fightPosition", t.camera.fightPosition, ReadVec3, "an [x, y, z] point");
  c.Read("fightEuler", t.camera.fightEuler, ReadVec3, "[x, y, z] angles");
  c.Read("fightMoveTime", t.camera.fightMoveTime, ReadPositive, "a positive number");
  c.Read("fieldOfView", t.camera.fieldOfView, ReadPositive, "a positive number");

  Section b(root, "board");
  b.Read("origin", t.board.origin, ReadVec3, "an [x, y, z] point");
  b.Read("spacingX", t.board.spacingX, ReadPositive, "a positive number");
  b.Read("spacingZ", t.board.spacingZ, ReadPositive, "a positive number");
  b.Read("areaSize", t.board.areaSize, ReadPositive, "a positive number");
  b.Read("barrierPosition", t.board.barrierPosition, ReadVec3, "an [x, y, z] point");
  b.Read("gunPosition", t.board.gunPosition, ReadVec3, "an [x, y, z] point");

  // The required length is that of the base's list, so a file can change entries but not add or
  // remove them.
  ReadList(root, "environments", t.environments.size(), [&](const json& e, size_t i) {
    EnvironmentValues& env = t.environments[i];
    // The &= still runs the reader of each later field after one has failed. With a bad fogColor
    // and a good groundColor, the ground colour is taken and the entry is logged once as
    // malformed.
    bool ok = true;
    if (auto it = e.find("fogColor"); it != e.end()) ok &= ReadColor32(*it, env.fogColor);
    if (auto it = e.find("groundColor"); it != e.end()) ok &= ReadColor(*it, env.groundColor);
    if (auto it = e.find("propColor"); it != e.end()) ok &= ReadColor(*it, env.propColor);
    return ok;
  });
  ReadList(root, "monsters", t.monsters.size(), [&](const json& e, size_t i) {
    MonsterValues& m = t.monsters[i];
    bool ok = true;
    if (auto it = e.find("startHealth"); it != e.end()) ok &= ReadPositive(*it, m.startHealth);
    if (auto it = e.find("speedEnemy"); it != e.end()) ok &= ReadPositive(*it, m.speedEnemy);
    if (auto it = e.find("color"); it != e.end()) ok &= ReadColor(*it, m.color);
    if (auto it = e.find("size"); it != e.end()) ok &= ReadPositive(*it, m.size);
    return ok;
  });
  ReadList(root, "heroLooks", t.heroLooks.size(), [&](const json& e, size_t i) {
    // An entry without a colour is well formed and keeps the base colour.
    if (auto it = e.find("color"); it != e.end()) return ReadColor(*it, t.heroLooks[i].color);
    return true;
  });
  return t;
}

const json& BuiltInTuningJson() {
  // A function-local static is initialised once, even with concurrent first calls, so a parse
  // failure is logged a single time.
  static const json root = [] {
    // The length is passed explicitly, so the embedded bytes need no terminating zero.
    std::string text(reinterpret_cast<const char*>(zd::kEmbeddedTuning), zd::kEmbeddedTuningSize);
    // With exceptions turned off, a syntax error yields a discarded value, which is tested next.
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
      zd::Log::Error("tuning: the built-in values do not parse; the defaults are used");
      // An empty object has no sections, so FromJson over it gives back its base.
      return json::object();
    }
    return parsed;
  }();
  return root;
}

// Returns its own copy, which the caller may alter without touching the shared built-in root. An
// empty `file` goes to the built-in values without logging.
json LoadTuningJson(const std::string& file) {
  if (!file.empty()) {
    if (std::optional<std::string> text = zd::ReadFile(file)) {
      json root = json::parse(*text, nullptr, false);
      // Valid JSON such as a bare list or number parses but is refused too, since the sections are
      // looked up by name in an object.
      if (!root.is_discarded() && root.is_object()) return root;
      zd::Log::Error("tuning: " + file + " is not a JSON object; the built-in values are used");
    } else {
      zd::Log::Error("tuning: " + file + " cannot be read; the built-in values are used");
    }
  }
  return BuiltInTuningJson();
}

}  // namespace content
