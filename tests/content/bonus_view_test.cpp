// The bonus level on screen: from the link to the result panel the linked hero, the boss
// and the boss's health bar stay in the view of the bonus scene's camera, which never moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board_fixture.h"
#include "combat/idle_hunt_monster_controller.h"
#include "persistence/pref_keys.h"
#include "platform/ui/ui_image.h"
#include "session/bonus_level_setup.h"
#include "session/cell_area_table.h"

namespace game {
namespace {

class BonusViewTest : public testing::BoardTest {
 protected:
  // The whole of a world point's projection lies on the screen, in front of the camera.
  bool InView(zd::Vec3 world) const {
    const zd::Vec3 v = Cam().WorldToViewportPoint(world);
    return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
  }
  // A stroke over the heroes of these cells, resting a moment on each.
  void LinkCells(const std::vector<int32_t>& cells) {
    std::vector<zd::Vec2> points;
    for (int32_t cell : cells) {
      idleHuntHeroController* hero = HeroIn(*CellAreaTable::AreaOfCell(cell));
      ASSERT_NE(hero, nullptr) << "cell " << cell;
      points.push_back(BodyPoint(*hero));
      points.push_back(BodyPoint(*hero));
    }
    Stroke(points, 4, 4);
  }
};

TEST_F(BonusViewTest, TheLinkedHeroTheBossAndItsBarStayInViewUntilTheResult) {
  struct Case {
    int32_t level;
    int32_t bonusRow;  // 1-based layout
  };
  const Case cases[] = {{4, 1}, {8, 4}, {12, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " layout " + std::to_string(c.bonusRow));
    NewEngine();
    Register();
    prefs().SetInt(PrefKeys::lvBonus, c.bonusRow - 1);
    prefs().SetFlag(PrefKeys::TutorialBonusLv, true);
    gameSaveData::gameSaveStatus r;
    r.gameLevel = c.level;
    r.unlockedAreaNum = 15;
    WriteRecord(r);
    Load(content::kBonusScene);
    Run(0.5);
    const zd::Vec3 camAt = Cam().transform().position();
    const std::vector<int32_t> cells =
        BonusLevelSetup::Layouts()[static_cast<size_t>(c.bonusRow - 1)].Cells();
    for (int32_t cell : cells) {
      SCOPED_TRACE("cell " + std::to_string(cell));
      ASSERT_TRUE(InView(HeroIn(*CellAreaTable::AreaOfCell(cell))->transform().position()));
    }
    LinkCells(cells);
    ASSERT_EQ(session().currHeroList.size(), 1u);
    zd::Handle<idleHuntHeroController> hero = session().currHeroList[0];
    zd::Handle<idleHuntMonsterController> boss;
    int looks = 0, bossLooks = 0;
    for (int frame = 0; frame < 150 * 60 && !ui().resultMenu->activeSelf(); ++frame) {
      engine->Frame(kFrame);
      if (!boss && !session().currMonsterList.empty()) boss = session().currMonsterList[0];
      if (frame % 15 != 0) continue;
      ++looks;
      if (hero && hero->gameObject().activeInHierarchy()) {
        const zd::Transform& t = hero->transform();
        EXPECT_TRUE(InView(t.position())) << "hero at " << frame / 60.0 << " s";
        EXPECT_TRUE(InView(t.position() + zd::Vec3{0, 1.4f * t.lossyScale().y, 0}))
            << "hero's head at " << frame / 60.0 << " s";
      }
      if (!boss || !boss->gameObject().activeInHierarchy()) continue;
      ++bossLooks;
      EXPECT_TRUE(InView(boss->transform().position())) << "boss at " << frame / 60.0 << " s";
      const zd::Transform* bar = boss->currentHP ? boss->currentHP->transform().parent() : nullptr;
      if (bar && bar->gameObject().activeInHierarchy()) {
        EXPECT_TRUE(InView(bar->position())) << "bar at " << frame / 60.0 << " s";
      }
    }
    EXPECT_TRUE(ui().resultMenu->activeSelf()) << "no result within the time";
    EXPECT_GT(bossLooks, 10);
    EXPECT_GT(looks, bossLooks);
    EXPECT_EQ(Cam().transform().position(), camAt);  // the bonus camera does not move
  }
}

}  // namespace
}  // namespace game
