// A game scene over a scratch data folder holding a chosen board: a returning player who
// has seen every lesson, with auto fire on, at a level with heroes in the areas. The fight
// benchmarks and the render checks of the heaviest fight share it.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "combat/idle_hunt_hero_controller.h"
#include "combat/idle_hunt_monster_controller.h"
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

namespace zd::support {

struct Board {
  int32_t level = 1;
  int32_t heroLevel = 1;  // 0: the new game's single starting hero
  int32_t areas = 15;     // areas holding a hero, kinds in turn near, far, mage
};
inline constexpr Board kNewGame{1, 0, 0};
// Level 39, all 15 areas holding level-10 heroes of the three kinds.
inline constexpr Board kHeaviest{39, 10, 15};

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zd-fight-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::perror("mkdtemp");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class FightBoard {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit FightBoard(Board board) : board_(board) {
    // The game logs as it plays; the console would time the terminal, not the game.
    previousSink_ = Log::SetSink([](Log::Kind, std::string_view) {});
    engine_ = std::make_unique<Engine>();
    engine_->random.Seed(11);
    engine_->clock.Set(*DateTime::FromParts(2021, 3, 7, 21, 5, 30), 60);
    content::RegisterContent(*engine_, {folder_.path().string(), {}});
  }
  ~FightBoard() {
    engine_.reset();
    game::GameStores::Reset();
    Log::SetSink(previousSink_);
  }
  FightBoard(const FightBoard&) = delete;
  FightBoard& operator=(const FightBoard&) = delete;

  Engine& engine() { return *engine_; }
  game::idleHeroGameManager& session() { return *game::idleHeroGameManager::Instance; }

  // Writes the data folder afresh and loads the game scene with the menu up.
  bool Load() {
    WriteFiles();
    fight_ = content::FightRun();
    if (!engine_->LoadSceneNow(content::kGameScene)) return false;
    engine_->Frame(kFrame);
    return game::idleHeroGameManager::Instance && session().record() &&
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

  // Loads the scene, presses BATTLE and plays on until the camera is at the fight, the
  // first monsters are out and the skills are running. False when the fight cannot be set
  // up.
  bool ReachMidFight() {
    if (!Load()) return false;
    for (double t = 0; t < 10 && !fight().started(); t += kFrame) Frame();
    if (!fight().started()) return false;
    for (double t = 0; t < 30; t += kFrame) {
      Frame();
      if (fight().decided()) return false;
      if (session().isCameraToFightPos && MonstersAlive() > 0) break;
    }
    KeepSkillsRunning();
    // The plane's first bomb and the robot's first volleys.
    for (int i = 0; i < 60; ++i) Frame();
    return !fight().decided();
  }

 private:
  static bool Usable(const Handle<Button>& b) { return b && b->interactable; }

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
    const std::filesystem::path save =
        folder_.path() / (std::string(game::GameSaveFile::kSaveFileName) + SaveStore::kExtension);
    WriteFileAtomic(save, file.dump());

    // A returning player: lessons done, first-start values written, auto fire on.
    using namespace game::PrefKeys;
    nlohmann::json prefs = {{FirstGame.key, 1},     {CountOpenAds.key, 5}, {Tutorial1.key, 3},
                            {Tutorial2.key, 1},     {Tutorial3.key, 2},    {TutorialBonusLv.key, 1},
                            {IsAutoSungMay.key, 1}, {"UnlockGun0", 1},     {NumberTurnSpin.key, 0},
                            {IndexDayGift.key, 5}};
    WriteFileAtomic(folder_.path() / PrefStore::kFileName, prefs.dump());
    game::GameStores::Get().prefStore().Load();
  }

  Board board_;
  Log::Sink previousSink_;
  ScratchFolder folder_;
  std::unique_ptr<Engine> engine_;
  content::FightRun fight_;
};

}  // namespace zd::support
