// The heads-up display over a real game scene: level indicators, texts, screen switches,
// the result panels, the settings and the shot-power cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_source.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_toggle.h"
#include "ui/alert_panel.h"
#include "ui/ui_fixture.h"
#include "ui/unlocked_player_panel_target.h"

namespace game {
namespace {

// Stands in for the hero unlock panel's behaviour.
class UnlockPanelProbe : public zd::Behaviour, public IUnlockedPlayerPanel {
 public:
  // Counts openings rather than keeping a flag, so a test can tell a refused second opening from a
  // repeated one.
  int opened = 0;
  TYPE_PLAYER typePlayer = TYPE_PLAYER::NEAR;
  // Starts at -1 because 0 is a level index a test expects, so reading 0 proves that OpenFor was
  // called.
  int32_t indexLevel = -1;
  void OpenFor(TYPE_PLAYER type, int32_t level) override {
    ++opened;
    typePlayer = type;
    indexLevel = level;
  }
};

// The tests prepare the stored state first and then load the scene over it, since the display
// takes its starting state from the record and the preferences at load.
class DisplayTest : public testing::UiTest {
 protected:
  // Replaces the saved record with a fresh one holding only the level and the starting hero; the
  // coins stay at the record's default of 150, which several tests count from. Preferences are
  // left alone, so a test that needs some sets them before calling this.
  void LoadLevel(int32_t level, const char* scene = content::kGameScene) {
    auto r = gameSaveData::gameSaveStatus{};
    r.gameLevel = level;
    r.heroAreaList = {gameSaveData::StartingHero()};
    WriteRecord(r);
    Load(scene);
  }
  // The path must lead to an object carrying a Text component, as the component is used without a
  // check.
  std::string TextAt(const zd::Handle<zd::GameObject>& group, const char* path) const {
    return UiChild(group, path)->GetComponent<zd::Text>()->text;
  }
  zd::AudioSource& music() const { return *session().bgmController; }
};

TEST_F(DisplayTest, LevelImagesShowPassedCurrentAndAhead) {
  struct Case {
    int32_t level;
    std::string statuses;  // p passed, c current, a ahead
  };
  // The ten images show one block of ten levels at a time. Level 25 is the fifth of its block, (25
  // - 1) % 10 = 4, so four are passed and the fifth is current; level 10 fills its block and level
  // 11 starts the next one.
  const Case cases[] = {
      {1, "caaaaaaaaa"}, {10, "pppppppppc"}, {11, "caaaaaaaaa"}, {25, "ppppcaaaaa"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    LoadLevel(c.level);
    ASSERT_EQ(ui().listItemLvImg.size(), 10u);
    std::string shown;
    for (const auto& image : ui().listItemLvImg) {
      zd::Color color = image->color;
      // Only the passed and current colours are compared; an image matching neither counts as
      // ahead.
      shown += color == ui().listStatusLv_Img[0].color   ? 'p'
               : color == ui().listStatusLv_Img[1].color ? 'c'
                                                         : 'a';
    }
    EXPECT_EQ(shown, c.statuses);
    EXPECT_EQ(ui().LevelProccess_Txt->text, "WAVE " + std::to_string(c.level));
    EXPECT_EQ(ui().LevelFight_Txt->text, "WAVE " + std::to_string(c.level));
  }
}

TEST_F(DisplayTest, TheMapPicturesFollowTheEnvironmentAndWrapAfterTheLast) {
  for (int32_t env = 0; env < 3; ++env) {
    SCOPED_TRACE(env);
    Register();
    prefs().SetInt(PrefKeys::indexImgMap, env);
    LoadLevel(5);
    EXPECT_EQ(ui().indexImgMap, env);
    EXPECT_EQ(ui().CurrentMapImg->color, ui().listImageMap[static_cast<size_t>(env)].color);
    // With three environments the last one wraps: for env 2 the next picture is (2 + 1) % 3 = 0.
    EXPECT_EQ(ui().NextMapImg->color, ui().listImageMap[static_cast<size_t>((env + 1) % 3)].color);
  }
}

TEST_F(DisplayTest, CoinsAndWaveTextsFollowTheRecord) {
  LoadLevel(3);
  EXPECT_EQ(TextAt(ui().canvasGrp, "coinTxtGrp/moneyNum"), "150");
  EXPECT_EQ(TextAt(ui().mainMunGrp, "StageCounter/LvelNum"), "WAVE 3");
  record().gameMoney = 275;
  // The record was changed directly, so the display has to be refreshed before its text is read
  // again.
  session().startRefreshUI();
  EXPECT_EQ(TextAt(ui().canvasGrp, "coinTxtGrp/moneyNum"), "275");
}

TEST_F(DisplayTest, TheFirstStartWritesThePricesAndTheFirstGunIsAlwaysOwned) {
  Register();
  // Cleared beforehand, so the 1 read back after the load can only have been written by the load.
  prefs().SetInt({"UnlockGun0", 0}, 0);
  Load();
  EXPECT_EQ(prefs().GetInt({"UnlockGun0", 0}), 1);
  EXPECT_EQ(prefs().GetInt({"FirstGame", 0}), 1);
  EXPECT_EQ(prefs().GetInt({"CurrentCoinBuyNear", 0}), 100);
  EXPECT_EQ(prefs().GetInt({"CurrentCoinBuyDamage", 0}), 300);
  EXPECT_EQ(prefs().GetInt({"SkillRobot", 0}), 1);
  EXPECT_TRUE(ui().listObjectGun[0]->activeSelf());
}

TEST_F(DisplayTest, ANewEnvironmentIsAnnouncedOnce) {
  Register();
  prefs().SetInt(PrefKeys::indexImgMap, 1);
  LoadLevel(11);
  EXPECT_TRUE(ui().EnviPanel->activeSelf());
  EXPECT_EQ(prefs().GetInt({"PopUpImgMap1", 0}), 1);
  // The same level and environment again: the stored PopUpImgMap1 mark is what now keeps the panel
  // closed.
  LoadLevel(11);
  EXPECT_FALSE(ui().EnviPanel->activeSelf());
}

TEST_F(DisplayTest, AWinShowsTheBonusOfferEveryFourthLevelOfTheNormalGame) {
  struct Case {
    int32_t level;
    const char* scene;
    bool won;
    const char* panel;
    bool saves;
  };
  // Levels 8 and 4 divide by four and get the bonus offer; 9 and 3 do not. Level 8 is repeated in
  // the bonus scene and as a defeat to show that the level alone is not enough. Only the bonus
  // offer is expected to write the save file.
  const Case cases[] = {
      {8, content::kGameScene, true, "BonusLevelPanel", true},
      {4, content::kGameScene, true, "BonusLevelPanel", true},
      {9, content::kGameScene, true, "WinPanel", false},
      {3, content::kGameScene, true, "WinPanel", false},
      {8, content::kBonusScene, true, "WinPanel", false},
      {8, content::kGameScene, false, "LosePanel", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + c.scene + (c.won ? " won" : " lost"));
    LoadLevel(c.level, c.scene);
    // LoadLevel has just written this file. Without removing it, the existence check below would
    // hold in every case and say nothing about the result menu.
    std::filesystem::remove(SavePath());
    ui().showBattleResultMenu(c.won);
    EXPECT_TRUE(ui().resultMenu->activeSelf());
    EXPECT_FALSE(ui().gamestateGrp->activeSelf());
    EXPECT_FALSE(UiChild(ui().canvasGrp, "coinTxtGrp")->activeSelf());
    EXPECT_FALSE(ui().SceneGrp->activeSelf());
    EXPECT_EQ(ui().IsWinGame, c.won);
    EXPECT_EQ(ui().IsLoseGame, !c.won);
    for (const char* name : {"WinPanel", "LosePanel", "BonusLevelPanel"})
      EXPECT_EQ(UiChild(ui().canvasGrp, name)->activeSelf(), std::string(name) == c.panel) << name;
    EXPECT_EQ(std::filesystem::exists(SavePath()), c.saves);
  }
}

TEST_F(DisplayTest, DoubleCoinsAfterAWin) {
  LoadLevel(5);
  ui().RewardX2CoinWin_VideoAds();
  // The base reward of level 5 is 100 + 20 * 5 - 20 = 180. The text shows it doubled, but the
  // record gains only the second 180, because the first belongs to the win panel, which is not
  // opened here.
  EXPECT_EQ(TextAt(ui().resultMenu, "winGrp/moneyNum"), "+360");
  EXPECT_EQ(record().gameMoney, 150 + 180);
  EXPECT_FALSE(ui().X2CoinWin_Btn->interactable);
}

TEST_F(DisplayTest, TheDoubleCoinsButtonAsksForItsVideoAndTheRewardPaysOnce) {
  LoadLevel(5);
  InstallAds();
  ui().showBattleResultMenu(true);
  // The win panel credits the level's coins as it opens; the button pays on top of that.
  Run(0.5);
  // Taken after the panel's own credit, so the checks below measure the video's reward alone.
  const int32_t opened = record().gameMoney;
  EXPECT_GT(opened, 150);
  ui().PressX2CoinWin_VideoAds();
  EXPECT_EQ(RequestedVideo(), TYPEREWARDVIDEO::X2COIN_WIN);
  EXPECT_EQ(record().gameMoney, opened);  // nothing before the reward
  Run(0.1);
  // The level's base reward, of the level the record holds now (the panel moved it on).
  EXPECT_EQ(record().gameMoney, opened + 100 + 20 * record().gameLevel - 20);
  EXPECT_FALSE(ui().X2CoinWin_Btn->interactable);
}

TEST_F(DisplayTest, WithMusicOffTheFightKeepsTheMusicPaused) {
  LoadLevel(1);
  record().isMusicOn = false;
  session().startCurrGame();
  Run(session().fightCameraMoveTime + 0.1);
  ASSERT_TRUE(ui().gamestateGrp->activeSelf());
  EXPECT_FALSE(music().isPlaying());

  // Music switched on from the settings plays during the fight, not in the menu.
  ui().musicOptionClick(false);
  EXPECT_TRUE(record().isMusicOn);
  EXPECT_TRUE(music().isPlaying());
  // The argument is the muted state, as on the settings toggles: true switches the music off,
  // false switches it on.
  ui().musicOptionClick(true);
  EXPECT_FALSE(music().isPlaying());
  EXPECT_FALSE(record().isMusicOn);

  LoadLevel(1);
  ui().musicOptionClick(false);
  EXPECT_FALSE(music().isPlaying());
}

TEST_F(DisplayTest, TheSettingsShowAFeatureMutedExactlyWhenItIsOff) {
  struct Case {
    bool music, sound, vibrate;
  };
  const Case cases[] = {
      {true, true, true}, {false, true, false}, {true, false, true}, {false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.music) + std::to_string(c.sound) + std::to_string(c.vibrate));
    auto r = gameSaveData::gameSaveStatus{};
    r.isMusicOn = c.music;
    r.isSoundOn = c.sound;
    r.isVibrateOn = c.vibrate;
    WriteRecord(r);
    Load();
    // The saved settings were applied when the record was read.
    EXPECT_EQ(zd::Audio::paused(), !c.sound);
    EXPECT_EQ(session().isPhoneVibrate, c.vibrate);
    ui().openSettingMenu();
    // The toggles are inverted: on means muted.
    EXPECT_EQ(ui().musicOptionBtn->isOn(), !c.music);
    EXPECT_EQ(ui().soundOptionBtn->isOn(), !c.sound);
    EXPECT_EQ(ui().vibrateOptionBtn->isOn(), !c.vibrate);
    EXPECT_EQ(UiChild(ui().settingMenuObj, "box/soundOptionBtn/Background_on")->activeSelf(),
              c.sound);
    // The record is unchanged by showing it.
    EXPECT_EQ(record().isMusicOn, c.music);
    EXPECT_EQ(record().isSoundOn, c.sound);
    EXPECT_EQ(record().isVibrateOn, c.vibrate);
  }
}

TEST_F(DisplayTest, ANewRecordsSettingsAreAppliedToo) {
  // A damaged save file met after a muted level: the new record's sound is on.
  zd::Audio::SetPaused(true);
  Load();
  // The pause belongs to the audio system and not to a scene, so it lasts until a load applies the
  // record's setting.
  EXPECT_FALSE(zd::Audio::paused());
  EXPECT_TRUE(session().isPhoneVibrate);
}

TEST_F(DisplayTest, ATogglePressChangesTheSetting) {
  Load();
  ui().openSettingMenu();
  ui().vibrateOptionBtn->SetIsOn(true);
  EXPECT_FALSE(record().isVibrateOn);
  EXPECT_FALSE(session().isPhoneVibrate);
  ui().soundOptionBtn->SetIsOn(true);
  EXPECT_FALSE(record().isSoundOn);
  EXPECT_TRUE(zd::Audio::paused());
  ui().soundOptionBtn->SetIsOn(false);
  EXPECT_TRUE(record().isSoundOn);
  EXPECT_FALSE(zd::Audio::paused());
}

TEST_F(DisplayTest, TheShotPowerCycleReloadsForItsInterval) {
  Load();
  session().getPowerMultiNumShot();
  EXPECT_TRUE(session().isStartShot);
  EXPECT_TRUE(session().isReloading);
  EXPECT_FLOAT_EQ(session().currPowerMultiNum, session().PowerMultiNum[1]);
  // The cycle lasts 0.2 s plus the reload interval. This stops 0.1 s short of its end, and the
  // next 0.15 s passes the end by 0.05 s.
  Run(0.2 + session().reloadInterval - 0.1);
  EXPECT_TRUE(session().isReloading);
  Run(0.15);
  EXPECT_FALSE(session().isReloading);
  EXPECT_FALSE(session().isStartShot);

  // No new cycle once the level's result is decided.
  session().showLevelResult(true);
  session().getPowerMultiNumShot();
  EXPECT_FALSE(session().isReloading);
}

TEST_F(DisplayTest, TheAlertBoxShowsItsMessageAndCloses) {
  Load();
  ui().ShowAlert("The area is full");
  ASSERT_TRUE(ui().AlertPanel->activeSelf());
  auto* alert = ui().AlertPanel->GetComponent<AlertPanel>();
  EXPECT_EQ(alert->Alert_Txt->text, "The area is full");
  ui().ShowAlert("You need to unlock the new area");
  EXPECT_EQ(alert->Alert_Txt->text, "You need to unlock the new area");
  alert->PressCloseAlert();
  EXPECT_FALSE(ui().AlertPanel->activeSelf());
}

TEST_F(DisplayTest, TheHeroUnlockPanelOpensForTheFirstHeroOfAKindUnlessShown) {
  Load();
  // The probe has to be on the panel before the purchase, because the purchase itself opens the
  // panel.
  auto* probe = ui().UnlockedPlayerPanel->AddComponent<UnlockPanelProbe>();
  session().buyMoreHeros(TYPE_PLAYER::MAGE);
  EXPECT_EQ(probe->opened, 1);
  EXPECT_EQ(probe->typePlayer, TYPE_PLAYER::MAGE);
  EXPECT_EQ(probe->indexLevel, 0);
  EXPECT_FALSE(ui().ShowUnlockedPlayerPanel(TYPE_PLAYER::FAR, 0));  // already shown
  EXPECT_EQ(probe->opened, 1);
}

TEST_F(DisplayTest, TheScratchTurnsARandomWayAndHidesItself) {
  Load();
  ui().showScrach();
  ASSERT_TRUE(ui().scratchEffect->activeSelf());
  float angle = ui().scratchEffect->transform.localEulerAngles().z;
  // The angle is random, so a second turn would almost surely show up as a different value.
  ui().showScrach();  // already shown: left as it is
  EXPECT_FLOAT_EQ(ui().scratchEffect->transform.localEulerAngles().z, angle);
  Run(1);
  EXPECT_FALSE(ui().scratchEffect->activeSelf());
}

}  // namespace
}  // namespace game
