/*
 * Sorts each stored key into a kind (integer, list or text) and tests whether its value can be
 * read that way. Unreadable walks the stored values, KindOf looks the key up in two tables,
 * ReadsAs tries the conversions of GamePrefs, and KindText words the complaint. A new preference
 * has to be entered in one of the tables, or its value passes unchecked.
 */
#include "persistence/pref_check.h"

#include <string_view>

#include "persistence/game_prefs.h"
#include "persistence/pref_keys.h"

namespace game {

namespace {

enum class Kind { Int, List, Text };

struct Known {
  const char* key;
  Kind kind;
};

// Every fixed key of the game (PrefKeys), by the kind of value it holds.
const Known kKnown[] = {
    {PrefKeys::ListUnlockedPlayerNear.key, Kind::List},
    {PrefKeys::ListUnlockedPlayerFar.key, Kind::List},
    {PrefKeys::ListUnlockedPlayerPhep.key, Kind::List},
    {PrefKeys::lvBonus.key, Kind::Int},
    {PrefKeys::TutorialBonusLv.key, Kind::Int},
    {PrefKeys::CountBonusLv.key, Kind::Int},
    {PrefKeys::indexImgMap.key, Kind::Int},
    {PrefKeys::FirstGame.key, Kind::Int},
    {PrefKeys::CountOpenAds.key, Kind::Int},
    {PrefKeys::Tutorial1.key, Kind::Int},
    {PrefKeys::Tutorial2.key, Kind::Int},
    {PrefKeys::Tutorial3.key, Kind::Int},
    {PrefKeys::CurrentCoinBuyNear.key, Kind::Int},
    {PrefKeys::CurrentCoinBuyFar.key, Kind::Int},
    {PrefKeys::CurrentCoinBuyPhep.key, Kind::Int},
    {PrefKeys::CurrentCoinBuyArea.key, Kind::Int},
    {PrefKeys::CurrentCoinBuyBullet.key, Kind::Int},
    {PrefKeys::CurrentCoinBuyReload.key, Kind::Int},
    {PrefKeys::CurrentCoinBuyDamage.key, Kind::Int},
    {PrefKeys::indexGunSelected.key, Kind::Int},
    {PrefKeys::IsAutoSungMay.key, Kind::Int},
    {PrefKeys::SkillRobot.key, Kind::Int},
    {PrefKeys::SkillMayBay.key, Kind::Int},
    {PrefKeys::SkillDongBang.key, Kind::Int},
    {PrefKeys::NumberTurnSpin.key, Kind::Int},
    {PrefKeys::DateDaily.key, Kind::Text},
    {PrefKeys::IndexDayGift.key, Kind::Int},
    {PrefKeys::CheckDaNhanGiftDay.key, Kind::Int},
};

// Keys made of a literal and a number: all integers.
const char* const kIndexedIntPrefixes[] = {
    PrefKeys::PopUpImgMap.prefix, PrefKeys::UnlockGun.prefix,   PrefKeys::LevelBullet.prefix,
    PrefKeys::LevelReload.prefix, PrefKeys::LevelDamage.prefix, PrefKeys::DaNhanDaily_Day.prefix,
};

// The key must be longer than the prefix and go on in digits only: for the prefix "UnlockGun",
// "UnlockGun3" matches, while "UnlockGun" and "UnlockGun3a" do not.
bool IsNumbered(std::string_view key, std::string_view prefix) {
  if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix) return false;
  for (char c : key.substr(prefix.size()))
    if (c < '0' || c > '9') return false;
  return true;
}

// Leaves `out` unset when it returns false, so a caller must test the result before using the
// kind.
bool KindOf(const std::string& key, Kind& out) {
  for (const Known& k : kKnown)
    if (key == k.key) {
      out = k.kind;
      return true;
    }
  for (const char* prefix : kIndexedIntPrefixes)
    if (IsNumbered(key, prefix)) {
      out = Kind::Int;
      return true;
    }
  return false;
}

bool ReadsAs(Kind kind, const zd::PrefStore::Value& value) {
  switch (kind) {
    case Kind::Int:
      return GamePrefs::AsInt(value).has_value();
    case Kind::Text:
      // A stored integer is not taken as a date; only the text alternative passes.
      return std::holds_alternative<std::string>(value);
    case Kind::List: {
      const std::string text = GamePrefs::AsText(value);
      // An empty list is valid: it is the default of two of the list keys.
      if (text.empty()) return true;
      size_t start = 0;
      while (true) {
        const size_t comma = text.find(',', start);
        // For "0,12" the first pass cuts out "0" and moves start to 2; the second finds no comma,
        // takes the rest, "12", and ends the loop. One bad part refuses the whole list.
        const std::string part =
            text.substr(start, comma == std::string::npos ? comma : comma - start);
        if (!GamePrefs::AsInt(part)) return false;
        if (comma == std::string::npos) return true;
        start = comma + 1;
      }
    }
  }
  return false;
}

const char* KindText(Kind kind) {
  switch (kind) {
    case Kind::Int:
      return "an integer";
    case Kind::List:
      return "a list of integers";
    case Kind::Text:
      return "a date text";
  }
  return "";
}

}  // namespace

std::vector<std::string> PrefCheck::Unreadable(const zd::PrefStore::Values& values) {
  std::vector<std::string> out;
  for (const auto& [key, value] : values) {
    Kind kind;
    // The || stops at an unknown key, so ReadsAs never gets an unset kind.
    if (!KindOf(key, kind) || ReadsAs(kind, value)) continue;
    out.push_back("\"" + key + "\" is not " + KindText(kind));
  }
  return out;
}

}  // namespace game
