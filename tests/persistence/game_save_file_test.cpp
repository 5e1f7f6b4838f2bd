/*
 * Runs GameSaveFile against real files in a temporary folder, with a clock set by hand so that
 * time stamps come out as known texts. A test builds a SaveStore over the folder, then a
 * GameSaveFile over that store and the clock; Load hands out a holder, and Save takes the holder's
 * address, may stamp it, and writes it. What reached the disk is checked by parsing the file
 * directly or by loading it through a second store, so that nothing the first store holds in
 * memory can stand in for the file.
 */
#include "persistence/game_save_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "persistence/save_data_json.h"
#include "persistence/temp_data_folder.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/save_store.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// 2021-03-07 21:05:30 at UTC+01:00.
constexpr const char* kStampAtStart = "-8585864593554775808";

class SaveFile : public testing::TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    // The 60 is the offset from UTC in minutes. With this exact start the first stamp is
    // kStampAtStart, so a changed date here breaks the stamp test.
    clock.Set(*zd::DateTime::FromParts(2021, 3, 7, 21, 5, 30), 60);
  }

  fs::path SavePath() const {
    return folder / (std::string(GameSaveFile::kSaveFileName) + zd::SaveStore::kExtension);
  }
  std::vector<fs::path> AsideFiles() const {
    std::vector<fs::path> out;
    // directory_iterator throws when the folder does not exist, so that case returns an empty list
    // first. The iterator gives entries in no fixed order; a caller should check the count before
    // it takes an element.
    if (!fs::exists(folder)) return out;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename().string().find(".damaged-") != std::string::npos)
        out.push_back(e.path());
    return out;
  }
  // A missing file is parsed as the text null, which gives a JSON null instead of an exception;
  // callers therefore assert is_object() before they look inside. A file that is there but is not
  // JSON still throws.
  Json FileJson() const { return Json::parse(zd::ReadFile(SavePath()).value_or("null")); }

  zd::Clock clock;
};

TEST_F(SaveFile, FirstStartIsANewGameAndWritesNothing) {
  zd::SaveStore store(folder, GameSaveFile::kSaveFileName);
  GameSaveFile file(store, clock);
  EXPECT_EQ(file.gameDataFile, "idleheroKorvathMergeZandroveGameDataFile202011.json");
  EXPECT_EQ(file.gameDataTag, "idleheroKorvathMergeZandroveGameData2020");

  zd::LogCapture log;
  GameSaveFile::LoadResult loaded = file.Load();
  EXPECT_TRUE(loaded.isNewGame);
  EXPECT_FALSE(loaded.recoveredFromDamage);
  // A new game is the default-constructed record, not the bare one with zeros that the JSON reader
  // starts from.
  EXPECT_EQ(loaded.holder.gameData, gameSaveData::gameSaveStatus{});
  EXPECT_NE(log.infos.find("Can't load from file "
                           "idleheroKorvathMergeZandroveGameDataFile202011.json file does not "
                           "exist, then init all game data."),
            std::string::npos)
      << log.infos;
  EXPECT_TRUE(log.errors.empty()) << log.errors;
  EXPECT_FALSE(fs::exists(SavePath()));
}

TEST_F(SaveFile, SavesUnderTheTagAndLoadsItBack) {
  // Declared outside the block so that it outlives the first store and can be compared with what
  // the second one loads.
  gameSaveData holder;
  {
    zd::SaveStore store(folder, GameSaveFile::kSaveFileName);
    GameSaveFile file(store, clock);
    holder = file.Load().holder;
    holder.gameData.heroAreaList.push_back(gameSaveData::StartingHero());
    holder.gameData.gameLevel = 12;
    holder.gameData.gameMoney = 999;
    ASSERT_TRUE(file.Save(&holder));
  }
  Json onDisk = FileJson();
  ASSERT_TRUE(onDisk.is_object());
  ASSERT_EQ(onDisk.size(), 1u);
  // Save writes the stamp into the holder through the pointer, so the comparison uses the holder
  // as it stands after Save. Comparing dumps of ordered JSON checks the order of the properties
  // too.
  EXPECT_EQ(onDisk[GameSaveFile::kGameDataTag].dump(), ToJson(holder).dump());

  zd::SaveStore store(folder, GameSaveFile::kSaveFileName);
  GameSaveFile file(store, clock);
  GameSaveFile::LoadResult loaded = file.Load();
  EXPECT_FALSE(loaded.isNewGame);
  EXPECT_EQ(loaded.holder.gameData, holder.gameData);
}

TEST_F(SaveFile, TheFirstSaveStampsTheTimeAndLaterSavesKeepIt) {
  zd::SaveStore store(folder, GameSaveFile::kSaveFileName);
  GameSaveFile file(store, clock);
  EXPECT_EQ(file.gameCurrentTimeStr, "2017");
  gameSaveData holder = file.Load().holder;

  ASSERT_TRUE(file.Save(&holder));
  EXPECT_EQ(holder.gameData.currGameOffTime, kStampAtStart);
  EXPECT_EQ(file.gameCurrentTimeStr, kStampAtStart);
  EXPECT_EQ(FileJson()[GameSaveFile::kGameDataTag]["gameData"]["currGameOffTime"], kStampAtStart);

  // The stamp is already set, so an hour on the clock must not change it at the next plain save.
  clock.Advance(3600.0);
  ASSERT_TRUE(file.Save(&holder));
  EXPECT_EQ(holder.gameData.currGameOffTime, kStampAtStart);

  // With the offline-gold flag every save stamps anew: an hour is 36e9 ticks later.
  ASSERT_TRUE(file.Save(&holder, /*haveGotOfflineGoldNow=*/true));
  // The clock is not moved between the last two saves: the hour is the one the second save
  // ignored. 3600 seconds at 10,000,000 ticks each are 36,000,000,000, and the stamp, being
  // negative, gets closer to zero.
  EXPECT_EQ(holder.gameData.currGameOffTime, "-8585864557554775808");
}

TEST_F(SaveFile, WithoutAHolderNothingIsWritten) {
  zd::SaveStore store(folder, GameSaveFile::kSaveFileName);
  GameSaveFile file(store, clock);
  EXPECT_FALSE(file.Save(nullptr));
  EXPECT_FALSE(fs::exists(SavePath()));
}

TEST_F(SaveFile, ExtraPropertiesLoadAndAreDroppedAtTheNextSave) {
  // The file is planted before any store exists, so the test has to make the folder itself.
  fs::create_directories(folder);
  Json doc = {
      {GameSaveFile::kGameDataTag,
       {{"gameData",
         {{"gameLevel", 5},
          {"petName", "Rex"},
          {"heroAreaList",
           Json::array({{{"areaID", 2}, {"glow", true}, {"heroType", 1}, {"heroAreaLevel", 3}}})}}},
        {"holderExtra", 1}}}};
  ASSERT_TRUE(zd::WriteFileAtomic(SavePath(), doc.dump()));

  zd::SaveStore store(folder, GameSaveFile::kSaveFileName);
  GameSaveFile file(store, clock);
  GameSaveFile::LoadResult loaded = file.Load();
  ASSERT_FALSE(loaded.isNewGame);
  EXPECT_EQ(loaded.holder.gameData.gameLevel, 5);
  ASSERT_EQ(loaded.holder.gameData.heroAreaList.size(), 1u);
  // The fields are areaID, heroType, heroAreaLevel, whatever their order in the file. The hero in
  // area 2 stays although the file gives no unlockedAreaNum.
  EXPECT_EQ(loaded.holder.gameData.heroAreaList[0], (gameSaveData::heroAreaAttribute{2, 1, 3}));

  ASSERT_TRUE(file.Save(&loaded.holder));
  // Searching the whole text finds a leftover at any depth: in the record, in a board entry or
  // beside the record.
  std::string text = FileJson().dump();
  EXPECT_EQ(text.find("petName"), std::string::npos);
  EXPECT_EQ(text.find("glow"), std::string::npos);
  EXPECT_EQ(text.find("holderExtra"), std::string::npos);
}

// A file that is there but holds no readable record must not stop the game: it is kept
// aside, an error is logged and a new game starts.
TEST_F(SaveFile, AnUnreadableFileIsKeptAsideAndANewGameStarts) {
  const std::string tag = GameSaveFile::kGameDataTag;
  const std::string damaged[] = {
      "{\"" + tag + "\": {\"gameData\": {\"gameLevel\": 3",      // cut short
      "[1, 2]",                                                  // not an object
      "{\"someOtherKey\": {\"gameData\": {\"gameLevel\": 3}}}",  // no key
      "{\"" + tag + "\": 17}",                                   // key of the wrong type
      "{\"" + tag + "\": {\"gameDataX\": {}}}",                  // holder without a record
      "{\"" + tag + "\": {\"gameData\": [3]}}",                  // record of the wrong type
  };
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    std::error_code ec;
    // Also removes the file the previous case set aside; otherwise the count of one below would
    // fail from the second case on. The error_code overload reports failure without throwing.
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    ASSERT_TRUE(zd::WriteFileAtomic(SavePath(), text));

    zd::SaveStore store(folder, GameSaveFile::kSaveFileName);
    GameSaveFile file(store, clock);
    zd::LogCapture log;
    GameSaveFile::LoadResult loaded = file.Load();
    EXPECT_TRUE(loaded.isNewGame);
    // This flag separates the case from a first start, where isNewGame is set as well but no file
    // was there.
    EXPECT_TRUE(loaded.recoveredFromDamage);
    EXPECT_EQ(loaded.holder.gameData, gameSaveData::gameSaveStatus{});
    EXPECT_TRUE(log.Contains("Can't load from file")) << log.errors;
    EXPECT_FALSE(log.errors.empty());

    // The old content is kept, byte for byte, under another name.
    EXPECT_FALSE(fs::exists(SavePath()));
    std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(zd::ReadFile(aside[0]).value_or(""), text);

    // The next save writes a clean file holding only the new record.
    ASSERT_TRUE(file.Save(&loaded.holder));
    Json onDisk = FileJson();
    ASSERT_TRUE(onDisk.is_object());
    EXPECT_EQ(onDisk.size(), 1u);
    // The level is the new game's 1; the 3 in some of the damaged texts must not come through.
    EXPECT_EQ(onDisk[tag]["gameData"]["gameLevel"], 1);

    zd::SaveStore again(folder, GameSaveFile::kSaveFileName);
    GameSaveFile reread(again, clock);
    EXPECT_FALSE(reread.Load().isNewGame);
  }
}

}  // namespace
}  // namespace game
