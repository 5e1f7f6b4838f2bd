// Every preference key of the game, with its type and the default passed when it is
// read. Each constant is named after its key. Flags are integers 0 and 1; lists are
// decimal integers joined with ","; dates use the stamp form "yyyy-MM-dd hh:mm:ss tt".
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct IntPref {
  const char* key;
  int32_t defaultValue;
};
struct FlagPref {
  const char* key;
  int32_t defaultValue;  // 0 or 1
};
struct StringPref {
  const char* key;
  const char* defaultValue;
};
struct ListPref {
  const char* key;
  const char* defaultValue;  // the list text, e.g. "0"
};
// Keys made of a literal and a decimal number without separator, e.g. "UnlockGun3".
struct IndexedIntPref {
  const char* prefix;
  int32_t defaultValue;
  std::string Key(int32_t index) const { return prefix + std::to_string(index); }
};
struct IndexedFlagPref {
  const char* prefix;
  int32_t defaultValue;
  std::string Key(int32_t index) const { return prefix + std::to_string(index); }
};

namespace PrefKeys {

// [SECTION] Hero progress: 0-based levels of each kind the player has had
inline constexpr ListPref ListUnlockedPlayerNear{"ListUnlockedPlayerNear", "0"};
inline constexpr ListPref ListUnlockedPlayerFar{"ListUnlockedPlayerFar", ""};
inline constexpr ListPref ListUnlockedPlayerPhep{"ListUnlockedPlayerPhep", ""};

// [SECTION] Levels, environments and bonus levels
inline constexpr IntPref lvBonus{"lvBonus", 0};  // bonus levels started
inline constexpr FlagPref TutorialBonusLv{"TutorialBonusLv", 0};
inline constexpr IntPref CountBonusLv{"CountBonusLv", 0};  // bonus offers so far
inline constexpr IntPref indexImgMap{"indexImgMap", 0};    // environment 0..2
inline constexpr IndexedFlagPref PopUpImgMap{"PopUpImgMap", 0};

// [SECTION] Tutorials and first start
inline constexpr FlagPref FirstGame{"FirstGame", 0};
inline constexpr IntPref CountOpenAds{"CountOpenAds", 0};  // application starts
inline constexpr IntPref Tutorial1{"Tutorial1", 0};        // 0..3
inline constexpr FlagPref Tutorial2{"Tutorial2", 0};
inline constexpr IntPref Tutorial3{"Tutorial3", 0};  // 0..2

// [SECTION] Shop prices. The hero and area prices are read with 50 by the result panel.
inline constexpr IntPref CurrentCoinBuyNear{"CurrentCoinBuyNear", 100};
inline constexpr IntPref CurrentCoinBuyFar{"CurrentCoinBuyFar", 100};
inline constexpr IntPref CurrentCoinBuyPhep{"CurrentCoinBuyPhep", 100};
inline constexpr IntPref CurrentCoinBuyArea{"CurrentCoinBuyArea", 100};
inline constexpr IntPref CurrentCoinBuyBullet{"CurrentCoinBuyBullet", 300};
inline constexpr IntPref CurrentCoinBuyReload{"CurrentCoinBuyReload", 300};
inline constexpr IntPref CurrentCoinBuyDamage{"CurrentCoinBuyDamage", 300};
inline constexpr int32_t kResultPanelPriceDefault = 50;
inline constexpr int32_t kFirstStartHeroPrice = 100;     // heroes and areas
inline constexpr int32_t kFirstStartUpgradePrice = 300;  // gun upgrades

// [SECTION] Guns
inline constexpr IntPref indexGunSelected{"indexGunSelected", 0};
inline constexpr IndexedFlagPref UnlockGun{"UnlockGun", 0};
inline constexpr IndexedIntPref LevelBullet{"LevelBullet", 1};
inline constexpr IndexedIntPref LevelReload{"LevelReload", 1};
inline constexpr IndexedIntPref LevelDamage{"LevelDamage", 1};
inline constexpr FlagPref IsAutoSungMay{"IsAutoSungMay", 0};

// [SECTION] Skills: one free use left
inline constexpr FlagPref SkillRobot{"SkillRobot", 0};
inline constexpr FlagPref SkillMayBay{"SkillMayBay", 0};
inline constexpr FlagPref SkillDongBang{"SkillDongBang", 0};

// [SECTION] Daily gift and fortune wheel
inline constexpr IntPref NumberTurnSpin{"NumberTurnSpin", 0};
inline constexpr int32_t kNumberTurnSpinFirstCheckDefault = -1;  // tells "absent" from 0
inline constexpr StringPref DateDaily{"DateDaily", ""};          // a date stamp
inline constexpr IntPref IndexDayGift{"IndexDayGift", 1};        // day 1..4; 5+ all claimed
inline constexpr IntPref CheckDaNhanGiftDay{"CheckDaNhanGiftDay", 0};
inline constexpr IndexedIntPref DaNhanDaily_Day{"DaNhanDaily_Day", 0};  // n = 1..4

}  // namespace PrefKeys

}  // namespace game
