// What the player is told about the stores: a write that fails (a full or read-only data
// folder) and a damaged file kept aside. The notice is a small line that blocks nothing;
// the same lines are in the log for runs without a screen.
#include "ui/store_notice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "persistence/store_health.h"
#include "platform/kept_copies.h"
#include "platform/log.h"
#include "platform/ui/ui_text.h"
#include "ui/ui_fixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class StoreNoticeTest : public testing::UiTest {
 protected:
  StoreNotice& Notice() const {
    zd::GameObject* g = engine->scene.FindByName("StoreNotice");
    EXPECT_NE(g, nullptr);
    return *g->GetComponent<StoreNotice>();
  }
  bool StripShown() const { return Notice().panel && Notice().panel->activeInHierarchy(); }
  // Every write into the data folder fails while a plain file stands in its place.
  void BreakFolder() {
    fs::rename(folder, folder.string() + ".away");
    std::ofstream(folder) << "not a folder";
  }
  void MendFolder() {
    fs::remove(folder);
    fs::rename(folder.string() + ".away", folder);
  }
};

TEST_F(StoreNoticeTest, AFailedSaveIsToldAndTheNextSaveMomentTriesAgain) {
  ReturningPlayer();
  WriteBoard(500, 15, 2);
  Load();
  Run(0.2);
  EXPECT_FALSE(StripShown());

  BreakFolder();
  zd::LogCapture log;
  EXPECT_FALSE(session().saveGame());
  // A preference changed meanwhile is kept in memory.
  prefs().SetInt(PrefKeys::Tutorial3, 2);
  Run(0.2);
  EXPECT_TRUE(StripShown());
  EXPECT_EQ(Notice().shown(), StoreHealth::kCannotSave);
  EXPECT_EQ(Notice().text->text, StoreHealth::kCannotSave);
  EXPECT_TRUE(log.Contains(StoreHealth::kCannotSave)) << log.errors;
  // Small and brief: it goes away by itself and blocks nothing meanwhile.
  Click("getHero0_Btn");
  EXPECT_EQ(session().currHeroList.size(), 3u);
  Run(StoreNotice::kShowSeconds + 0.5);
  EXPECT_FALSE(StripShown());

  // The disk is back: the next save moment writes the record and the preferences.
  MendFolder();
  EXPECT_TRUE(session().saveGame());
  EXPECT_TRUE(log.Contains(StoreHealth::kSavedAgain)) << log.infos;
  EXPECT_FALSE(GameStores::Get().health().Failing());
  ASSERT_TRUE(SavedRecord());
  EXPECT_EQ(SavedRecord()->heroAreaList.size(), 3u);
  zd::PrefStore reread(folder);
  EXPECT_EQ(reread.GetInt("Tutorial3", 0), 2);
  Run(0.5);
  EXPECT_FALSE(StripShown());
}

TEST_F(StoreNoticeTest, ASceneLoadedAfterAFailedSaveSaysSoAndKeepsTheUnsavedLevel) {
  ReturningPlayer();
  WriteBoard(500, 15, 2);
  Load();
  session().IncreamentNextLevel();
  record().gameMoney = 777;
  BreakFolder();
  session().restartScene();  // the save of leaving the level fails
  engine->Frame(kFrame);
  engine->Frame(kFrame);
  EXPECT_EQ(Notice().shown(), StoreHealth::kCannotSave);
  // The next level starts from the record that could not be written, not the older file.
  EXPECT_EQ(record().gameLevel, 2);
  EXPECT_EQ(record().gameMoney, 777);
  EXPECT_EQ(session().currHeroList.size(), 2u);
  MendFolder();
  EXPECT_TRUE(session().saveGame());
  EXPECT_EQ(SavedRecord()->gameLevel, 2);
}

TEST_F(StoreNoticeTest, ADamagedFileKeptAsideIsToldOnce) {
  struct Case {
    const char* what;
    const char* saveText;   // nullptr: a sound save
    const char* prefsText;  // nullptr: sound preferences
    const char* line;
  };
  const std::string tag = GameSaveFile::kGameDataTag;
  const std::string unreadable = "{\"" + tag + "\": {\"gameData\": ";
  const std::string partly =
      "{\"" + tag + "\": {\"gameData\": {\"gameLevel\": 4, \"gameMoney\": \"lots\"}}}";
  const Case cases[] = {
      {"an unreadable save", unreadable.c_str(), nullptr, StoreHealth::kSaveKeptAside},
      {"a save read in part", partly.c_str(), nullptr, StoreHealth::kSaveKeptAside},
      {"unreadable preferences", nullptr, "{\"Tutorial1\": 3,", StoreHealth::kPrefsKeptAside},
      {"preferences read in part", nullptr, "{\"Tutorial1\": 3, \"Tutorial2\": [1]}",
       StoreHealth::kPrefsKeptAside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove_all(folder, ec);
    GameStores::Reset();
    NewEngine();
    fs::create_directories(folder);
    if (c.saveText) {
      ASSERT_TRUE(zd::WriteFileAtomic(SavePath(), c.saveText));
    }
    if (c.prefsText) {
      ASSERT_TRUE(zd::WriteFileAtomic(folder / zd::PrefStore::kFileName, c.prefsText));
    }
    zd::LogCapture log;
    Load();
    EXPECT_TRUE(log.Contains(c.line)) << log.errors;
    Run(0.2);
    EXPECT_EQ(Notice().shown(), c.line);
    Run(StoreNotice::kShowSeconds + 0.5);
    EXPECT_FALSE(StripShown());
    // Once: the next level's scene says nothing.
    session().restartScene();
    engine->Frame(kFrame);
    Run(0.5);
    EXPECT_EQ(Notice().shown(), "");
  }
}

TEST_F(StoreNoticeTest, ALevelAtOrBelowZeroIsRepairedToTheLevelPlayed) {
  for (int32_t level : {0, -4}) {
    SCOPED_TRACE(level);
    std::error_code ec;
    fs::remove_all(folder, ec);
    GameStores::Reset();
    NewEngine();
    ReturningPlayer();
    gameSaveData::gameSaveStatus r;
    r.gameLevel = level;
    WriteRecord(r);
    Load();
    EXPECT_EQ(record().gameLevel, 1);
    EXPECT_EQ(ui().LevelFight_Txt->text, "WAVE 1");
    session().IncreamentNextLevel();
    session().saveGame();
    EXPECT_EQ(SavedRecord()->gameLevel, 2);
  }
}

}  // namespace
}  // namespace game
