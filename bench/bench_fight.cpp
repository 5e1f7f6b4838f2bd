// Cost of the game's fights, headless, in the real game scene over a scratch data folder:
//   BM_FrameHeaviest  one frame (logic and physics, nothing drawn) of the heaviest fight:
//                     level 39, all 15 areas holding level-10 heroes of the three kinds,
//                     the gun on auto fire and the robot, plane and freeze kept running.
//   BM_WholeFight     a whole fight from the battle press to the decision; counter
//                     realtime_ratio = game seconds per wall second.
#include <benchmark/benchmark.h>

#include "support/fight_board.h"

namespace {

using zd::support::FightBoard;
using zd::support::kHeaviest;
using zd::support::kNewGame;

// Game time a fight may take before the benchmark gives up on it.
constexpr double kFightLimit = 600;
constexpr double kFrame = FightBoard::kFrame;

void BM_FrameHeaviest(benchmark::State& state) {
  FightBoard bench(kHeaviest);
  if (!bench.ReachMidFight()) {
    state.SkipWithError("the heaviest fight could not be set up");
    return;
  }
  int64_t restarts = 0;
  double monsterFrames = 0;
  for (auto _ : state) {
    bench.Frame();
    bench.KeepSkillsRunning();
    monsterFrames += static_cast<double>(bench.MonstersAlive());
    // Steady state only: a decided fight is set up again outside the measurement.
    if (bench.fight().decided() || !bench.session().isGameStarted) {
      state.PauseTiming();
      ++restarts;
      if (!bench.ReachMidFight()) {
        state.SkipWithError("the heaviest fight could not be set up again");
        break;
      }
      state.ResumeTiming();
    }
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["monsters_alive"] = benchmark::Counter(monsterFrames / frames);
  state.counters["fights_restarted"] = benchmark::Counter(static_cast<double>(restarts));
}
BENCHMARK(BM_FrameHeaviest)->Unit(benchmark::kMicrosecond);

// Arg 0: level 1 of a new game; arg 1: the heaviest fight without skills (auto fire only).
void BM_WholeFight(benchmark::State& state) {
  FightBoard bench(state.range(0) == 0 ? kNewGame : kHeaviest);
  double gameSeconds = 0;
  int64_t won = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!bench.Load()) {
      state.SkipWithError("the game scene could not be loaded");
      break;
    }
    state.ResumeTiming();
    double t = 0;
    while (!bench.fight().decided() && t < kFightLimit) {
      bench.Frame();
      t += kFrame;
    }
    if (!bench.fight().decided()) {
      state.SkipWithError("the fight was not decided");
      break;
    }
    gameSeconds += bench.fight().fightSeconds();
    won += bench.fight().won() ? 1 : 0;
  }
  state.counters["realtime_ratio"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["fight_seconds"] =
      benchmark::Counter(gameSeconds / static_cast<double>(state.iterations()));
  state.counters["won"] =
      benchmark::Counter(static_cast<double>(won) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WholeFight)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
