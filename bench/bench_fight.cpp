// Cost of the game's fights, headless, in the real game scene over a scratch data folder:
//   BM_FrameHeaviest  one frame (logic and physics, nothing drawn) of the heaviest fight:
//                     level 39, all 15 areas holding level-10 heroes of the three kinds,
//                     the gun on auto fire and the robot, plane and freeze kept running;
//                     counter allocs_per_frame = heap allocations of one frame.
//   BM_WholeFight     a whole fight from the battle press to the decision; counter
//                     realtime_ratio = game seconds per wall second.
#include <benchmark/benchmark.h>

#include "alloc_count.h"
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
  uint64_t allocations = 0;
  for (auto _ : state) {
    const uint64_t before = zd::bench::AllocationCount();
    bench.Frame();
    allocations += zd::bench::AllocationCount() - before;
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
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / frames);
}
BENCHMARK(BM_FrameHeaviest)->Unit(benchmark::kMicrosecond);

// Arg 0: level 1 of a new game; arg 1: the heaviest fight without skills (auto fire only).
void BM_WholeFight(benchmark::State& state) {
  FightBoard bench(state.range(0) == 0 ? kNewGame : kHeaviest);
  double gameSeconds = 0;
  int64_t won = 0;
  uint64_t allocations = 0, frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!bench.Load()) {
      state.SkipWithError("the game scene could not be loaded");
      break;
    }
    state.ResumeTiming();
    double t = 0;
    const uint64_t before = zd::bench::AllocationCount();
    while (!bench.fight().decided() && t < kFightLimit) {
      bench.Frame();
      t += kFrame;
      ++frames;
    }
    allocations += zd::bench::AllocationCount() - before;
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
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  state.counters["won"] =
      benchmark::Counter(static_cast<double>(won) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WholeFight)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
