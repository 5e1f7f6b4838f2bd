// The script runner's drag-object on heroes, through RunHeadless: a drag from one area's
// hero to another area moves or merges the hero as a finger would, and the run's quit
// saves the board.
#include <gtest/gtest.h>

#include <sstream>

#include "app/runtime/headless_loop.h"
#include "app/runtime/script.h"
#include "board/board_fixture.h"

namespace game {
namespace {

using testing::BoardTest;
using Entry = gameSaveData::heroAreaAttribute;

std::string AreaPath(int n) {
  return "SceneGrp/BaseZandroveGrp/mergeArea/area" + std::to_string(n);
}
std::string HeroPath(int n, const std::string& name) { return AreaPath(n) + "/heroGrp/" + name; }

struct ScriptCase {
  const char* name;
  std::vector<Entry> board;
  std::string script;
  std::string after;
};
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class DragScriptTest : public BoardTest, public ::testing::WithParamInterface<ScriptCase> {
 protected:
  // Runs the script headless to its end; the run leaves through the application's quit.
  int Play(const std::string& text, std::string& errors) {
    zd::ScriptError error;
    auto script = zd::ParseScript(text, "board.txt", error);
    EXPECT_TRUE(script.has_value()) << error.Message();
    std::ostringstream out, err;
    zd::HeadlessResult r = zd::RunHeadless(*engine, zd::AppOptions{}, std::move(script), out, err);
    errors = err.str();
    return r.exitCode;
  }
};

TEST_P(DragScriptTest, DragObjectMovesOrMergesHeroesAsAFingerWould) {
  const ScriptCase& c = GetParam();
  Arrange(c.board);
  std::string errors;
  ASSERT_EQ(Play(c.script, errors), 0) << errors;
  EXPECT_EQ(SceneBoard(), c.after);
  EXPECT_EQ(RecordBoard(), c.after);
  // The quit path saved the record.
  auto saved = SavedRecord();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(Text(saved->heroAreaList), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Board, DragScriptTest,
    ::testing::Values(
        ScriptCase{"MoveAlongARow",
                   {{0, 0, 1}},
                   "drag-object " + HeroPath(0, "PlayerNear1") + " " + AreaPath(4) + " 0.4\n",
                   "4:0:1"},
        ScriptCase{
            "MoveToTheBackRow",
            {{0, 0, 1}, {12, 1, 2}},
            "drag-object " + HeroPath(0, "PlayerNear1") + " " + AreaPath(13) + " 0.5\nwait 1\n",
            "12:1:2 13:0:1"},
        ScriptCase{"MergeAcrossTheBoard",
                   {{3, 2, 4}, {14, 2, 4}},
                   "drag-object " + HeroPath(3, "PlayerPhep4") + " " + HeroPath(14, "PlayerPhep4") +
                       " 0.5\nwait 1\n",
                   "14:2:5"},
        ScriptCase{"TwoDragsInARow",
                   {{0, 0, 1}, {1, 0, 1}, {2, 0, 2}},
                   // The first merge to level 2 shows the new-hero panel, which takes
                   // presses until its OK closes it.
                   "drag-object " + HeroPath(0, "PlayerNear1") + " " + AreaPath(1) +
                       " 0.3\nwait 0.5\nclick OK_Btn\nwait 0.2\n"
                       "drag-object " +
                       HeroPath(1, "PlayerNear2") + " " + AreaPath(2) + " 0.3\nwait 0.5\n",
                   "2:0:3"},
        ScriptCase{
            "OtherKindGoesHome",
            {{0, 0, 1}, {7, 1, 1}},
            "drag-object " + HeroPath(0, "PlayerNear1") + " " + AreaPath(7) + " 0.4\nwait 1\n",
            "0:0:1 7:1:1"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace game
