// The display's layout on the screens it must hold on: phones from 9:16 to 9:21 and a
// desktop window (the default portrait one and a landscape one). Key widgets stay on the
// screen, do not run into each other, and leave the board free; the auto-fire switch stays
// pressable over the shooting lesson.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "ui/ui_fixture.h"

namespace game {
namespace {

struct Shape {
  const char* name;
  int width, height;
};
const Shape kShapes[] = {
    {"9:16 phone", 1080, 1920},   {"9:21 phone", 1080, 2520},      {"9:19.5 phone", 1170, 2532},
    {"desktop window", 540, 960}, {"landscape window", 1280, 720},
};

class LayoutTest : public testing::UiTest {
 protected:
  zd::Rect RectOf(const std::string& path) const {
    zd::GameObject* g = engine->scene.FindPath(path);
    EXPECT_NE(g, nullptr) << path;
    if (!g) return {};
    EXPECT_TRUE(g->activeInHierarchy()) << path;
    return zd::RectTransform::Of(*g).ScreenRect();
  }
  // Every rect is inside the screen and no two of them overlap.
  void ExpectApartOnScreen(const std::vector<std::string>& paths) const {
    const float w = static_cast<float>(engine->screen.width);
    const float h = static_cast<float>(engine->screen.height);
    std::vector<zd::Rect> rects;
    for (const std::string& p : paths) {
      const zd::Rect r = RectOf(p);
      EXPECT_GT(r.width, 0) << p;
      EXPECT_TRUE(r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= w + 0.5f &&
                  r.yMax() <= h + 0.5f)
          << p << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
      rects.push_back(r);
    }
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j)
        EXPECT_FALSE(Overlap(rects[i], rects[j])) << paths[i] << " runs into " << paths[j];
  }
  static bool Overlap(const zd::Rect& a, const zd::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
  }
  // The board area's square as the camera shows it.
  zd::Rect AreaOnScreen(int area) const {
    const zd::Camera* cam = zd::Camera::main();
    const zd::Vec3 c = Area(area)->transform.position();
    zd::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (float dx : {-1.0f, 1.0f})
      for (float dz : {-1.0f, 1.0f}) {
        const zd::Vec3 s = cam->WorldToScreenPoint(c + zd::Vec3{dx, 0, dz});
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
      }
    return zd::Rect::MinMax(lo, hi);
  }
  void LoadOn(const Shape& s) {
    ReturningPlayer();
    engine->screen.width = s.width;
    engine->screen.height = s.height;
    Load();
    engine->Frame(kFrame);
  }
};

const std::vector<std::string> kMenu = {
    "canvasGrp/mainMunGrp/Setting_Btn",
    "canvasGrp/mainMunGrp/StageCounter",
    "canvasGrp/coinTxtGrp",
    "canvasGrp/mainMunGrp/levelProcess",
    "canvasGrp/mainMunGrp/Spin_Btn",
    "canvasGrp/mainMunGrp/Daily_Btn",
    "canvasGrp/mainMunGrp/Upgrade_Btn",
    "canvasGrp/mainMunGrp/MyCard_Btn",
    "canvasGrp/mainMunGrp/getHero0_Btn",
    "canvasGrp/mainMunGrp/getHero1_Btn",
    "canvasGrp/mainMunGrp/getHero2_Btn",
    "canvasGrp/mainMunGrp/Battle_Btn",
};

TEST_F(LayoutTest, TheMainMenuHoldsOnEveryShapeAndLeavesTheBoardFree) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    LoadOn(s);
    ExpectApartOnScreen(kMenu);
    const float w = static_cast<float>(s.width);
    for (int area = 0; area < 15; ++area) {
      const zd::Rect cell = AreaOnScreen(area);
      // Every area is in view (the outer squares of the back rows touch the edges), none
      // of it under a menu widget.
      const zd::Vec2 c = cell.center();
      EXPECT_TRUE(c.x > 0 && c.x < w && cell.yMin() >= 0 &&
                  cell.yMax() <= static_cast<float>(s.height))
          << "area " << area;
      for (const std::string& p : kMenu) EXPECT_FALSE(Overlap(cell, RectOf(p))) << area << " " << p;
    }
  }
}

// A tall phone spends its extra height on the field at the top: the board keeps the same
// place above the buy row (in canvas units) as on a 9:16 phone, and the wall stays as
// close above the board, so no empty band opens between them.
TEST_F(LayoutTest, ATallPhoneKeepsTheBoardAboveTheBuyRowAndTheWallCloseAboveIt) {
  struct Gaps {
    float buyToBoard, boardToWall;
  };
  auto measure = [&](const Shape& s) {
    LoadOn(s);
    float bottom = 1e9f, top = -1e9f;
    for (int area = 0; area < 15; ++area) {
      bottom = std::min(bottom, AreaOnScreen(area).yMin());
      top = std::max(top, AreaOnScreen(area).yMax());
    }
    const float scale = static_cast<float>(s.width) / 1080;  // phones follow the width
    const float buy = RectOf("canvasGrp/mainMunGrp/getHero0_Btn").yMax();
    const zd::Vec3 wall = zd::Camera::main()->WorldToScreenPoint(
        engine->scene.Find("wallBrick")->transform.position());
    return Gaps{(bottom - buy) / scale, (wall.y - top) / scale};
  };
  const Gaps reference = measure(kShapes[0]);
  for (const Shape& s : {kShapes[1], kShapes[2]}) {
    SCOPED_TRACE(s.name);
    const Gaps g = measure(s);
    EXPECT_NEAR(g.buyToBoard, reference.buyToBoard, 12);
    EXPECT_NEAR(g.boardToWall, reference.boardToWall, 12);
  }
}

TEST_F(LayoutTest, TheLevelStripHoldsTenDotsBetweenTheTwoMapPictures) {
  LoadOn(kShapes[1]);
  std::vector<std::string> strip = {"canvasGrp/mainMunGrp/levelProcess/CurrentMapImg",
                                    "canvasGrp/mainMunGrp/levelProcess/NextMapImg"};
  for (int i = 0; i < 10; ++i)
    strip.push_back("canvasGrp/mainMunGrp/levelProcess/listItemLvImg" + std::to_string(i));
  ExpectApartOnScreen(strip);
  const zd::Rect current = RectOf(strip[0]), next = RectOf(strip[1]);
  for (size_t i = 2; i < strip.size(); ++i) {
    const zd::Rect dot = RectOf(strip[i]);
    EXPECT_GT(dot.xMin(), current.xMax());
    EXPECT_LT(dot.xMax(), next.xMin());
  }
}

TEST_F(LayoutTest, TheLessonsSitWhereTheyPoint) {
  for (const Shape& s : {kShapes[0], kShapes[1]}) {
    SCOPED_TRACE(s.name);
    Register();
    prefs().SetInt(PrefKeys::Tutorial1, 0);  // a new player
    engine->screen.width = s.width;
    engine->screen.height = s.height;
    Load();
    // The lesson's button stands exactly over the near-hero button it replaces.
    const std::string menu = "canvasGrp/mainMunGrp/";
    zd::GameObject* near = UiChild(ui().mainMunGrp, "getHero0_Btn");
    EXPECT_EQ(zd::RectTransform::Of(*near).ScreenRect(), RectOf(menu + "Tutorial1_BtnPlayerNear"));
    Click("Tutorial1_BtnPlayerNear");
    ExpectApartOnScreen({menu + "Tutorial2_MergePlayer", menu + "getHero0_Btn",
                         menu + "getHero1_Btn", menu + "getHero2_Btn", menu + "Battle_Btn"});
    for (int area = 0; area < 15; ++area)
      EXPECT_FALSE(Overlap(AreaOnScreen(area), RectOf(menu + "Tutorial2_MergePlayer"))) << area;
  }
}

TEST_F(LayoutTest, TheFightDisplayHoldsAndTheSwitchStaysPressableOverTheShootingLesson) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.name);
    ReturningPlayer();
    prefs().SetFlag(PrefKeys::Tutorial2, false);
    engine->screen.width = s.width;
    engine->screen.height = s.height;
    Load();
    StartFight();
    const std::string fight = "canvasGrp/gamestateGrp/";
    ExpectApartOnScreen({fight + "fightStateGrp", "canvasGrp/coinTxtGrp", fight + "progressGrp",
                         fight + "powerGrp", fight + "Skill1Button", fight + "Skill2Button",
                         fight + "BtnSkillDongBang", "canvasGrp/Auto_Btn",
                         "canvasGrp/TutorialShoot_Panel/box"});
    ExpectApartOnScreen({"canvasGrp/Auto_Btn", fight + "Skill1Button", fight + "Skill2Button",
                         fight + "BtnSkillDongBang"});
    for (const char* page : {"TutorialShoot_Panel", "TutorialAutoGun_Panel"}) {
      SCOPED_TRACE(page);
      const zd::Rect autoRect = RectOf("canvasGrp/Auto_Btn");
      const zd::Rect box = RectOf(std::string("canvasGrp/") + page + "/box");
      EXPECT_FALSE(Overlap(autoRect, box));
      zd::GameObject* hit = zd::UiInput::WidgetAt(engine->scene, autoRect.center());
      EXPECT_EQ(zd::UiInput::HandlerOf(hit), ui().Auto_Btn->GetComponent<zd::Button>());
      if (std::string(page) == "TutorialShoot_Panel") Click("Next_Btn");
    }
    engine->time.timeScale = 1;
  }
}

TEST_F(LayoutTest, TheBoxesFitOnTheNarrowestScreen) {
  LoadOn(kShapes[1]);
  ui().openSettingMenu();
  ExpectApartOnScreen({"canvasGrp/settingMenuObj/box"});
  ExpectApartOnScreen(
      {"canvasGrp/settingMenuObj/box/musicOptionBtn", "canvasGrp/settingMenuObj/box/soundOptionBtn",
       "canvasGrp/settingMenuObj/box/vibrateOptionBtn", "canvasGrp/settingMenuObj/box/Close_Btn"});
  ui().ShowAlert("You need to unlock the new area");
  ExpectApartOnScreen({"canvasGrp/AlertPanel/box"});
}

}  // namespace
}  // namespace game
