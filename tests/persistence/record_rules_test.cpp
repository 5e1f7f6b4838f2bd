// The one rule for what a save record may hold: the loader mends by it, the progress code
// refuses by it, so a record that loads can always be handed on.
#include "persistence/record_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "persistence/progress_code.h"

namespace game {
namespace {

using Record = gameSaveData::gameSaveStatus;
using Board = std::vector<gameSaveData::heroAreaAttribute>;

// Heroes hold areas 0 to 2 and six areas are open, so 3, 4 and 5 are free and 3 is the lowest. The
// cases that move a hero depend on this.
Record Sound() {
  Record r;
  r.gameLevel = 14;
  r.gameMoney = 900;
  r.unlockedAreaNum = 6;
  r.heroAreaList = {{0, 0, 4}, {1, 1, 2}, {2, 2, 1}};
  return r;
}

TEST(RecordRules, ASoundRecordIsLeftAsItIs) {
  Record r = Sound();
  // Repair mends the record in place and returns one text for each mend; Check changes nothing and
  // returns an empty text when it finds no fault.
  EXPECT_TRUE(RecordRules::Repair(r).empty());
  EXPECT_EQ(r, Sound());
  EXPECT_EQ(RecordRules::Check(r), "");
  EXPECT_TRUE(ProgressCode::Encode({r, {}}).has_value());
}

TEST(RecordRules, EachFaultIsMendedByItsRule) {
  using Edit = std::function<void(Record&)>;
  // Both edits start from a fresh sound record: one does the damage, the other builds the result
  // expected from Repair.
  struct Case {
    const char* what;
    Edit damage;
    Edit expected;  // applied to the sound record: what the mend gives
  };
  // For faults whose mend gives back the sound record: a hero left off, or a bad stamp returned to
  // the unset value it has there.
  auto none = [](Record&) {};
  const Case cases[] = {
      {"level 0 plays level 1", [](Record& r) { r.gameLevel = 0; },
       [](Record& r) { r.gameLevel = 1; }},
      {"level below 0 plays level 1", [](Record& r) { r.gameLevel = -7; },
       [](Record& r) { r.gameLevel = 1; }},
      {"coins below 0 become 0", [](Record& r) { r.gameMoney = -50; },
       [](Record& r) { r.gameMoney = 0; }},
      {"a carried counter below 0 becomes 0", [](Record& r) { r.bloodLevel = -1; },
       [](Record& r) { r.bloodLevel = 0; }},
      {"more open areas than the board", [](Record& r) { r.unlockedAreaNum = 99; },
       [](Record& r) { r.unlockedAreaNum = 15; }},
      {"open areas below 0", [](Record& r) { r.unlockedAreaNum = -2; },
       [](Record& r) { r.unlockedAreaNum = 0; }},
      {"a stamp that is no number is stamped anew", [](Record& r) { r.currGameOffTime = "../x"; },
       none},
      {"a hero in area 99 is left off",
       [](Record& r) {
         r.heroAreaList.push_back({99, 0, 1});
       },
       none},
      {"a hero in area -1 is left off",
       [](Record& r) {
         r.heroAreaList.push_back({-1, 0, 1});
       },
       none},
      {"a hero of level 0 is left off",
       [](Record& r) {
         r.heroAreaList.push_back({3, 0, 0});
       },
       none},
      {"a hero of level 11 is left off",
       [](Record& r) {
         r.heroAreaList.push_back({3, 0, 11});
       },
       none},
      {"a hero of kind 3 is left off",
       [](Record& r) {
         r.heroAreaList.push_back({3, 3, 1});
       },
       none},
      {"a second hero in an area moves to the lowest free open area",
       [](Record& r) {
         // Area 1 is taken by the second hero, and 0 to 2 are all full, so this one moves to area
         // 3 and keeps its kind and level.
         r.heroAreaList.push_back({1, 2, 5});
       },
       [](Record& r) {
         r.heroAreaList.push_back({3, 2, 5});
       }},
      {"the first hero of an area keeps it, wherever the later one stands",
       [](Record& r) {
         // The list becomes areas 0, 2, 1, 2. The inserted hero now comes first in area 2 and
         // keeps it; the sound record's own hero, pushed to index 3, has to move.
         r.heroAreaList.insert(r.heroAreaList.begin() + 1, {2, 0, 9});
       },
       [](Record& r) {
         r.heroAreaList.insert(r.heroAreaList.begin() + 1, {2, 0, 9});
         r.heroAreaList[3].areaID = 3;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record r = Sound();
    c.damage(r);
    // Check and Encode must both refuse before the mend and both accept after it; a difference
    // would let a loaded record fail to export.
    EXPECT_NE(RecordRules::Check(r), "");
    EXPECT_FALSE(ProgressCode::Encode({r, {}}).has_value()) << "the code refuses the same";
    std::vector<std::string> repairs = RecordRules::Repair(r);
    EXPECT_FALSE(repairs.empty());
    Record expected = Sound();
    c.expected(expected);
    EXPECT_EQ(r.heroAreaList, expected.heroAreaList);
    EXPECT_EQ(r, expected);
    EXPECT_EQ(RecordRules::Check(r), "");
    EXPECT_TRUE(ProgressCode::Encode({r, {}}).has_value());
  }
}

TEST(RecordRules, ABoardOfTooManyHeroesKeepsOneAHeroPerOpenArea) {
  Record r = Sound();
  r.unlockedAreaNum = 15;
  r.heroAreaList.clear();
  // The areas run 0 to 3 over and over and the levels stay within 1 to 10, so a shared area is the
  // only fault.
  for (int i = 0; i < 100; ++i) r.heroAreaList.push_back({i % 4, 1, 1 + i % 10});
  std::vector<std::string> repairs = RecordRules::Repair(r);
  ASSERT_EQ(r.heroAreaList.size(), 15u);
  for (int32_t a = 0; a < 15; ++a) {
    int in = 0;
    // Adds 1 for each hero in the area; the comparison counts as 0 or 1.
    for (const auto& e : r.heroAreaList) in += e.areaID == a;
    EXPECT_EQ(in, 1) << "area " << a;
  }
  EXPECT_EQ(r.heroAreaList[0], (gameSaveData::heroAreaAttribute{0, 1, 1}));  // first kept
  // The first four heroes keep areas 0 to 3, the next 11 fill areas 4 to 14, and 100 - 15 = 85
  // find no room.
  EXPECT_EQ(repairs.size(), 96u);  // 11 moved and 85 left off, each said
  EXPECT_TRUE(ProgressCode::Encode({r, {}}).has_value());

  // With every open area taken, a second hero of an area has nowhere to go.
  Record full = Sound();
  // Areas 3 to 14 exist on the board but are not open, so they do not count as free and the added
  // hero is dropped.
  full.unlockedAreaNum = 3;
  full.heroAreaList.push_back({0, 0, 7});
  RecordRules::Repair(full);
  EXPECT_EQ(full.heroAreaList, Sound().heroAreaList);
}

}  // namespace
}  // namespace game
