// The progress code buttons of the settings panel: export hands the code to the
// platform's clipboard, import takes one back, refuses a bad one with an alert and
// changes nothing, and reloads the game with a good one.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "persistence/progress_code.h"
#include "platform/clipboard.h"
#include "platform/ui/ui_text.h"
#include "ui/alert_panel.h"
#include "ui/ui_fixture.h"

namespace game {
namespace {

class ProgressCodeButtonsTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    clipboard = std::make_shared<zd::MemoryClipboard>();
    zd::Clipboard::Install(clipboard);
  }
  void TearDown() override {
    zd::Clipboard::Install(nullptr);
    UiTest::TearDown();
  }

  std::string AlertText() const {
    return ui().AlertPanel->activeSelf()
               ? ui().AlertPanel->GetComponent<AlertPanel>()->Alert_Txt->text
               : std::string();
  }
  std::string Bytes(const std::filesystem::path& p) const {
    return zd::ReadFile(p).value_or("<missing>");
  }
  std::filesystem::path PrefsPath() const { return folder / zd::PrefStore::kFileName; }

  std::shared_ptr<zd::MemoryClipboard> clipboard;
};

TEST_F(ProgressCodeButtonsTest, ACodeExportedOnOneDeviceBringsTheProgressToAFreshOne) {
  ReturningPlayer();
  WriteBoard(777, 5, 3);
  Load();
  Click("Setting_Btn");
  Click("ExportProgress_Btn");
  EXPECT_EQ(AlertText(), UIController::kProgressCopied);
  const std::string code = clipboard->text();
  ASSERT_EQ(code.rfind("ZD1.", 0), 0u);
  // Exporting saved the game first.
  ASSERT_TRUE(SavedRecord().has_value());
  EXPECT_EQ(SavedRecord()->gameMoney, 777);

  // Another device: nothing stored, the first lesson showing.
  NewEngine();
  GameStores::Reset();
  std::filesystem::remove_all(folder);
  Load();
  ASSERT_EQ(record().gameMoney, 150);
  ASSERT_TRUE(Shown(ui().Tutorial1_BtnPlayerNear));
  Click("Tutorial1_BtnPlayerNear");  // the lesson's cover lifts with the first buy
  Click("Setting_Btn");
  clipboard->SetText("\n" + code + "\n");
  zd::Handle<idleHeroGameManager> before = idleHeroGameManager::Instance;
  Click("ImportProgress_Btn");
  Run(0.1);

  EXPECT_FALSE(before) << "the game scene was reloaded";
  ASSERT_TRUE(idleHeroGameManager::Instance);
  EXPECT_EQ(record().gameMoney, 777);
  EXPECT_EQ(record().unlockedAreaNum, 5);
  EXPECT_EQ(record().heroAreaList.size(), 3u);
  EXPECT_EQ(session().currHeroList.size(), 3u);
  EXPECT_EQ(prefs().GetInt(PrefKeys::Tutorial1), UIController::kTutorialDone);
  EXPECT_FALSE(Shown(ui().Tutorial1_BtnPlayerNear));
  EXPECT_EQ(SavedRecord()->gameMoney, 777);
}

TEST_F(ProgressCodeButtonsTest, ARefusedCodeSaysWhyAndChangesNothing) {
  ReturningPlayer();
  // Every area open: no taps through the panels on a locked area's sign.
  WriteBoard(300, 15, 2);
  Load();
  ASSERT_TRUE(session().saveGame());
  const std::string save = Bytes(SavePath());
  const std::string prefsFile = Bytes(PrefsPath());
  zd::Handle<idleHeroGameManager> game = idleHeroGameManager::Instance;
  std::string good = *ProgressCode::Encode({record(), GameStores::Get().prefStore().All()});

  struct Case {
    std::string pasted;
    std::string alert;  // empty: nothing pasted, nothing to say
  };
  const Case cases[] = {
      {"", ""},
      {"hello", ProgressCode::Message(ProgressError::NotACode)},
      {good.substr(0, good.size() - 20), ProgressCode::Message(ProgressError::Damaged)},
      {"ZD3" + good.substr(3), ProgressCode::Message(ProgressError::OtherVersion)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted.substr(0, 30));
    clipboard->SetText(c.pasted);
    if (!Shown(ui().settingMenuObj)) Click("Setting_Btn");
    Click("ImportProgress_Btn");
    Run(0.1);
    EXPECT_EQ(AlertText(), c.alert);
    EXPECT_TRUE(game) << "the scene stays";
    EXPECT_EQ(record().gameMoney, 300);
    EXPECT_EQ(Bytes(SavePath()), save);
    EXPECT_EQ(Bytes(PrefsPath()), prefsFile);
    if (!c.alert.empty()) Click("canvasGrp/AlertPanel/box/Close_Btn");
  }
}

TEST_F(ProgressCodeButtonsTest, APauseBeforeTheReloadSavesTheImportedRecord) {
  ReturningPlayer();
  WriteBoard(300, 4, 2);
  Load();
  gameSaveData::gameSaveStatus other;
  other.gameLevel = 9;
  other.gameMoney = 5555;
  other.heroAreaList = {{4, 2, 6}};
  ASSERT_TRUE(ui().ImportProgress(*ProgressCode::Encode({other, {{"Tutorial1", 3}}})));
  // The page is hidden before the frame that reloads the scene: the old scene saves.
  engine->ApplicationPause(true);
  ASSERT_TRUE(SavedRecord().has_value());
  EXPECT_EQ(SavedRecord()->gameMoney, 5555);
  EXPECT_EQ(SavedRecord()->heroAreaList, other.heroAreaList);
  engine->ApplicationPause(false);
  Run(0.1);
  EXPECT_EQ(record().gameLevel, 9);
}

}  // namespace
}  // namespace game
