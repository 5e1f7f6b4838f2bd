// The fight state: every stage told every event, the first decision winning, and the
// flags that read and write it under the display's and the session's names.
#include "session/fight_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using Stage = FightState::Stage;
using Event = FightState::Event;
using Fact = FightState::Fact;

// The index of an event here also picks its label in kEventNames and its expected result in
// Row::next. All three must keep the same order, and a new event needs an entry in each list and
// one more result in each row.
constexpr Event kEvents[] = {Event::Start,    Event::BarrierReached, Event::MonstersCleared,
                             Event::Defeated, Event::WinShown,       Event::LossShown};
constexpr const char* kEventNames[] = {"Start",    "BarrierReached", "MonstersCleared",
                                       "Defeated", "WinShown",       "LossShown"};

// What the state holds after an event: the stage and the decision (none, win, loss).
enum class Decision { None, Win, Loss };
struct After {
  Stage stage;
  Decision decision;
};

// Asks decided() first, because decidedWin() being false cannot tell a loss from no decision at
// all.
Decision DecisionOf(const FightState& f) {
  if (!f.decided()) return Decision::None;
  return f.decidedWin() ? Decision::Win : Decision::Loss;
}

TEST(FightStateTest, EveryStageToldEveryEvent) {
  constexpr Decision N = Decision::None, W = Decision::Win, L = Decision::Loss;
  struct Row {
    const char* from;
    std::vector<Event> path;  // how the state got there
    // The size is written by hand and must match kEvents. A row with fewer entries would still
    // compile: the rest would be zero-initialized and compared as real expectations.
    After next[6];            // after each event of kEvents, in order
  };
  // Three rules run through the table. WinShown and LossShown move an unfinished fight to Won or
  // Lost without making a decision, a decision once made never changes, and Won and Lost ignore
  // every later event. So LossShown told to "ending, won" gives {Lost, W}: the stage follows what
  // was shown while the decision stays a win.
  const Row rows[] = {
      {"menu",
       {},
       {{Stage::Fighting, N},
        {Stage::Ending, N},
        {Stage::Ending, W},
        {Stage::Ending, L},
        {Stage::Won, N},
        {Stage::Lost, N}}},
      {"fighting",
       {Event::Start},
       {{Stage::Fighting, N},
        {Stage::Ending, N},
        {Stage::Ending, W},
        {Stage::Ending, L},
        {Stage::Won, N},
        {Stage::Lost, N}}},
      {"ending, undecided (a monster at the barrier)",
       {Event::Start, Event::BarrierReached},
       {{Stage::Ending, N},
        {Stage::Ending, N},
        {Stage::Ending, W},
        {Stage::Ending, L},
        {Stage::Won, N},
        {Stage::Lost, N}}},
      {"ending, won",
       {Event::Start, Event::MonstersCleared},
       {{Stage::Ending, W},
        {Stage::Ending, W},
        {Stage::Ending, W},
        {Stage::Ending, W},  // a loss after the win is ignored
        {Stage::Won, W},
        {Stage::Lost, W}}},
      {"ending, lost",
       {Event::Start, Event::BarrierReached, Event::Defeated},
       {{Stage::Ending, L},
        {Stage::Ending, L},
        {Stage::Ending, L},  // a win after the loss is ignored
        {Stage::Ending, L},
        {Stage::Won, L},
        {Stage::Lost, L}}},
      {"won",
       {Event::Start, Event::MonstersCleared, Event::WinShown},
       {{Stage::Won, W},
        {Stage::Won, W},
        {Stage::Won, W},
        {Stage::Won, W},
        {Stage::Won, W},
        {Stage::Won, W}}},
      {"lost",
       {Event::Start, Event::Defeated, Event::LossShown},
       {{Stage::Lost, L},
        {Stage::Lost, L},
        {Stage::Lost, L},
        {Stage::Lost, L},
        {Stage::Lost, L},
        {Stage::Lost, L}}},
  };
  for (const Row& row : rows) {
    for (size_t e = 0; e < std::size(kEvents); ++e) {
      SCOPED_TRACE(std::string(row.from) + " + " + kEventNames[e]);
      // A new state for each pair, so the event under test acts on the replayed path alone and not
      // on what the previous column left behind.
      FightState f;
      for (Event step : row.path) f.Tell(step);
      f.Tell(kEvents[e]);
      // The std::string on one side makes this a comparison of text, and a failure prints stage
      // names instead of enum numbers.
      EXPECT_EQ(FightStageName(f.stage()), std::string(FightStageName(row.next[e].stage)));
      EXPECT_EQ(DecisionOf(f), row.next[e].decision);
    }
  }
}

TEST(FightStateTest, TheFactsFollowTheStageAndTheDecision) {
  struct Case {
    const char* name;
    std::vector<Event> path;
    bool endGame, winGame, loseGame, waiting, succeed;
  };
  // EndGame holds in Ending, Won and Lost; WinGame and LoseGame need the result to be shown;
  // WaitingForResult and LevelSucceed read the decision alone. The last row separates the two
  // sources: WinShown without a decision gives WinGame true but WaitingForResult and LevelSucceed
  // false.
  const Case cases[] = {
      {"menu", {}, false, false, false, false, false},
      {"fighting", {Event::Start}, false, false, false, false, false},
      {"barrier", {Event::Start, Event::BarrierReached}, true, false, false, false, false},
      {"decided win", {Event::Start, Event::MonstersCleared}, true, false, false, true, true},
      {"decided loss", {Event::Start, Event::Defeated}, true, false, false, true, false},
      {"won", {Event::MonstersCleared, Event::WinShown}, true, true, false, true, true},
      {"lost", {Event::Defeated, Event::LossShown}, true, false, true, true, false},
      {"shown without a decision", {Event::WinShown}, true, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FightState f;
    for (Event e : c.path) f.Tell(e);
    EXPECT_EQ(f.Get(Fact::EndGame), c.endGame);
    EXPECT_EQ(f.Get(Fact::WinGame), c.winGame);
    EXPECT_EQ(f.Get(Fact::LoseGame), c.loseGame);
    EXPECT_EQ(f.Get(Fact::WaitingForResult), c.waiting);
    EXPECT_EQ(f.Get(Fact::LevelSucceed), c.succeed);
    // Ending does not count as over, even though EndGame already reads true there.
    EXPECT_EQ(f.over(), c.winGame || c.loseGame);
  }
}

TEST(FightStateTest, ANewLevelClearsTheDecisionSoTheNextOneCounts) {
  FightState f;
  f.Tell(Event::Defeated);
  // Without this call the loss would stand and the MonstersCleared below would be ignored, as in
  // the "ending, lost" row of the table.
  f.ClearDecision();
  EXPECT_FALSE(f.decided());
  f.Tell(Event::MonstersCleared);
  EXPECT_TRUE(f.decidedWin());
}

TEST(FightStateTest, SettingAFactPutsTheFightInTheMatchingState) {
  // As a test or a tool would: the end, then the win, then the loss instead.
  FightState f;
  f.Set(Fact::EndGame, true);
  EXPECT_EQ(f.stage(), Stage::Ending);
  f.Set(Fact::WinGame, true);
  EXPECT_EQ(f.stage(), Stage::Won);
  // Undoing a win steps back to Ending and not to Fighting, since the end of the fight was set
  // separately.
  f.Set(Fact::WinGame, false);
  EXPECT_EQ(f.stage(), Stage::Ending);
  f.Set(Fact::LoseGame, true);
  EXPECT_EQ(f.stage(), Stage::Lost);
  f.Set(Fact::WinGame, false);  // not won: nothing to undo
  EXPECT_EQ(f.stage(), Stage::Lost);
  // Clearing the end leaves a shown result too: the stage goes from Lost straight to Fighting.
  f.Set(Fact::EndGame, false);
  EXPECT_EQ(f.stage(), Stage::Fighting);
  f.Set(Fact::WaitingForResult, true);
  f.Set(Fact::LevelSucceed, true);
  EXPECT_TRUE(f.decided() && f.decidedWin());
}

// The finder is a plain function without arguments, so what it finds has to sit in a variable
// outside the test.
FightState* gFound = nullptr;
FightState* Found() { return gFound; }

TEST(FightStateTest, AFlagReadsAndWritesTheFightItIsBoundTo) {
  FightState own;
  FightFlag waiting(Fact::WaitingForResult, own);
  waiting = true;
  EXPECT_TRUE(own.decided());
  EXPECT_TRUE(static_cast<bool>(waiting));

  // Bound through a finder: nothing found reads false and drops a write.
  gFound = nullptr;
  FightFlag won(Fact::WinGame, &Found);
  won = true;
  EXPECT_FALSE(static_cast<bool>(won));
  FightState scene;
  gFound = &scene;
  // Still false once a fight is found: the write made while there was none was not kept for later,
  // and the finder is asked again at each use.
  EXPECT_FALSE(static_cast<bool>(won));
  won = true;
  EXPECT_EQ(scene.stage(), Stage::Won);
  // Assigning one flag to another copies the value, not the binding.
  FightFlag lost(Fact::LoseGame, own);
  // Reads true from scene through the finder and writes it as LoseGame of own. If the binding were
  // copied instead, lost would point at scene and own would not become Lost.
  lost = won;
  EXPECT_EQ(own.stage(), Stage::Lost);
  EXPECT_EQ(scene.stage(), Stage::Won);
  // scene is a local of this test, so the global must not keep its address after the test returns.
  gFound = nullptr;
}

}  // namespace
}  // namespace game
