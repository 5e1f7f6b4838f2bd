// The board cells' own state: the resting hero in its cell's contact list, the looks, a
// bought area joining the board, and the cells standing still during a fight.
#include <gtest/gtest.h>

#include "board/board_fixture.h"
#include "content/board_content.h"

namespace game {
namespace {

using testing::BoardTest;

class CellTest : public BoardTest {};

TEST_F(CellTest, ARestingHeroIsItsCellsOnlyContactAndTheLooksShowOnTheGroundTile) {
  Arrange({{0, 0, 1}, {7, 1, 2}});
  for (int n : {0, 7}) {
    SCOPED_TRACE(n);
    ASSERT_EQ(Cell(n).listPlayerGrid.size(), 1u);
    EXPECT_EQ(Cell(n).listPlayerGrid[0].Get(), &HeroIn(n)->gameObject());
    EXPECT_FALSE(HeroIn(n)->isMovedPlayer);
    EXPECT_FALSE(HeroIn(n)->isTriggerGrid);
  }
  EXPECT_TRUE(Cell(3).listPlayerGrid.empty());
  const zd::Color normal = TileColor(3);
  ASSERT_EQ(Cell(3).listGroundMaterial.size(), 3u);
  EXPECT_EQ(Cell(3).listGroundMaterial[0], normal);
  Cell(3).SelectedItem();
  EXPECT_EQ(TileColor(3), content::kCellSelected);
  Cell(3).MergeItem();
  EXPECT_EQ(TileColor(3), content::kCellMerge);
  Cell(3).UnSelectItem();
  EXPECT_EQ(TileColor(3), normal);
}

TEST_F(CellTest, ABoughtAreaTakesDropsFromThenOn) {
  Arrange({{0, 0, 1}}, 5);
  DragHeroTo(0, 5);
  EXPECT_EQ(SceneBoard(), "0:0:1");
  session().buyMoreArea();
  DragHeroTo(0, 5);
  EXPECT_EQ(SceneBoard(), "5:0:1");
  EXPECT_EQ(SavedBoard(), "5:0:1");
}

TEST_F(CellTest, DuringAFightTheCellsListsAndLooksStayAsTheyAre) {
  Arrange({{0, 2, 1}, {7, 2, 1}});
  session().startCurrGame();
  Run(session().fightCameraMoveTime + 0.1);
  // A hero pushed over another cell, as no drag can during a fight.
  idleHuntHeroController* hero = HeroIn(0);
  hero->transform().SetPosition(Area(3)->transform.position() + zd::Vec3{0, 0.1f, 0});
  hero->isSelected = true;
  hero->isMovedPlayer = true;
  Run(0.2);
  EXPECT_TRUE(Cell(3).listPlayerGrid.empty());
  EXPECT_EQ(Cell(3).look(), ItemGridControl::kNormal);
  hero->transform().SetPosition(Area(7)->transform.position() + zd::Vec3{0.3f, 0.1f, 0});
  Run(0.2);
  EXPECT_EQ(Cell(7).listPlayerGrid.size(), 1u);
  EXPECT_NE(Cell(7).look(), ItemGridControl::kMerge);
  EXPECT_FALSE(DragPlayer::instance->playerDel);
}

}  // namespace
}  // namespace game
