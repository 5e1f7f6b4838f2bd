// The state lines a driver outside the program plays the window by: on the real game's
// screens they must name what shows and put each control where a click reaches it.
#include "backends/gl/screen_report.h"

#include <gtest/gtest.h>

#include <string>

#include "content/content.h"
#include "platform/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "session/game_scene_fixture.h"

namespace game::testing {
namespace {

class ScreenReportTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    engine->screen.width = 540;
    engine->screen.height = 960;
    Register();
    ASSERT_TRUE(engine->LoadSceneNow(content::StartScene()));
  }
  // Where the report should put a widget: its centre with the origin at the top left.
  nlohmann::ordered_json WindowPointOf(const std::string& path, float scale = 1) {
    zd::GameObject* g = engine->scene.Find(path);
    EXPECT_TRUE(g) << path;
    const zd::Vec2 c = g->GetComponent<zd::RectTransform>()->ScreenCenter().value_or(zd::Vec2{});
    return nlohmann::ordered_json::array(
        {std::lround(c.x * scale), std::lround((960 - c.y) * scale)});
  }
};

TEST_F(ScreenReportTest, ANewGamesMenuShowsTheLessonTheBoardAndTheBattleButton) {
  Run(7);  // past the splash
  const auto j = zd::ScreenReport::Describe(*engine, {});
  EXPECT_EQ(j["screen"], "menu");
  EXPECT_EQ(j["wave"], 1);
  EXPECT_EQ(j["coins"], 150);
  ASSERT_TRUE(j.contains("lessonBuy"));
  EXPECT_EQ(j["lessonBuy"]["usable"], true);
  EXPECT_EQ(j["lessonBuy"]["at"], WindowPointOf("Tutorial1_BtnPlayerNear"));
  EXPECT_EQ(j["battle"]["at"], WindowPointOf("Battle_Btn"));
  ASSERT_EQ(j["heroes"].size(), 1u);
  EXPECT_EQ(j["heroes"][0]["name"], "PlayerNear1");
  EXPECT_EQ(j["heroes"][0]["area"], 0);
  EXPECT_EQ(j["freeAreas"], 14);
  // The hero is a scene object: its point is its position through the main camera.
  zd::GameObject* hero =
      engine->scene.Find("SceneGrp/BaseZandroveGrp/mergeArea/area0/heroGrp/PlayerNear1");
  ASSERT_TRUE(hero);
  const zd::Vec3 s = zd::Camera::main()->WorldToScreenPoint(hero->transform.position());
  EXPECT_EQ(j["heroes"][0]["at"][0], std::lround(s.x));
  EXPECT_EQ(j["heroes"][0]["at"][1], std::lround(960 - s.y));
  EXPECT_FALSE(j.contains("panel"));

  // A window scaled to half the pixels halves every point.
  const auto half = zd::ScreenReport::Describe(*engine, {0.5f, 0.5f});
  EXPECT_EQ(half["battle"]["at"], WindowPointOf("Battle_Btn", 0.5f));
}

TEST_F(ScreenReportTest, TheTopmostPanelListsOnlyTheButtonsATouchWouldTake) {
  Run(7);
  zd::GameObject* panel = engine->scene.Find("canvasGrp/UnlockedPlayerPanel");
  ASSERT_TRUE(panel);
  panel->SetActive(true);
  auto j = zd::ScreenReport::Describe(*engine, {});
  ASSERT_TRUE(j.contains("panel"));
  EXPECT_EQ(j["panel"]["name"], "UnlockedPlayerPanel");
  ASSERT_EQ(j["panel"]["buttons"].size(), 1u);
  EXPECT_EQ(j["panel"]["buttons"][0]["label"], "OK");
  EXPECT_EQ(j["panel"]["buttons"][0]["video"], false);
  EXPECT_EQ(j["panel"]["buttons"][0]["at"],
            WindowPointOf("canvasGrp/UnlockedPlayerPanel/box/OK_Btn"));
  // An alert above it is the one a player faces first.
  zd::GameObject* alert = engine->scene.Find("canvasGrp/AlertPanel");
  ASSERT_TRUE(alert);
  alert->SetActive(true);
  EXPECT_EQ(zd::ScreenReport::Describe(*engine, {})["panel"]["name"], "AlertPanel");
  alert->SetActive(false);
  // A button that does not take touches is left out.
  engine->scene.Find("canvasGrp/UnlockedPlayerPanel/box/OK_Btn")
      ->GetComponent<zd::Button>()
      ->interactable = false;
  EXPECT_TRUE(zd::ScreenReport::Describe(*engine, {})["panel"]["buttons"].empty());
}

TEST_F(ScreenReportTest, ALineComesWhenTheScreenChangesAndAsAHeartbeat) {
  zd::ScreenReport report;
  Run(7);
  const std::string first = report.Line(*engine, {}, 10);
  ASSERT_EQ(first.rfind("state: {\"frame\":", 0), 0u) << first;
  EXPECT_FALSE(nlohmann::json::parse(first.substr(7), nullptr, false).is_discarded());
  EXPECT_EQ(report.Line(*engine, {}, 10), "") << "nothing changed";
  for (int i = 0; i < 10; ++i) engine->Frame(1.0 / 60);
  EXPECT_NE(report.Line(*engine, {}, 10), "") << "the heartbeat";
  engine->Frame(1.0 / 60);
  EXPECT_EQ(report.Line(*engine, {}, 10), "");
  engine->scene.Find("canvasGrp/UnlockedPlayerPanel")->SetActive(true);
  EXPECT_NE(report.Line(*engine, {}, 10).find("UnlockedPlayerPanel"), std::string::npos);
}

}  // namespace
}  // namespace game::testing
