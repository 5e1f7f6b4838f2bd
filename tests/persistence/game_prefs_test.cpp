/*
 * Pins down how GamePrefs maps typed keys, numbered keys and comma-joined lists onto the plain
 * ints and strings of a PrefStore. Apart from the parsing test, each test wraps a store in a
 * GamePrefs, writes through one and reads through the other, so the stored form is checked as well
 * as the typed reading. Key names are spelled out as text, so a renamed key fails here instead of
 * silently losing stored values. A second PrefStore on the same folder plays the part of a restart
 * and shows that the values reached the disk.
 */
#include "persistence/game_prefs.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "persistence/temp_data_folder.h"
#include "platform/log.h"
#include "platform/pref_store.h"

namespace game {
namespace {

using List = std::vector<int32_t>;

class GamePrefsTest : public testing::TempDataFolder {};

TEST_F(GamePrefsTest, OnAFreshDeviceTheNearListIsZeroAndTheOthersEmpty) {
  zd::PrefStore store(folder);
  GamePrefs prefs(store);
  EXPECT_EQ(prefs.GetList(PrefKeys::ListUnlockedPlayerNear), List{0});
  EXPECT_EQ(prefs.GetList(PrefKeys::ListUnlockedPlayerFar), List{});
  EXPECT_EQ(prefs.GetList(PrefKeys::ListUnlockedPlayerPhep), List{});
  // The type and its key need not share a name: MAGE is stored under the key ending in Phep.
  EXPECT_EQ(GamePrefs::UnlockedListKey(TYPE_PLAYER::NEAR).key,
            std::string("ListUnlockedPlayerNear"));
  EXPECT_EQ(GamePrefs::UnlockedListKey(TYPE_PLAYER::FAR).key, std::string("ListUnlockedPlayerFar"));
  EXPECT_EQ(GamePrefs::UnlockedListKey(TYPE_PLAYER::MAGE).key,
            std::string("ListUnlockedPlayerPhep"));
}

TEST_F(GamePrefsTest, ListsAreCommaJoinedDecimalsWithoutSpaces) {
  zd::PrefStore store(folder);
  GamePrefs prefs(store);
  store.SetString("ListUnlockedPlayerFar", "0,3");
  EXPECT_EQ(prefs.GetList(PrefKeys::ListUnlockedPlayerFar), (List{0, 3}));

  ASSERT_TRUE(prefs.SetList(PrefKeys::ListUnlockedPlayerFar, {0, 3, 5}));
  EXPECT_EQ(store.GetString("ListUnlockedPlayerFar", "?"), "0,3,5");
  // An empty list is written as an empty string, which differs from a missing key: the near list
  // reads as {0} only until something has been stored for it.
  ASSERT_TRUE(prefs.SetList(PrefKeys::ListUnlockedPlayerNear, {}));
  EXPECT_EQ(store.GetString("ListUnlockedPlayerNear", "?"), "");
  EXPECT_EQ(prefs.GetList(PrefKeys::ListUnlockedPlayerNear), List{});

  // And it survives a restart.
  zd::PrefStore reopened(folder);
  EXPECT_EQ(GamePrefs(reopened).GetList(PrefKeys::ListUnlockedPlayerFar), (List{0, 3, 5}));
}

// Needs no folder, and has its own suite name because gtest does not allow TEST and TEST_F in the
// same suite.
TEST(GamePrefsList, ParsesAndJoins) {
  struct Case {
    const char* text;
    List values;
    bool logsError;
  };
  // Each part must read completely as an int32 or it is dropped and logged: 2147483648 is one too
  // large and is not clamped, and 1.5 is not cut to 1. Empty text is a valid empty list, but an
  // empty part beside a comma counts as damage.
  const Case cases[] = {
      {"", {}, false},
      {"7", {7}, false},
      {"0,3", {0, 3}, false},
      {"9,1,9", {9, 1, 9}, false},  // order kept, duplicates kept
      {"-1,2147483647", {-1, 2147483647}, false},
      // A damaged list keeps the parts that read.
      {"0,,3", {0, 3}, true},
      {"0,3,", {0, 3}, true},
      {"a", {}, true},
      {"1,x2,4", {1, 4}, true},
      {"2147483648,5", {5}, true},
      {"1.5,2", {2}, true},
  };
  for (const Case& c : cases) {
    // Made anew for each row, so an error logged by one row cannot count for the next.
    zd::LogCapture log;
    EXPECT_EQ(GamePrefs::ParseList(c.text, "k"), c.values) << c.text;
    EXPECT_EQ(!log.errors.empty(), c.logsError) << c.text;
  }
  EXPECT_EQ(GamePrefs::JoinList({}), "");
  EXPECT_EQ(GamePrefs::JoinList({0, 3, 5}), "0,3,5");
  EXPECT_EQ(GamePrefs::JoinList({-2, 10}), "-2,10");
}

TEST_F(GamePrefsTest, KeysReadTheirDefaultsAndWriteTheirValues) {
  zd::PrefStore store(folder);
  GamePrefs prefs(store);
  EXPECT_EQ(prefs.GetInt(PrefKeys::CurrentCoinBuyNear), 100);
  // A default given in the call wins over the key's own. Getting 50 right after the 100 above also
  // shows that reading a default does not store it.
  EXPECT_EQ(prefs.GetInt(PrefKeys::CurrentCoinBuyNear, PrefKeys::kResultPanelPriceDefault), 50);
  EXPECT_EQ(prefs.GetInt(PrefKeys::CurrentCoinBuyDamage), 300);
  EXPECT_EQ(prefs.GetInt(PrefKeys::IndexDayGift), 1);
  EXPECT_EQ(prefs.GetInt(PrefKeys::NumberTurnSpin, PrefKeys::kNumberTurnSpinFirstCheckDefault), -1);
  EXPECT_EQ(prefs.GetString(PrefKeys::DateDaily), "");
  EXPECT_FALSE(prefs.GetFlag(PrefKeys::Tutorial2));

  ASSERT_TRUE(prefs.SetFlag(PrefKeys::Tutorial2, true));
  // The fallback -5 is neither flag value, so a missing key could not pass for a written one.
  // Clearing a flag stores 0 and does not remove the key.
  EXPECT_EQ(store.GetInt("Tutorial2", -5), 1);
  ASSERT_TRUE(prefs.SetFlag(PrefKeys::Tutorial2, false));
  EXPECT_EQ(store.GetInt("Tutorial2", -5), 0);

  ASSERT_TRUE(prefs.SetString(PrefKeys::DateDaily, "2021-03-07 09:05:30 PM"));
  EXPECT_EQ(store.GetString("DateDaily", ""), "2021-03-07 09:05:30 PM");
}

TEST_F(GamePrefsTest, NumberedKeysAppendTheNumberWithoutSeparator) {
  zd::PrefStore store(folder);
  GamePrefs prefs(store);
  EXPECT_EQ(prefs.GetInt(PrefKeys::LevelBullet, 4), 1);
  ASSERT_TRUE(prefs.SetInt(PrefKeys::LevelBullet, 4, 7));
  ASSERT_TRUE(prefs.SetFlag(PrefKeys::UnlockGun, 12, true));
  ASSERT_TRUE(prefs.SetInt(PrefKeys::DaNhanDaily_Day, 3, 2));
  ASSERT_TRUE(prefs.SetFlag(PrefKeys::PopUpImgMap, 1, true));
  EXPECT_EQ(store.GetInt("LevelBullet4", 0), 7);
  EXPECT_EQ(store.GetInt("UnlockGun12", 0), 1);
  EXPECT_EQ(store.GetInt("DaNhanDaily_Day3", 0), 2);
  EXPECT_EQ(store.GetInt("PopUpImgMap1", 0), 1);
  EXPECT_TRUE(prefs.GetFlag(PrefKeys::UnlockGun, 12));
  // Numbers run straight on from the name, so UnlockGun1 is a prefix of UnlockGun12, yet setting
  // 12 must leave 1 unset. Likewise LevelBullet40 still reads its default of 1 although
  // LevelBullet4 holds 7.
  EXPECT_FALSE(prefs.GetFlag(PrefKeys::UnlockGun, 1));
  EXPECT_EQ(prefs.GetInt(PrefKeys::LevelBullet, 40), 1);
}

TEST_F(GamePrefsTest, AddIntCountsAndSaturates) {
  zd::PrefStore store(folder);
  GamePrefs prefs(store);
  EXPECT_EQ(prefs.AddInt(PrefKeys::lvBonus, 1), 1);
  EXPECT_EQ(prefs.AddInt(PrefKeys::lvBonus, 1), 2);
  EXPECT_EQ(store.GetInt("lvBonus", 0), 2);
  // One more than the largest int32 would wrap to a negative count; the sum stays at 2147483647
  // instead.
  store.SetInt("lvBonus", std::numeric_limits<int32_t>::max());
  EXPECT_EQ(prefs.AddInt(PrefKeys::lvBonus, 1), std::numeric_limits<int32_t>::max());
}

TEST_F(GamePrefsTest, FirstStartWritesTheDefaultsOnce) {
  zd::PrefStore store(folder);
  GamePrefs prefs(store);
  ASSERT_TRUE(prefs.ApplyFirstStartDefaults());
  for (const char* skill : {"SkillRobot", "SkillMayBay", "SkillDongBang"})
    EXPECT_EQ(store.GetInt(skill, 0), 1) << skill;
  for (const char* price :
       {"CurrentCoinBuyNear", "CurrentCoinBuyFar", "CurrentCoinBuyPhep", "CurrentCoinBuyArea"})
    EXPECT_EQ(store.GetInt(price, 0), 100) << price;
  for (const char* price : {"CurrentCoinBuyDamage", "CurrentCoinBuyReload", "CurrentCoinBuyBullet"})
    EXPECT_EQ(store.GetInt(price, 0), 300) << price;
  EXPECT_EQ(store.GetInt("FirstGame", 0), 1);

  // Later starts leave the prices the game has raised since.
  store.SetInt("CurrentCoinBuyNear", 240);
  store.SetInt("SkillRobot", 0);
  zd::PrefStore reopened(folder);
  GamePrefs later(reopened);
  // The stored FirstGame flag makes the second call return false and write nothing. A repeat would
  // put the price back from 240 to 100 and the skill from 0 to 1.
  EXPECT_FALSE(later.ApplyFirstStartDefaults());
  EXPECT_EQ(reopened.GetInt("CurrentCoinBuyNear", 0), 240);
  // Read with a fallback of 1, so that a missing key cannot look like the stored 0.
  EXPECT_EQ(reopened.GetInt("SkillRobot", 1), 0);
}

}  // namespace
}  // namespace game
