// The first-play lessons as a new player meets them: the cover and the lesson's own buy
// button, the merge step that only the merge ends, and the two pages of the shooting lesson
// that pause the game until they are closed or auto fire is switched on. A returning
// player sees none of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ui/ui_fixture.h"

namespace game {
namespace {

class TutorialTest : public testing::UiTest {
 protected:
  bool AnyBuyButtonUsable() const {
    for (const auto& b : ui().listBuyPlayer_Btn)
      if (b->interactable) return true;
    return false;
  }
  bool AllBuyButtonsUsable() const {
    for (const auto& b : ui().listBuyPlayer_Btn)
      if (!b->interactable) return false;
    return true;
  }
  static std::string HeroPath(int area) {
    return "SceneGrp/BaseZandroveGrp/mergeArea/area" + std::to_string(area) +
           "/heroGrp/PlayerNear1";
  }
  int32_t Lesson() const { return prefs().GetInt(PrefKeys::Tutorial1); }
  float TimeScale() const { return engine->time.timeScale; }
};

TEST_F(TutorialTest, ANewPlayerBuysThroughTheLessonButtonThenMustMergeBeforeTheFight) {
  Load();
  // Step 1: the cover and the lesson's button; nothing else on the menu can be used.
  EXPECT_EQ(Lesson(), 1);
  EXPECT_TRUE(Shown(ui().PanelChe_Tutorial));
  EXPECT_TRUE(Shown(ui().Tutorial1_BtnPlayerNear));
  EXPECT_FALSE(Shown(ui().getHero0_Btn));
  EXPECT_FALSE(AnyBuyButtonUsable());
  ASSERT_EQ(Play("click Battle_Btn\nclick getHero1_Btn\nclick Setting_Btn\n"), "");
  EXPECT_FALSE(session().isGameStarted);
  EXPECT_EQ(session().currHeroList.size(), 1u);
  EXPECT_FALSE(Shown(ui().settingMenuObj));

  // Step 2: the buy went through; the fight waits for the merge.
  Click("Tutorial1_BtnPlayerNear");
  EXPECT_EQ(Lesson(), 2);
  EXPECT_EQ(session().currHeroList.size(), 2u);
  EXPECT_EQ(record().gameMoney, 50);
  EXPECT_FALSE(Shown(ui().PanelChe_Tutorial));
  EXPECT_FALSE(Shown(ui().Tutorial1_BtnPlayerNear));
  EXPECT_TRUE(Shown(ui().getHero0_Btn));
  EXPECT_TRUE(Shown(ui().Tutorial2_MergePlayer));
  EXPECT_FALSE(ui().Battle_Btn->interactable);
  EXPECT_FALSE(AnyBuyButtonUsable());
  Click("Battle_Btn");
  EXPECT_FALSE(session().isGameStarted);

  // The merge ends the lesson; the hint lets the drag through to the board.
  Run(0.5);  // the new hero has dropped into its area
  ASSERT_EQ(Play("drag-object " + HeroPath(1) + " " + HeroPath(0) + " 0.6\nwait 0.5\n"), "");
  EXPECT_EQ(Lesson(), 3);
  EXPECT_EQ(session().currHeroList.size(), 1u);
  EXPECT_FALSE(Shown(ui().Tutorial2_MergePlayer));
  EXPECT_TRUE(ui().Battle_Btn->interactable);
  EXPECT_TRUE(AllBuyButtonsUsable());
  // The first level-2 hero is announced; once that panel is closed the fight can start.
  ASSERT_TRUE(Shown(ui().UnlockedPlayerPanel));
  ui().UnlockedPlayerPanel->SetActive(false);
  Click("Battle_Btn");
  EXPECT_TRUE(session().isGameStarted);
}

TEST_F(TutorialTest, AReturningPlayerSeesNoLesson) {
  struct Case {
    int32_t lesson;  // "Tutorial1" at the scene start
    bool cover;
  };
  const Case cases[] = {{0, true}, {3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lesson);
    Register();
    prefs().SetInt(PrefKeys::Tutorial1, c.lesson);
    Load();
    EXPECT_EQ(Shown(ui().PanelChe_Tutorial), c.cover);
    EXPECT_EQ(Shown(ui().Tutorial1_BtnPlayerNear), c.cover);
    EXPECT_EQ(Shown(ui().getHero0_Btn), !c.cover);
    EXPECT_EQ(AllBuyButtonsUsable(), !c.cover);
    EXPECT_FALSE(Shown(ui().Tutorial2_MergePlayer));
    EXPECT_TRUE(ui().Battle_Btn->interactable);
  }
}

TEST_F(TutorialTest, TheShootingLessonPausesTheFightUntilItEnds) {
  struct Case {
    const char* clicks;
    bool autoFire;  // the lesson ended through the switch
  };
  const Case cases[] = {
      {"click Next_Btn\nclick canvasGrp/TutorialAutoGun_Panel/box/Next_Btn\n", false},
      {"click Next_Btn\nclick Auto_Btn\n", true},
      // The switch is not covered on the first page either, and closes both pages.
      {"click Auto_Btn\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clicks);
    ReturningPlayer();
    prefs().SetFlag(PrefKeys::Tutorial2, false);
    prefs().SetFlag(PrefKeys::IsAutoSungMay, false);
    Load();
    StartFight();
    EXPECT_TRUE(Shown(ui().TutorialShoot_Panel));
    EXPECT_FALSE(Shown(ui().TutorialAutoGun_Panel));
    EXPECT_EQ(TimeScale(), 0);
    const double before = engine->time.time;
    Run(1);
    EXPECT_EQ(engine->time.time, before);  // no game time passes

    ASSERT_EQ(Play(c.clicks), "");
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_TRUE(prefs().GetFlag(PrefKeys::Tutorial2));
    EXPECT_FALSE(Shown(ui().TutorialShoot_Panel));
    EXPECT_FALSE(Shown(ui().TutorialAutoGun_Panel));
    EXPECT_EQ(session().isAutoSungMay, c.autoFire);
    EXPECT_EQ(prefs().GetFlag(PrefKeys::IsAutoSungMay), c.autoFire);
    Run(0.5);
    EXPECT_GT(engine->time.time, before);
  }
}

TEST_F(TutorialTest, TheNextPageLeavesTheSwitchUncovered) {
  ReturningPlayer();
  prefs().SetFlag(PrefKeys::Tutorial2, false);
  Load();
  StartFight();
  Click("Next_Btn");
  EXPECT_FALSE(Shown(ui().TutorialShoot_Panel));
  EXPECT_TRUE(Shown(ui().TutorialAutoGun_Panel));
  EXPECT_EQ(TimeScale(), 0);
}

TEST_F(TutorialTest, TheShootingLessonComesOnceAndNeverInTheBonusLevel) {
  struct Case {
    const char* scene;
    bool lessonDone;
    int32_t buyLesson;
    bool shown;
  };
  const Case cases[] = {
      {content::kGameScene, true, 3, false},
      {content::kBonusScene, false, 3, false},
      // Not before the buy-and-merge lesson is over.
      {content::kGameScene, false, 2, false},
      {content::kGameScene, false, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.buyLesson));
    ReturningPlayer();
    prefs().SetFlag(PrefKeys::Tutorial2, c.lessonDone);
    prefs().SetInt(PrefKeys::Tutorial1, c.buyLesson);
    Load(c.scene);
    StartFight();
    EXPECT_EQ(Shown(ui().TutorialShoot_Panel), c.shown);
    EXPECT_EQ(TimeScale(), c.shown ? 0 : 1);
    engine->time.timeScale = 1;
  }
}

// Preferences lost or damaged while the save shows progress: the lesson must not lock the
// buttons of a player who has long bought and merged.
TEST_F(TutorialTest, TheLessonFollowsTheBoardWhenThePreferencesAreGone) {
  struct Case {
    const char* what;
    const char* prefsFile;  // nullptr: no file
    int32_t level;
    int32_t heroes;
    bool lesson;
    bool shootingLesson;  // at the first fight
  };
  const Case cases[] = {
      {"damaged, level 5", "{\"Tutorial1\": 3,", 5, 1, false, false},
      {"missing, level 5", nullptr, 5, 1, false, false},
      {"missing, level 1 with two heroes", nullptr, 1, 2, false, true},
      {"missing, a new game's board", nullptr, 1, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    GameStores::Reset();
    NewEngine();
    std::filesystem::create_directories(folder);
    if (c.prefsFile) {
      ASSERT_TRUE(zd::WriteFileAtomic(folder / zd::PrefStore::kFileName, c.prefsFile));
    }
    gameSaveData::gameSaveStatus r;
    r.gameLevel = c.level;
    r.gameMoney = 500;
    for (int32_t a = 0; a < c.heroes; ++a) r.heroAreaList.push_back({a, 0, 1});
    WriteRecord(r);
    Load();
    EXPECT_EQ(Shown(ui().PanelChe_Tutorial), c.lesson);
    EXPECT_EQ(Lesson(), c.lesson ? 1 : 3);
    EXPECT_EQ(AllBuyButtonsUsable(), !c.lesson);
    if (!c.lesson) {
      // The player plays on: a buy and a fight start as usual.
      Click("getHero0_Btn");
      EXPECT_EQ(session().currHeroList.size(), static_cast<size_t>(c.heroes + 1));
      Click("Battle_Btn");
      EXPECT_TRUE(session().isGameStarted);
    }
    // A player past level 1 has fought before: the shooting lesson is done too.
    EXPECT_EQ(prefs().GetFlag(PrefKeys::Tutorial2), !c.shootingLesson);
  }
}

}  // namespace
}  // namespace game
