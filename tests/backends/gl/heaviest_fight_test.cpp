// The heaviest fights (level 39 with fifteen heroes, auto fire and every skill running, as
// the fight benchmark plays them), played headless and gathered for drawing at phone
// sizes: the busiest frame's vertices stay within what a phone's GPU, or a software
// renderer, carries at an even frame rate. A render figure, not a timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <iterator>

#include "backends/gl/frame_builder.h"
#include "support/fight_board.h"

namespace zd {
namespace {

struct FightCase {
  const char* name;
  support::Board board;
};

void PrintTo(const FightCase& c, std::ostream* os) { *os << c.name; }

class HeaviestFight : public ::testing::TestWithParam<FightCase> {};

TEST_P(HeaviestFight, BusiestFrameStaysWithinTheVertexBudgetAtPhoneSizes) {
  constexpr int kBudget = 70000;
  struct Screen {
    int width, height;
  };
  // The same 9:16 picture as played, with more pixels.
  constexpr Screen kScreens[] = {{540, 960}, {1080, 1920}};
  support::FightBoard board(GetParam().board);
  ASSERT_TRUE(board.Load());
  Engine& engine = board.engine();
  const Screen played{engine.screen.width, engine.screen.height};
  FrameBuilder frame;
  ASSERT_TRUE(frame.LoadFonts());
  int busiest[std::size(kScreens)] = {};
  size_t mostParts = 0, mostMonsters = 0;
  // From the menu with every hero on the board, through the battle press and the camera's
  // move to the road, to the end of the fight: ten looks a second.
  for (int f = 0; f < 90 * 60 && !board.fight().decided(); ++f) {
    board.Frame();
    if (board.fight().started()) board.KeepSkillsRunning();
    if (f % 6 != 0) continue;
    mostMonsters = std::max(mostMonsters, board.MonstersAlive());
    for (size_t s = 0; s < std::size(kScreens); ++s) {
      engine.screen.width = kScreens[s].width;
      engine.screen.height = kScreens[s].height;
      frame.Build(engine);
      busiest[s] = std::max(busiest[s], frame.PlannedVertices());
      mostParts = std::max(mostParts, frame.list().opaqueCount());
    }
    engine.screen.width = played.width;
    engine.screen.height = played.height;
  }
  // A fight that shows little would pass anything.
  EXPECT_TRUE(board.fight().decided());
  EXPECT_GT(mostParts, 600u);
  EXPECT_GE(mostMonsters, 4u);
  for (size_t s = 0; s < std::size(kScreens); ++s) {
    std::cout << GetParam().name << " at " << kScreens[s].width << "x" << kScreens[s].height
              << ": busiest frame " << busiest[s] << " vertices, " << mostMonsters
              << " monsters at most\n";
    EXPECT_LE(busiest[s], kBudget) << kScreens[s].width << "x" << kScreens[s].height;
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, HeaviestFight,
                         ::testing::Values(FightCase{"LevelTenHeroes", support::kHeaviest},
                                           // Weaker heroes hold more monsters on the road at once.
                                           FightCase{"LevelSixHeroes", {39, 6, 15}}),
                         [](const ::testing::TestParamInfo<FightCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
}  // namespace zd
