/*
 * Reads the panels' settings from the "meta" section of a JSON tree, on top of a base set of
 * values. Each key is handled on its own: a missing one is passed over silently, a malformed one
 * is logged, and neither stops the rest from being read. The small readers check a value
 * completely before storing it in the settings, so a refused value leaves the field as the base
 * had it.
 */
#include "content/meta_tuning.h"

#include "persistence/json_fields.h"
#include "platform/log.h"

namespace content {

namespace {

using json = nlohmann::ordered_json;
namespace jf = game::json_fields;

// Called for a key that is present but refused, not for one that is absent.
void Malformed(const char* key, const char* expected) {
  zd::Log::Error(std::string("tuning: meta.") + key + " is not " + expected +
                 "; the built-in value is kept");
}

// Fills a local list and moves it to `out` at the end, so one bad element refuses the whole list
// and leaves `out` untouched: multipliers [2, 3, 0] fail at the third. Equal limits demand an
// exact length.
template <typename T>
bool ReadList(const json& v, size_t minLength, size_t maxLength, bool (*read)(const json&, T&),
              std::vector<T>& out) {
  if (!v.is_array() || v.size() < minLength || v.size() > maxLength) return false;
  std::vector<T> list;
  for (const json& e : v) {
    T value{};
    if (!read(e, value)) return false;
    list.push_back(std::move(value));
  }
  out = std::move(list);
  return true;
}

// The range is tested after `out` may have been written. That is harmless because ReadList passes
// a temporary and drops it on failure.
bool ReadMultiplier(const json& v, int32_t& out) { return jf::ReadInt32(v, out) && out >= 1; }
bool ReadPrice(const json& v, int32_t& out) { return jf::ReadInt32(v, out) && out >= 0; }
bool ReadName(const json& v, std::string& out) { return jf::ReadString(v, out); }

bool ReadPositive(const json& v, float& out) {
  float f = 0;
  // Written as !(f > 0) so that a NaN is refused too; f <= 0 would let it through.
  if (!jf::ReadFloat(v, f) || !(f > 0)) return false;
  out = f;
  return true;
}

// Reads into a local point, so a bad third coordinate cannot leave `out` half changed.
bool ReadVec3(const json& v, zd::Vec3& out) {
  zd::Vec3 p;
  if (!v.is_array() || v.size() != 3 || !jf::ReadFloat(v[0], p.x) || !jf::ReadFloat(v[1], p.y) ||
      !jf::ReadFloat(v[2], p.z))
    return false;
  out = p;
  return true;
}

}  // namespace

MetaTuning MetaTuning::FromJson(const json& root) { return FromJson(root, MetaTuning{}); }

MetaTuning MetaTuning::FromJson(const json& root, const MetaTuning& base) {
  // Every return hands back this copy, so the caller gets a complete set even when the root is not
  // an object or has no "meta".
  MetaTuning t = base;
  if (!root.is_object()) return t;
  auto section = root.find("meta");
  if (section == root.end()) return t;
  if (!section->is_object()) {
    zd::Log::Error("tuning: \"meta\" is not an object; the built-in values are kept");
    return t;
  }
  // Returns null for a missing key. The pointer refers into `root`, so nothing is copied before a
  // reader accepts it.
  auto field = [&](const char* key) -> const json* {
    auto it = section->find(key);
    return it == section->end() ? nullptr : &*it;
  };
  if (const json* v = field("multiplierSegments"))
    if (!ReadList(*v, kMinSegments, kMaxSegments, ReadMultiplier, t.multiplierSegments))
      Malformed("multiplierSegments", "a list of 2 to 12 multipliers of at least 1");
  if (const json* v = field("ringRadius"))
    if (!ReadPositive(*v, t.ringRadius)) Malformed("ringRadius", "a positive number");
  // Passing kGuns as both limits asks for exactly one name per gun. The length in the message is
  // written out by hand and must follow the constant.
  if (const json* v = field("gunNames"))
    if (!ReadList(*v, kGuns, kGuns, ReadName, t.gunNames)) Malformed("gunNames", "8 texts");
  if (const json* v = field("priceUnlockGun"))
    if (!ReadList(*v, kGuns, kGuns, ReadPrice, t.priceUnlockGun))
      Malformed("priceUnlockGun", "8 prices of at least 0");
  // The hero lists follow the same rule, with one name for each of the kHeroLevels levels.
  if (const json* v = field("heroNamesNear"))
    if (!ReadList(*v, kHeroLevels, kHeroLevels, ReadName, t.heroNamesNear))
      Malformed("heroNamesNear", "10 texts");
  if (const json* v = field("heroNamesFar"))
    if (!ReadList(*v, kHeroLevels, kHeroLevels, ReadName, t.heroNamesFar))
      Malformed("heroNamesFar", "10 texts");
  if (const json* v = field("heroNamesPhep"))
    if (!ReadList(*v, kHeroLevels, kHeroLevels, ReadName, t.heroNamesPhep))
      Malformed("heroNamesPhep", "10 texts");
  if (const json* v = field("heroRigPosition"))
    if (!ReadVec3(*v, t.heroRigPosition)) Malformed("heroRigPosition", "an [x, y, z] point");
  if (const json* v = field("heroModelOffset"))
    if (!ReadVec3(*v, t.heroModelOffset)) Malformed("heroModelOffset", "an [x, y, z] point");
  if (const json* v = field("heroRigFieldOfView"))
    if (!ReadPositive(*v, t.heroRigFieldOfView))
      Malformed("heroRigFieldOfView", "a positive number");
  if (const json* v = field("unlockedHeroModelScale"))
    if (!ReadPositive(*v, t.unlockedHeroModelScale))
      Malformed("unlockedHeroModelScale", "a positive number");
  return t;
}

}  // namespace content
