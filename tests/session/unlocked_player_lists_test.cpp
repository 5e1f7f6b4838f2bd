/*
 * Checks the per-kind lists of unlocked heroes that are loaded from a preference store, searched,
 * and written back when a hero is added. Each test opens a store on the scratch folder, builds the
 * lists from it and an owner's vectors, and calls Load before asking or adding.
 */
#include "session/unlocked_player_lists.h"

#include <gtest/gtest.h>

#include "persistence/temp_data_folder.h"
#include "platform/pref_store.h"

namespace game {
namespace {

using Ints = std::vector<int32_t>;

class UnlockedListsTest : public testing::TempDataFolder {
 protected:
  // The vectors are handed over in the order near, far, phep; they share one type, so swapping two
  // would still compile.
  struct Owner {
    Ints near, far, phep;
  };
};

TEST_F(UnlockedListsTest, LoadsTheThreeListsWithTheirDefaults) {
  zd::PrefStore store(folder);
  // Only this list is stored, so the other two show their defaults: near begins with 0, far is
  // empty. The stored order 2, 0 is kept, not sorted.
  store.SetString("ListUnlockedPlayerPhep", "2,0");
  Owner owner;
  UnlockedPlayerLists lists{GamePrefs(store), owner.near, owner.far, owner.phep};
  lists.Load();
  EXPECT_EQ(lists.listUnlockedPlayerNear, Ints{0});
  EXPECT_EQ(lists.listUnlockedPlayerFar, Ints{});
  EXPECT_EQ(lists.listUnlockedPlayerPhep, (Ints{2, 0}));

  lists.Load();  // reading again does not double the lists
  EXPECT_EQ(lists.listUnlockedPlayerPhep, (Ints{2, 0}));
}

TEST_F(UnlockedListsTest, MembershipByKind) {
  zd::PrefStore store(folder);
  // The lists share no number, so a search in the wrong list gives a wrong answer: 5 is found for
  // kind 1 only.
  store.SetString("ListUnlockedPlayerNear", "0,3");
  store.SetString("ListUnlockedPlayerFar", "5");
  store.SetString("ListUnlockedPlayerPhep", "1");
  Owner owner;
  UnlockedPlayerLists lists{GamePrefs(store), owner.near, owner.far, owner.phep};
  lists.Load();
  struct Case {
    int32_t type, level;
    bool found;
  };
  const Case cases[] = {
      {0, 0, true}, {0, 3, true},  {0, 5, false}, {1, 5, true},   {1, 0, false},
      {2, 1, true}, {2, 5, false}, {3, 1, false}, {-1, 0, false},  // no list for other kinds
  };
  for (const Case& c : cases)
    EXPECT_EQ(lists.CheckExistUnlockedByType(c.type, c.level), c.found) << c.type << "/" << c.level;
}

TEST_F(UnlockedListsTest, AddingStoresTheWholeListOfThatKind) {
  zd::PrefStore store(folder);
  Owner owner;
  UnlockedPlayerLists lists{GamePrefs(store), owner.near, owner.far, owner.phep};
  lists.Load();
  ASSERT_TRUE(lists.AddPlayerUnlockToList(1, 0));
  ASSERT_TRUE(lists.AddPlayerUnlockToList(0, 3));
  ASSERT_TRUE(lists.AddPlayerUnlockToList(0, 5));
  ASSERT_TRUE(lists.AddPlayerUnlockToList(7, 2));  // any other kind is the mage list
  EXPECT_EQ(store.GetString("ListUnlockedPlayerFar", "?"), "0");
  EXPECT_EQ(store.GetString("ListUnlockedPlayerNear", "?"), "0,3,5");
  EXPECT_EQ(store.GetString("ListUnlockedPlayerPhep", "?"), "2");
  // Asked with kind 2 because adding takes 7 as the mage list, while the search finds nothing for
  // a kind without a list.
  EXPECT_TRUE(lists.CheckExistUnlockedByType(2, 2));

  // The first store is still open, so the adds themselves must have written the data to the
  // folder.
  zd::PrefStore reopened(folder);
  Owner nextOwner;
  UnlockedPlayerLists next{GamePrefs(reopened), nextOwner.near, nextOwner.far, nextOwner.phep};
  next.Load();
  EXPECT_EQ(next.listUnlockedPlayerNear, (Ints{0, 3, 5}));
  EXPECT_EQ(next.listUnlockedPlayerFar, Ints{0});
  EXPECT_EQ(next.listUnlockedPlayerPhep, Ints{2});
}

}  // namespace
}  // namespace game
