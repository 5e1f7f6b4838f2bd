/*
 * Maps typed keys to the preference store and tolerates values kept in the other form. Integer and
 * flag reads go through ReadInt() and AsInt(), list reads through ReadText() and ParseList(), and
 * both fall back to a default when the key is absent. Each write goes straight to the store and
 * passes its result through Written(), which reports it to the health object if there is one.
 */
#include "persistence/game_prefs.h"

#include <charconv>
#include <limits>

#include "persistence/store_health.h"
#include "platform/log.h"
#include "platform/pref_store.h"

namespace game {

namespace {

// Accepts one decimal integer that fills the whole part apart from outer spaces: " +12 " gives 12,
// while "12a", "" and values beyond 32 bits fail. Use out only when this returns true; for "12a"
// it already holds 12.
bool ParseDecimal(std::string_view part, int32_t& out) {
  while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
  while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  // std::from_chars takes a minus sign but no plus, so one plus is removed. It stays in front of a
  // minus so that "+-5" fails instead of reading as -5.
  if (part.size() > 1 && part.front() == '+' && part[1] != '-') part.remove_prefix(1);
  if (part.empty()) return false;
  auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
  return ec == std::errc() && end == part.data() + part.size();
}

}  // namespace

std::optional<int32_t> GamePrefs::AsInt(const zd::PrefStore::Value& value) {
  if (const int32_t* i = std::get_if<int32_t>(&value)) return *i;
  int32_t out = 0;
  if (ParseDecimal(std::get<std::string>(value), out)) return out;
  return std::nullopt;
}

std::string GamePrefs::AsText(const zd::PrefStore::Value& value) {
  if (const int32_t* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  return std::get<std::string>(value);
}

int32_t GamePrefs::ReadInt(std::string_view key, int32_t defaultValue) const {
  const zd::PrefStore::Values& all = store_->All();
  auto it = all.find(key);
  if (it == all.end()) return defaultValue;
  // A key that is present but does not read as an integer gives the same default as an absent key.
  return AsInt(it->second).value_or(defaultValue);
}

std::string GamePrefs::ReadText(std::string_view key, std::string_view defaultValue) const {
  const zd::PrefStore::Values& all = store_->All();
  auto it = all.find(key);
  return it == all.end() ? std::string(defaultValue) : AsText(it->second);
}

bool GamePrefs::Written(bool ok) const {
  if (health_) health_->Written(StoreHealth::Store::Prefs, ok);
  return ok;
}

int32_t GamePrefs::GetInt(const IntPref& pref) const {
  return ReadInt(pref.key, pref.defaultValue);
}

// otherDefault takes the place of the key's own default both for an absent key and for an
// unreadable value.
int32_t GamePrefs::GetInt(const IntPref& pref, int32_t otherDefault) const {
  return ReadInt(pref.key, otherDefault);
}

bool GamePrefs::SetInt(const IntPref& pref, int32_t value) {
  return Written(store_->SetInt(pref.key, value));
}

int32_t GamePrefs::AddInt(const IntPref& pref, int32_t delta) {
  // Summed in 64 bits so the clamps can see the overflow: 2147483600 plus 100 becomes 2147483647
  // instead of wrapping.
  int64_t sum = static_cast<int64_t>(GetInt(pref)) + delta;
  if (sum > std::numeric_limits<int32_t>::max()) sum = std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) sum = std::numeric_limits<int32_t>::min();
  SetInt(pref, static_cast<int32_t>(sum));
  // Read back from the store, so the caller gets what a later GetInt() would return rather than
  // the computed sum.
  return GetInt(pref);
}

bool GamePrefs::GetFlag(const FlagPref& pref) const {
  return ReadInt(pref.key, pref.defaultValue) != 0;
}

bool GamePrefs::SetFlag(const FlagPref& pref, bool value) {
  return Written(store_->SetInt(pref.key, value ? 1 : 0));
}

std::string GamePrefs::GetString(const StringPref& pref) const {
  // A date is a text; a number stands for no date.
  return store_->GetString(pref.key, pref.defaultValue);
}

bool GamePrefs::SetString(const StringPref& pref, std::string_view value) {
  return Written(store_->SetString(pref.key, value));
}

// The default is list text too and is parsed by the same rules as a stored value.
std::vector<int32_t> GamePrefs::GetList(const ListPref& pref) const {
  return ParseList(ReadText(pref.key, pref.defaultValue), pref.key);
}

bool GamePrefs::SetList(const ListPref& pref, const std::vector<int32_t>& values) {
  return Written(store_->SetString(pref.key, JoinList(values)));
}

int32_t GamePrefs::GetInt(const IndexedIntPref& pref, int32_t index) const {
  return ReadInt(pref.Key(index), pref.defaultValue);
}

bool GamePrefs::SetInt(const IndexedIntPref& pref, int32_t index, int32_t value) {
  return Written(store_->SetInt(pref.Key(index), value));
}

bool GamePrefs::GetFlag(const IndexedFlagPref& pref, int32_t index) const {
  return ReadInt(pref.Key(index), pref.defaultValue) != 0;
}

bool GamePrefs::SetFlag(const IndexedFlagPref& pref, int32_t index, bool value) {
  return Written(store_->SetInt(pref.Key(index), value ? 1 : 0));
}

// NEAR leaves the switch and shares the final return with any value outside the three cases, so a
// reference to a real key always comes back.
const ListPref& GamePrefs::UnlockedListKey(TYPE_PLAYER kind) {
  switch (kind) {
    case TYPE_PLAYER::FAR:
      return PrefKeys::ListUnlockedPlayerFar;
    case TYPE_PLAYER::MAGE:
      return PrefKeys::ListUnlockedPlayerPhep;
    case TYPE_PLAYER::NEAR:
      break;
  }
  return PrefKeys::ListUnlockedPlayerNear;
}

bool GamePrefs::ApplyFirstStartDefaults() {
  if (GetFlag(PrefKeys::FirstGame)) return false;
  SetFlag(PrefKeys::SkillRobot, true);
  SetFlag(PrefKeys::SkillMayBay, true);
  SetFlag(PrefKeys::SkillDongBang, true);
  SetInt(PrefKeys::CurrentCoinBuyNear, PrefKeys::kFirstStartHeroPrice);
  SetInt(PrefKeys::CurrentCoinBuyFar, PrefKeys::kFirstStartHeroPrice);
  SetInt(PrefKeys::CurrentCoinBuyPhep, PrefKeys::kFirstStartHeroPrice);
  SetInt(PrefKeys::CurrentCoinBuyArea, PrefKeys::kFirstStartHeroPrice);
  SetInt(PrefKeys::CurrentCoinBuyDamage, PrefKeys::kFirstStartUpgradePrice);
  SetInt(PrefKeys::CurrentCoinBuyReload, PrefKeys::kFirstStartUpgradePrice);
  SetInt(PrefKeys::CurrentCoinBuyBullet, PrefKeys::kFirstStartUpgradePrice);
  // Written last: if the run stops before this line, the flag is still unset and the next start
  // writes the whole set again.
  SetFlag(PrefKeys::FirstGame, true);
  return true;
}

// Cuts at commas and keeps the readable parts in order: "0,x,3" logs "x" and gives [0, 3]. The
// list can therefore be shorter than the text suggests, and duplicates are kept.
std::vector<int32_t> GamePrefs::ParseList(std::string_view text, std::string_view key) {
  std::vector<int32_t> out;
  // Without this return an empty text would count as one empty part and log an error.
  if (text.empty()) return out;
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    std::string_view part = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    int32_t value = 0;
    if (ParseDecimal(part, value)) {
      out.push_back(value);
    } else {
      // A damaged list must not stop the game: keep the parts that read.
      zd::Log::Error("preferences: \"" + std::string(key) + "\" holds \"" + std::string(text) +
                     "\"; the part \"" + std::string(part) + "\" is not a number and is skipped");
    }
    // Tested after the part is handled, so the last part, which has no comma behind it, is still
    // read.
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

// An empty list gives "", which ParseList() turns back into an empty list.
std::string GamePrefs::JoinList(const std::vector<int32_t>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out.push_back(',');
    out += std::to_string(values[i]);
  }
  return out;
}

}  // namespace game
