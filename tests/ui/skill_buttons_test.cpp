// The fight's skill buttons and the auto-fire switch, pressed in a real fight: one free
// use of each skill, a video for every later use, the freeze's time, the robot and the
// plane arriving at their points and giving their buttons back, and the switch's state.
#include <gtest/gtest.h>

#include <string>

#include "combat/freeze_all_enemies.h"
#include "content/combat_templates.h"
#include "platform/log.h"
#include "platform/ui/ui_image.h"
#include "ui/ui_fixture.h"

namespace game {
namespace {

// Exercises the three fight skills and the auto-fire switch through real button presses, checking
// the results in the preferences, the UI state, the scene and the number of videos shown.
// Preferences are set between ReturningPlayer() and Load(), because the scene reads them as it
// starts; StartFight() then makes the fight's buttons usable. Time moves only through Run() and
// Frame(), so the duration checks stop a little before and a little after each limit. Tests that
// loop over cases rebuild the scene in every pass, so pointers taken in one pass must not be
// carried into the next.
class SkillButtonsTest : public testing::UiTest {
 protected:
  void LoadFight() {
    ReturningPlayer();
    Load();
    StartFight();
  }
  // Gives null both when the spawn group is absent and when it has no child of that name, so a
  // test can also use it to show that no unit arrived.
  zd::GameObject* SkillUnit(const char* name) const {
    zd::GameObject* group = Named("spawnPosGrp_Chan");
    zd::Transform* t = group ? group->transform.Find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
  }
  // Steps the fight until a wave has put a live monster in the list, for at most 600 frames,
  // skipping handles that are already empty. Null means none came, so callers must check before
  // using the pointer.
  idleHuntMonsterController* AMonster() {
    for (int i = 0; i < 600; ++i) {
      for (const auto& m : session().currMonsterList)
        if (m) return m.Get();
      engine->Frame(kFrame);
    }
    return nullptr;
  }
};

TEST_F(SkillButtonsTest, EachSkillShowsItsFreeTryOrItsVideoIcon) {
  struct Case {
    bool robot, plane, freeze;
  };
  // The middle row sets only the plane's flag, so a label or icon wired to the wrong skill fails
  // there, while the uniform rows would let it pass.
  const Case cases[] = {{true, true, true}, {false, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.robot) + std::to_string(c.plane) + std::to_string(c.freeze));
    ReturningPlayer();
    prefs().SetFlag(PrefKeys::SkillRobot, c.robot);
    prefs().SetFlag(PrefKeys::SkillMayBay, c.plane);
    prefs().SetFlag(PrefKeys::SkillDongBang, c.freeze);
    Load();
    // Index order is that of the UI lists: 0 robot, 1 plane, 2 freeze.
    const bool free[] = {c.robot, c.plane, c.freeze};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(ui().listSkillTry_Txt[i]->activeSelf(), free[i]) << i;
      EXPECT_EQ(ui().listSkillVideoAds[i]->activeSelf(), !free[i]) << i;
    }
  }
}

TEST_F(SkillButtonsTest, TheFirstFreezeIsFreeAndStopsEveryMonsterForItsTime) {
  LoadFight();
  InstallAds();
  idleHuntMonsterController* monster = AMonster();
  ASSERT_NE(monster, nullptr);
  Click("BtnSkillDongBang");
  EXPECT_EQ(VideosShown(), 0u);
  EXPECT_TRUE(FreezeAllEnemies::Active());
  EXPECT_TRUE(ui().IsDongBangAllEnemy);
  EXPECT_FALSE(ui().BtnSkillDongBang->interactable);
  EXPECT_FALSE(prefs().GetFlag(PrefKeys::SkillDongBang));
  EXPECT_FALSE(ui().listSkillTry_Txt[2]->activeSelf());
  EXPECT_TRUE(ui().listSkillVideoAds[2]->activeSelf());

  const zd::Vec3 at = monster->transform().position();
  // Stops 0.2 s short of the limit, where the monster must not have moved at all; the next 0.3 s
  // ends 0.1 s past it.
  Run(ui().timerDongBangMax - 0.2);
  EXPECT_TRUE(ui().IsDongBangAllEnemy);
  EXPECT_EQ(monster->transform().position(), at);
  Run(0.3);
  EXPECT_FALSE(ui().IsDongBangAllEnemy);
  EXPECT_FALSE(FreezeAllEnemies::Active());
  EXPECT_TRUE(ui().BtnSkillDongBang->interactable);
  Run(0.5);
  EXPECT_NE(monster->transform().position(), at);  // walking on
}

TEST_F(SkillButtonsTest, ALaterFreezeWaitsForItsVideo) {
  struct Case {
    bool watched;
    bool frozen;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.watched);
    ReturningPlayer();
    prefs().SetFlag(PrefKeys::SkillDongBang, false);
    Load();
    StartFight();
    InstallAds().watchedToEnd = c.watched;
    // Comparing with the count taken just before the press makes the check independent of earlier
    // videos.
    const size_t shown = VideosShown();
    Click("BtnSkillDongBang");
    EXPECT_EQ(VideosShown(), shown + 1);
    EXPECT_EQ(RequestedVideo(), TYPEREWARDVIDEO::SKILL_DONGBANG);
    EXPECT_FALSE(FreezeAllEnemies::Active());  // not before the reward
    Run(0.1);
    EXPECT_EQ(FreezeAllEnemies::Active(), c.frozen);
    // A video not watched to the end gives no freeze and leaves the button pressable, so the
    // player can try again.
    EXPECT_EQ(ui().BtnSkillDongBang->interactable, !c.frozen);
    EXPECT_FALSE(prefs().GetFlag(PrefKeys::SkillDongBang));
  }
}

TEST_F(SkillButtonsTest, TheFreezeCountdownStopsOnceTheLevelIsWon) {
  LoadFight();
  Click("BtnSkillDongBang");
  Run(1);
  ui().IsWinGame = true;
  Run(ui().timerDongBangMax * 2);
  EXPECT_TRUE(FreezeAllEnemies::Active());
  // One second ran before the win, so the timer must still read about 1.0 after twice the full
  // freeze time; two frames of slack cover the stepping.
  EXPECT_NEAR(FreezeAllEnemies::instance->timerDongBang, 1.0, 2 * kFrame);
}

TEST_F(SkillButtonsTest, RobotAndPlaneArriveAtTheirPointsAndGiveTheirButtonsBackWhenTheyLeave) {
  struct Case {
    const char* button;
    FlagPref freeUse;
    const char* unit;
    const char* templatePath;
    zd::Handle<zd::GameObject> UIController::*start;
    zd::Handle<zd::GameObject> UIController::*effect;
    zd::Handle<zd::Button> UIController::*field;
    double effectLife, unitLife;
  };
  const Case cases[] = {
      {"Skill1Button", PrefKeys::SkillRobot, "Robot", content::kRobotPath,
       &UIController::posStartRobot, &UIController::effXuatHienRobot, &UIController::BtnSkillRobot,
       0.5, 4},
      {"Skill2Button", PrefKeys::SkillMayBay, "MayBay", content::kPlanePath,
       &UIController::PosStartPlane, &UIController::effXuatHienMayBay,
       &UIController::BtnSkillMayBay, 1.0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    LoadFight();
    // Waves still to come: the level goes on whatever the robot and the plane kill.
    session().listEnemys.push_back({false, 0, 100});
    InstallAds();
    Click(c.button);
    EXPECT_EQ(VideosShown(), 0u);
    EXPECT_FALSE(prefs().GetFlag(c.freeUse));
    EXPECT_FALSE((ui().*c.field)->interactable);
    zd::GameObject* unit = SkillUnit(c.unit);
    ASSERT_NE(unit, nullptr);
    const zd::Vec3 at = (ui().*c.start)->transform.position();
    zd::GameObject* effect = (ui().*c.effect).Get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform.position(), at);
    // The unit arrived with its template's own rotation.
    zd::GameObject* model = engine->Instantiate(c.templatePath);
    // A throwaway copy of the template supplies the expected rotation, and is destroyed so that it
    // takes no part in the fight.
    const zd::Quat turned = model->transform.localRotation;
    engine->Destroy(model);
    // The dot product of two unit quaternions is 1 when they are equal.
    EXPECT_NEAR(zd::Dot(unit->transform.rotation(), turned), 1.0f, 1e-4f);

    Run(c.effectLife + 0.05);
    EXPECT_FALSE(ui().*c.effect);
    // For the robot this reaches 0.55 + 3.3 = 3.85 s of its 4, with the button still off; the next
    // 0.3 s ends at 4.15 s, with it back. The plane is checked at 4.85 s and 5.15 s.
    Run(c.unitLife - c.effectLife - 0.2);
    EXPECT_FALSE((ui().*c.field)->interactable);
    Run(0.3);
    EXPECT_TRUE((ui().*c.field)->interactable);
    // The next use is a video.
    Click(c.button);
    EXPECT_EQ(VideosShown(), 1u);
  }
}

TEST_F(SkillButtonsTest, OnceTheResultIsDecidedAPressSpendsNothing) {
  LoadFight();
  InstallAds();
  // With the plane's free use gone, the presses cover both routes: a video for the plane, a free
  // use for the other two.
  prefs().SetFlag(PrefKeys::SkillMayBay, false);
  session().showLevelResult(false);
  ASSERT_TRUE(ui().isEndGame);
  ASSERT_EQ(Play("click Skill1Button\nclick Skill2Button\nclick BtnSkillDongBang\n"), "");
  EXPECT_TRUE(prefs().GetFlag(PrefKeys::SkillRobot));
  EXPECT_TRUE(prefs().GetFlag(PrefKeys::SkillDongBang));
  EXPECT_EQ(VideosShown(), 0u);
  EXPECT_EQ(SkillUnit("Robot"), nullptr);
  EXPECT_FALSE(FreezeAllEnemies::Active());
}

TEST_F(SkillButtonsTest, ASkillThatCannotArriveKeepsItsFreeUse) {
  LoadFight();
  engine->Destroy(ui().posStartRobot.Get());
  engine->Frame(kFrame);
  // The capture has to exist before the press to catch the message logged by it.
  zd::LogCapture log;
  Click("Skill1Button");
  EXPECT_TRUE(prefs().GetFlag(PrefKeys::SkillRobot));
  EXPECT_TRUE(ui().BtnSkillRobot->interactable);
  EXPECT_TRUE(log.Contains("no start point"));
}

TEST_F(SkillButtonsTest, TheAutoFireSwitchFlipsAndTwoPressesComeBack) {
  for (const bool startOn : {false, true}) {
    SCOPED_TRACE(startOn);
    ReturningPlayer();
    prefs().SetFlag(PrefKeys::IsAutoSungMay, startOn);
    Load();
    // The stored state is applied at the start of the scene.
    EXPECT_EQ(session().isAutoSungMay, startOn);
    // Kept to compare after two presses. Starting off, the colour goes from entry 0 to entry 1 and
    // back to 0; starting on, it goes 1, 0, 1.
    const zd::Color look = ui().Auto_bg->color;
    EXPECT_EQ(look, ui().listImgSelectedAuto[startOn ? 1 : 0].color);
    StartFight();
    ASSERT_TRUE(ui().Auto_Btn->activeSelf());
    Click("Auto_Btn");
    EXPECT_EQ(session().isAutoSungMay, !startOn);
    EXPECT_EQ(prefs().GetFlag(PrefKeys::IsAutoSungMay), !startOn);
    EXPECT_EQ(ui().Auto_bg->color, ui().listImgSelectedAuto[startOn ? 0 : 1].color);
    Click("Auto_Btn");
    EXPECT_EQ(session().isAutoSungMay, startOn);
    EXPECT_EQ(prefs().GetFlag(PrefKeys::IsAutoSungMay), startOn);
    EXPECT_EQ(ui().Auto_bg->color, look);
  }
}

}  // namespace
}  // namespace game
