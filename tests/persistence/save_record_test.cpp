/*
 * Pins down how a save record becomes JSON and back, without touching a file. ToJson writes every
 * property in a fixed order; HolderFromJson requires an object under "gameData" and reads it into
 * a record, and RecordFromJson and HeroAreaFromJson start from bare values and overwrite what they
 * can read. Unknown names are skipped, harmless variants of a value are accepted, and a value of
 * the wrong type is logged and reported while reading goes on. The new-game defaults, which differ
 * from the bare values, are checked too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "persistence/game_save_data.h"
#include "persistence/save_data_json.h"
#include "persistence/type_player.h"
#include "platform/log.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;
using Record = gameSaveData::gameSaveStatus;

// Sets at least one property of each type, number, text, flag and list, away from its default; the
// rest show their new-game values in the text below.
Record KnownRecord() {
  Record r;
  r.gameLevel = 7;
  r.currGameOffTime = "-8585864593554775808";
  r.gameMoney = 480;
  r.isSoundOn = false;
  r.heroLevel = 3;
  r.unlockedAreaNum = 12;
  r.heroAreaList = {{0, 0, 2}, {4, 2, 1}};
  return r;
}

// The exact text of KnownRecord() in its holder, written out rather than generated, so that a
// change to a name, a default or the order fails the tests. areaLevel comes after the list.
const char* const kKnownRecordText =
    "{\"gameData\":{\"gameLevel\":7,\"gameSubLevel\":1,\"bloodLevel\":1,\"spearNumLevel\":1,"
    "\"spearPowerLevel\":1,\"runSpeedLevel\":1,\"choosenSkinIndex\":0,"
    "\"choosenSpearSkinIndex\":0,\"currGameOffTime\":\"-8585864593554775808\","
    "\"gameMoney\":480,\"gameDiamond\":0,\"isMusicOn\":true,\"isSoundOn\":false,"
    "\"isVibrateOn\":true,\"heroLevel\":3,\"wallLevel\":0,\"dizzyLevel\":0,"
    "\"unlockedAreaNum\":12,\"heroAreaList\":[{\"areaID\":0,\"heroType\":0,"
    "\"heroAreaLevel\":2},{\"areaID\":4,\"heroType\":2,\"heroAreaLevel\":1}],\"areaLevel\":0}}";

TEST(SaveRecord, NewGameRecord) {
  gameSaveData holder;
  // Spoils the level and the list first, so the checks show that initGameSaveData resets a used
  // record and not just a fresh one.
  holder.gameData.gameLevel = 9;
  holder.gameData.heroAreaList.push_back({1, 1, 1});
  holder.initGameSaveData();
  const Record& r = holder.gameData;
  EXPECT_EQ(r.gameLevel, 1);
  EXPECT_EQ(r.gameSubLevel, 1);
  EXPECT_EQ(r.bloodLevel, 1);
  EXPECT_EQ(r.spearNumLevel, 1);
  EXPECT_EQ(r.spearPowerLevel, 1);
  EXPECT_EQ(r.runSpeedLevel, 1);
  EXPECT_EQ(r.choosenSkinIndex, 0);
  EXPECT_EQ(r.choosenSpearSkinIndex, 0);
  EXPECT_EQ(r.currGameOffTime, "");
  EXPECT_EQ(r.gameMoney, 150);
  EXPECT_EQ(r.gameDiamond, 0);
  EXPECT_TRUE(r.isMusicOn);
  EXPECT_TRUE(r.isSoundOn);
  EXPECT_TRUE(r.isVibrateOn);
  EXPECT_EQ(r.heroLevel, 0);
  EXPECT_EQ(r.unlockedAreaNum, 15);
  EXPECT_TRUE(r.heroAreaList.empty());
  EXPECT_EQ(r.areaLevel, 0);

  // The starting hero is not part of the new record, whose list is empty; the caller has to add
  // it.
  gameSaveData::heroAreaAttribute start = gameSaveData::StartingHero();
  EXPECT_EQ(start.areaID, 0);
  EXPECT_EQ(start.heroType, static_cast<int32_t>(TYPE_PLAYER::NEAR));
  EXPECT_EQ(start.heroAreaLevel, 1);
}

TEST(SaveRecord, WritesEveryPropertyInDeclarationOrder) {
  gameSaveData holder;
  holder.gameData = KnownRecord();
  // Comparing text works because ordered_json keeps the order in which properties were added; the
  // plain json type would sort them.
  EXPECT_EQ(ToJson(holder).dump(), kKnownRecordText);
}

TEST(SaveRecord, ReadsBackWhatItWrote) {
  std::optional<gameSaveData> back = HolderFromJson(Json::parse(kKnownRecordText));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->gameData, KnownRecord());
}

TEST(SaveRecord, SkipsUnknownPropertiesOfAnyKind) {
  Json file = Json::parse(kKnownRecordText);
  file["version"] = 3;
  Json& record = file["gameData"];
  record["gameLevelX"] = 99;  // a near-miss name
  record["GameLevel"] = 98;   // names are matched exactly
  // The same name one level down must not be mistaken for the record's own gameLevel, nor the
  // nested areaID below for its entry's.
  record["extraObject"] = {{"gameLevel", 97}};
  record["extraList"] = Json::array({1, 2, 3});
  record["heroAreaList"][1]["bornAt"] = "yesterday";
  record["heroAreaList"][1]["nested"] = {{"areaID", 14}};

  std::optional<gameSaveData> back = HolderFromJson(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->gameData, KnownRecord());
  // The next write carries only the known properties.
  EXPECT_EQ(ToJson(*back).dump(), kKnownRecordText);
}

TEST(SaveRecord, MissingPropertiesKeepTheBareValue) {
  // Bare is not a new game: every number 0, every flag off.
  Record bare = Record::Bare();
  EXPECT_EQ(bare.gameLevel, 0);
  EXPECT_EQ(bare.gameMoney, 0);
  EXPECT_EQ(bare.unlockedAreaNum, 0);
  EXPECT_FALSE(bare.isMusicOn);
  // An empty object gives the bare record, not a new game, so missing coins are 0 and not 150.
  EXPECT_EQ(RecordFromJson(Json::object()), bare);

  Json partial = {{"gameMoney", 42}, {"isSoundOn", true}};
  Record r = RecordFromJson(partial);
  Record expected = bare;
  expected.gameMoney = 42;
  expected.isSoundOn = true;
  EXPECT_EQ(r, expected);

  Json entry = {{"heroType", 2}};
  // The fields left out, areaID and heroAreaLevel, stay 0, and that entry is still returned. The
  // reader does not judge whether a level of 0 makes sense.
  EXPECT_EQ(HeroAreaFromJson(entry), (gameSaveData::heroAreaAttribute{0, 2, 0}));
}

TEST(SaveRecord, AValueOfTheWrongTypeIsLoggedAndKeepsTheBareValue) {
  struct Case {
    const char* text;
    Record expected;
    std::vector<std::string> unread;  // what the reader reports it could not read
  };
  Record bare = Record::Bare();
  Record withMoney = bare;
  // The good value stands after the bad one in the texts, so getting 5 shows that reading went on
  // past the fault.
  withMoney.gameMoney = 5;
  Record withOneHero = bare;
  withOneHero.heroAreaList = {{3, 1, 2}};
  Record withBareHero = bare;
  // An entry that is an object stays on the board even if none of its fields can be read, whereas
  // an entry that is no object is dropped.
  withBareHero.heroAreaList = {{0, 0, 0}};
  // 7.5 has a fraction and "7x" has trailing text. 2147483648 and -2147483649 lie one step outside
  // the 32-bit range, and the larger one is refused as text as well. The index in a message such
  // as heroAreaList[2] is the position in the file, not among the entries kept.
  const Case cases[] = {
      {R"({"gameLevel": 7.5, "gameMoney": 5})",
       withMoney,
       {"\"gameLevel\" is not a 32-bit integer"}},
      {R"({"gameLevel": "7x", "gameMoney": 5})",
       withMoney,
       {"\"gameLevel\" is not a 32-bit integer"}},
      {R"({"gameLevel": 2147483648, "gameMoney": 5})",
       withMoney,
       {"\"gameLevel\" is not a 32-bit integer"}},
      {R"({"gameLevel": -2147483649, "gameMoney": 5})",
       withMoney,
       {"\"gameLevel\" is not a 32-bit integer"}},
      {R"({"gameLevel": "2147483648", "gameMoney": 5})",
       withMoney,
       {"\"gameLevel\" is not a 32-bit integer"}},
      {R"({"isMusicOn": 2, "gameMoney": 5})", withMoney, {"\"isMusicOn\" is not a flag"}},
      {R"({"isMusicOn": "on", "gameMoney": 5})", withMoney, {"\"isMusicOn\" is not a flag"}},
      {R"({"currGameOffTime": 12, "gameMoney": 5})",
       withMoney,
       {"\"currGameOffTime\" is not a text"}},
      {R"({"heroAreaList": {"areaID": 1}, "gameMoney": 5})",
       withMoney,
       {"\"heroAreaList\" is not a list"}},
      {R"({"heroAreaList": [7, {"areaID": 3, "heroType": 1, "heroAreaLevel": 2}, null]})",
       withOneHero,
       {"\"heroAreaList[0]\" is not a board entry", "\"heroAreaList[2]\" is not a board entry"}},
      {R"({"heroAreaList": [{"areaID": "3x", "heroType": [], "heroAreaLevel": false}]})",
       withBareHero,
       {"board entry \"areaID\" is not a 32-bit integer",
        "board entry \"heroType\" is not a 32-bit integer",
        "board entry \"heroAreaLevel\" is not a 32-bit integer"}},
  };
  for (const Case& c : cases) {
    zd::LogCapture log;
    std::vector<std::string> unread;
    EXPECT_EQ(RecordFromJson(Json::parse(c.text), &unread), c.expected) << c.text;
    EXPECT_EQ(unread, c.unread) << c.text;
    // The faults go to the log as well as to the optional list, so a caller that passes no list
    // still leaves a trace.
    EXPECT_FALSE(log.errors.empty()) << c.text;
  }
}

// Hand edits and other writers leave numbers as 12.0 or "12" and flags as 0 or 1: the
// same values, read without a fault.
TEST(SaveRecord, AnotherFormOfTheSameValueIsThatValue) {
  struct Case {
    const char* text;
    Record expected;
  };
  Record bare = Record::Bare();
  // Applies one edit to a copy of the bare record; the copy keeps the cases independent.
  auto with = [&](auto edit) {
    Record r = bare;
    edit(r);
    return r;
  };
  // A number with a decimal point or exponent counts when its value is whole and in range: 1e3 is
  // 1000, and -2147483648.0 is exactly INT32_MIN. isSoundOn 0 is already the bare value, so only
  // isMusicOn appears in that case's result.
  const Case cases[] = {
      {R"({"gameLevel": 12.0})", with([](Record& r) { r.gameLevel = 12; })},
      {R"({"gameMoney": 2500.0})", with([](Record& r) { r.gameMoney = 2500; })},
      {R"({"gameLevel": "5"})", with([](Record& r) { r.gameLevel = 5; })},
      {R"({"gameMoney": "-20"})", with([](Record& r) { r.gameMoney = -20; })},
      {R"({"gameMoney": 1e3})", with([](Record& r) { r.gameMoney = 1000; })},
      {R"({"gameMoney": -2147483648.0})", with([](Record& r) { r.gameMoney = INT32_MIN; })},
      {R"({"isMusicOn": 1, "isSoundOn": 0})", with([](Record& r) { r.isMusicOn = true; })},
      {R"({"isVibrateOn": "1"})", with([](Record& r) { r.isVibrateOn = true; })},
      {R"({"heroAreaList": [{"areaID": "4", "heroType": 2.0, "heroAreaLevel": "3"}]})",
       with([](Record& r) {
         r.heroAreaList = {{4, 2, 3}};
       })},
  };
  for (const Case& c : cases) {
    zd::LogCapture log;
    std::vector<std::string> unread;
    EXPECT_EQ(RecordFromJson(Json::parse(c.text), &unread), c.expected) << c.text;
    // Both the list and the log must stay empty: another form of a value is not a fault that was
    // mended.
    EXPECT_TRUE(unread.empty()) << c.text;
    EXPECT_TRUE(log.errors.empty()) << c.text << ": " << log.errors;
  }
}

TEST(SaveRecord, TheHolderNeedsAnObjectUnderGameData) {
  const char* const noRecord[] = {R"({})",
                                  R"({"gameDataX": {}})",
                                  R"({"gameData": 3})",
                                  R"({"gameData": [1]})",
                                  R"({"gameData": null})",
                                  R"([1])"};
  // The last text is a list at the top level; it too must give an empty result rather than an
  // exception.
  for (const char* text : noRecord) EXPECT_FALSE(HolderFromJson(Json::parse(text))) << text;

  std::optional<gameSaveData> h =
      HolderFromJson(Json::parse(R"({"other": 1, "gameData": {"gameLevel": 4}})"));
  ASSERT_TRUE(h);
  EXPECT_EQ(h->gameData.gameLevel, 4);
  // An absent property falls back to 0 through the holder too, not to the 150 coins of a new game.
  EXPECT_EQ(h->gameData.gameMoney, 0);
}

}  // namespace
}  // namespace game
