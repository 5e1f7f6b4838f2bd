// The bonus level's one-stroke merge, drawn with one finger through the real camera: the
// heroes passed over are linked and the line runs through them; on release they become one
// near hero of their number's level (at most 10) in the middle one's area, once per scene.
#include <gtest/gtest.h>

#include "board/board_fixture.h"
#include "board/link_player_control.h"
#include "platform/ui/poly_line.h"
#include "session/cell_area_table.h"

namespace game {
namespace {

using testing::BoardTest;

// The stroke's way over the board, by cell: the front row left to right, the middle row
// right to left, then into the back row.
constexpr int32_t kWay[] = {0, 1, 2, 3, 4, 9, 8, 7, 6, 5, 10, 11};

class LinkTest : public BoardTest {
 protected:
  // The bonus scene with its first layout (level-1 near heroes in cells 0..4) and level-1
  // near heroes added in cells 5..11.
  void ArrangeBonus() {
    Arrange({}, 15, content::kBonusScene);
    for (int32_t cell = 5; cell <= 11; ++cell)
      session().AddNewHeroByTypeWithLevelCell(0, 1, cell, false);
    Run(0.5);
  }
  static int AreaOf(int32_t cell) { return *CellAreaTable::AreaOfCell(cell); }
  LinkPlayerControl& Link() const { return *engine->scene.FindObjectOfType<LinkPlayerControl>(); }
  zd::PolyLine& Line() const { return *Link().lineRenderer; }
  // A stroke over the heroes of these cells, in order, resting a moment on each (the
  // frame the finger comes down links nothing).
  void StrokeOver(const std::vector<int32_t>& cells, const std::function<void()>& whileHeld = {}) {
    std::vector<zd::Vec2> points;
    for (int32_t cell : cells) {
      idleHuntHeroController* hero = HeroIn(AreaOf(cell));
      ASSERT_NE(hero, nullptr) << "cell " << cell;
      points.push_back(BodyPoint(*hero));
      points.push_back(BodyPoint(*hero));
    }
    Stroke(points, 4, 4, whileHeld);
  }
  int HeroCount() const {
    int n = 0;
    for (int a = 0; a < 15; ++a) n += static_cast<int>(HeroesIn(a).size());
    return n;
  }
};

class LinkCountTest : public LinkTest, public ::testing::WithParamInterface<int> {};

TEST_P(LinkCountTest, LinkedHeroesBecomeOneNearHeroOfTheirNumbersLevel) {
  const int n = GetParam();
  ArrangeBonus();
  ASSERT_EQ(HeroCount(), 12);
  ASSERT_TRUE(session().Tutorial_BonusLv->activeSelf());
  const std::vector<int32_t> cells(kWay, kWay + n);
  int lineCount = -1;
  zd::Vec3 lineEnd;
  StrokeOver(cells, [&] {
    lineCount = Line().positionCount();
    if (lineCount > 0) lineEnd = Line().GetPosition(lineCount - 1);
  });
  EXPECT_EQ(Line().positionCount(), 0);
  const int level = std::min(n, 10);
  const int middle = AreaOf(cells[static_cast<size_t>(n / 2)]);
  const zd::Vec3 lastHero = Area(AreaOf(cells.back()))->transform.position();

  EXPECT_EQ(lineCount, n);
  EXPECT_NEAR(lineEnd.x, lastHero.x, 1e-3);
  EXPECT_NEAR(lineEnd.y, LinkPlayerControl::kLineHeight, 1e-3);
  EXPECT_NEAR(lineEnd.z, lastHero.z, 1e-3);
  EXPECT_TRUE(Link().isLinkPlayer);
  EXPECT_EQ(HeroCount(), 12 - n + 1);
  idleHuntHeroController* made = HeroIn(middle);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->typePlayer, TYPE_PLAYER::NEAR);
  EXPECT_EQ(made->heroLevel, level);
  EXPECT_EQ(made->gameObject().name, idleHeroGameManager::HeroName(0, level));
  EXPECT_FLOAT_EQ(made->transform().localScale.x,
                  session().ListScale_PlayerNear[static_cast<size_t>(level - 1)]);
  for (int32_t cell : cells) {
    if (AreaOf(cell) == middle) continue;
    EXPECT_TRUE(HeroesIn(AreaOf(cell)).empty()) << "cell " << cell;
  }
  EXPECT_EQ(session().currHeroList.size(), static_cast<size_t>(12 - n + 1));
  EXPECT_FALSE(session().Tutorial_BonusLv->activeSelf());
  EXPECT_TRUE(prefs().GetFlag(PrefKeys::TutorialBonusLv));
  // The bonus level keeps no board in the record.
  EXPECT_TRUE(record().heroAreaList.empty());

  // The fight starts a second after the release.
  Run(0.8);
  EXPECT_FALSE(session().isGameStarted);
  Run(0.3);
  EXPECT_TRUE(session().isGameStarted);
}

INSTANTIATE_TEST_SUITE_P(Board, LinkCountTest, ::testing::Values(2, 5, 10, 12),
                         [](const auto& i) { return "Heroes" + std::to_string(i.param); });

TEST_F(LinkTest, AStrokeOverOneHeroOrNoneChangesNothingAndLinkingCanBeTriedAgain) {
  ArrangeBonus();
  const std::string before = SceneBoard();
  StrokeOver({0});
  Stroke({ScreenOf(Area(AreaOf(12))->transform.position()),
          ScreenOf(Area(AreaOf(14))->transform.position())},
         8, 2);
  Run(1.5);
  EXPECT_EQ(SceneBoard(), before);
  EXPECT_FALSE(Link().isLinkPlayer);
  EXPECT_FALSE(session().isGameStarted);
  EXPECT_TRUE(Link().drawPoints.empty());

  StrokeOver({0, 1});
  EXPECT_TRUE(Link().isLinkPlayer);
  EXPECT_EQ(HeroIn(AreaOf(1))->heroLevel, 2);
}

TEST_F(LinkTest, AHeroPassedTwiceIsLinkedOnceAndALinkWorksOncePerScene) {
  ArrangeBonus();
  StrokeOver({0, 1, 0});
  EXPECT_EQ(HeroCount(), 11);
  ASSERT_NE(HeroIn(AreaOf(1)), nullptr);
  EXPECT_EQ(HeroIn(AreaOf(1))->heroLevel, 2);
  EXPECT_TRUE(HeroesIn(AreaOf(0)).empty());

  const std::string after = SceneBoard();
  StrokeOver({2, 3, 4});
  Run(0.5);
  EXPECT_EQ(SceneBoard(), after);
}

TEST_F(LinkTest, TheBonusBoardIsNotDragged) {
  ArrangeBonus();
  idleHuntHeroController* hero = HeroIn(AreaOf(0));
  Stroke({BodyPoint(*hero), BodyPoint(*hero) + zd::Vec2{0, 400}}, 8, 2, [&] {
    EXPECT_FALSE(hero->isSelected);
    EXPECT_FALSE(DragPlayer::instance->isMouseDragging);
  });
  EXPECT_EQ(hero->transform().localPosition, zd::Vec3::Zero());
}

}  // namespace
}  // namespace game
