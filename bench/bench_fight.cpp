// Cost of the game's fights, headless, in the real game scene over a scratch data folder:
//   BM_FrameHeaviest  one frame (logic and physics, nothing drawn) of the heaviest fight:
//                     level 39, all 15 areas holding level-10 heroes of the three kinds,
//                     the gun on auto fire and the robot, plane and freeze kept running.
//   BM_WholeFight     a whole fight from the battle press to the decision; counter
//                     realtime_ratio = game seconds per wall second.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "content/content.h"
#include "content/fight_run.h"
#include "content/game_scene.h"
#include "persistence/game_save_file.h"
#include "persistence/game_stores.h"
#include "persistence/pref_keys.h"
#include "persistence/save_data_json.h"
#include "platform/atomic_file.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/save_store.h"
#include "platform/ui/ui_button.h"
#include "session/idle_hero_game_manager.h"
#include "ui/ui_controller.h"

namespace {

namespace fs = std::filesystem;
using game::idleHeroGameManager;

constexpr double kFrame = 1.0 / 60.0;
// Game time a fight may take before the benchmark gives up on it.
constexpr double kFightLimit = 600;

struct Board {
  int32_t level = 1;
  int32_t heroLevel = 1;  // 0: the new game's single starting hero
  int32_t areas = 15;     // areas holding a hero, kinds in turn near, far, mage
};
constexpr Board kNewGame{1, 0, 0};
constexpr Board kHeaviest{39, 10, 15};

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "zd-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::perror("mkdtemp");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// One game scene over its own data folder, set up as a returning player who has seen
// every lesson, with auto fire on.
class FightBench {
 public:
  explicit FightBench(Board board) : board_(board) {
    // The game logs as it plays; the console would time the terminal, not the game.
    zd::Log::SetSink([](zd::Log::Kind, std::string_view) {});
    engine_ = std::make_unique<zd::Engine>();
    engine_->random.Seed(11);
    engine_->clock.Set(*zd::DateTime::FromParts(2021, 3, 7, 21, 5, 30), 60);
    content::RegisterContent(*engine_, {folder_.path().string(), {}});
  }
  ~FightBench() {
    engine_.reset();
    game::GameStores::Reset();
  }

  zd::Engine& engine() { return *engine_; }
  idleHeroGameManager& session() { return *idleHeroGameManager::Instance; }

  // Writes the data folder afresh and loads the game scene with the menu up.
  bool Load() {
    WriteFiles();
    fight_ = content::FightRun();
    if (!engine_->LoadSceneNow(content::kGameScene)) return false;
    engine_->Frame(kFrame);
    return idleHeroGameManager::Instance && session().record() &&
           session().record()->gameLevel == board_.level;
  }

  // One frame with the fight runner looking on (it presses BATTLE once the menu shows).
  void Frame() {
    engine_->Frame(kFrame);
    fight_.AfterFrame(*engine_);
  }
  const content::FightRun& fight() const { return fight_; }

  // Starts every skill that is not running, the way a granted video does.
  void KeepSkillsRunning() {
    game::UIController* ui = session().uiController.Get();
    if (!ui || ui->isEndGame) return;
    if (Usable(ui->BtnSkillRobot)) ui->RewardSkillRobot_VideoAds();
    if (Usable(ui->BtnSkillMayBay)) ui->RewardSkillMayBay_VideoAds();
    if (Usable(ui->BtnSkillDongBang)) ui->RewardSkillDongBang_VideoAds();
  }

  size_t MonstersAlive() {
    size_t n = 0;
    for (const auto& m : session().currMonsterList) n += m ? 1 : 0;
    return n;
  }

 private:
  static bool Usable(const zd::Handle<zd::Button>& b) { return b && b->interactable; }

  void WriteFiles() {
    game::gameSaveData holder;
    holder.initGameSaveData();
    holder.gameData.gameLevel = board_.level;
    holder.gameData.gameMoney = 1000;
    if (board_.heroLevel == 0) {
      holder.gameData.heroAreaList.push_back(game::gameSaveData::StartingHero());
    }
    for (int32_t a = 0; board_.heroLevel > 0 && a < board_.areas; ++a)
      holder.gameData.heroAreaList.push_back({a, a % 3, board_.heroLevel});
    holder.gameData.heroLevel = static_cast<int32_t>(holder.gameData.heroAreaList.size());
    nlohmann::ordered_json file;
    file[game::GameSaveFile::kGameDataTag] = game::ToJson(holder);
    const fs::path save = folder_.path() / (std::string(game::GameSaveFile::kSaveFileName) +
                                            zd::SaveStore::kExtension);
    zd::WriteFileAtomic(save, file.dump());

    // A returning player: lessons done, first-start values written, auto fire on.
    using namespace game::PrefKeys;
    nlohmann::json prefs = {{FirstGame.key, 1},     {CountOpenAds.key, 5}, {Tutorial1.key, 3},
                            {Tutorial2.key, 1},     {Tutorial3.key, 2},    {TutorialBonusLv.key, 1},
                            {IsAutoSungMay.key, 1}, {"UnlockGun0", 1},     {NumberTurnSpin.key, 0},
                            {IndexDayGift.key, 5}};
    zd::WriteFileAtomic(folder_.path() / zd::PrefStore::kFileName, prefs.dump());
    game::GameStores::Get().prefStore().Load();
  }

  Board board_;
  ScratchFolder folder_;
  std::unique_ptr<zd::Engine> engine_;
  content::FightRun fight_;
};

// Loads the scene, presses BATTLE and plays on until the camera is at the fight, the first
// monsters are out and the skills are running. False when the fight cannot be set up.
bool ReachMidFight(FightBench& bench) {
  if (!bench.Load()) return false;
  for (double t = 0; t < 10 && !bench.fight().started(); t += kFrame) bench.Frame();
  if (!bench.fight().started()) return false;
  for (double t = 0; t < 30; t += kFrame) {
    bench.Frame();
    if (bench.fight().decided()) return false;
    if (bench.session().isCameraToFightPos && bench.MonstersAlive() > 0) break;
  }
  bench.KeepSkillsRunning();
  // The plane's first bomb and the robot's first volleys.
  for (int i = 0; i < 60; ++i) bench.Frame();
  return !bench.fight().decided();
}

void BM_FrameHeaviest(benchmark::State& state) {
  FightBench bench(kHeaviest);
  if (!ReachMidFight(bench)) {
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
      if (!ReachMidFight(bench)) {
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
  const Board board = state.range(0) == 0 ? kNewGame : kHeaviest;
  FightBench bench(board);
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
