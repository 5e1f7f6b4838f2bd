// A game scene built from the real content over a fresh data folder, a set clock and a
// seed, for the tests of the session, the display and the sound.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "combat/idle_hunt_hero_controller.h"
#include "combat/idle_hunt_monster_controller.h"
#include "content/content.h"
#include "content/game_scene.h"
#include "persistence/game_save_file.h"
#include "persistence/game_stores.h"
#include "persistence/save_data_json.h"
#include "persistence/temp_data_folder.h"
#include "platform/atomic_file.h"
#include "platform/engine.h"
#include "platform/save_store.h"
#include "session/idle_hero_game_manager.h"
#include "ui/ui_controller.h"

namespace game::testing {

class GameSceneTest : public TempDataFolder {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    TempDataFolder::SetUp();
    NewEngine();
  }
  // A fresh engine (the old one goes first: one engine at a time); the content must be
  // registered again.
  void NewEngine() {
    engine.reset();
    engine = std::make_unique<zd::Engine>();
    engine->random.Seed(7);
    engine->clock.Set(*zd::DateTime::FromParts(2021, 3, 7, 21, 5, 30), 60);
    registered_ = false;
  }
  void TearDown() override {
    engine.reset();
    GameStores::Reset();
    TempDataFolder::TearDown();
  }

  // Registers the content (with a tuning file when given) without loading a scene.
  void Register(const std::string& tuningFile = {}) {
    content::RegisterContent(*engine, {folder.string(), tuningFile});
    registered_ = true;
  }
  // Loads a game scene and runs its first frame (the starts).
  void Load(const char* scene = content::kGameScene) {
    if (!registered_) Register();
    ASSERT_TRUE(engine->LoadSceneNow(scene));
    engine->Frame(kFrame);
    ASSERT_TRUE(idleHeroGameManager::Instance);
  }
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i)
      engine->Frame(kFrame);
  }

  idleHeroGameManager& session() const { return *idleHeroGameManager::Instance; }
  UIController& ui() const { return *session().uiController; }
  gameSaveData::gameSaveStatus& record() const { return *session().record(); }
  GamePrefs prefs() const { return GameStores::Get().prefs(); }

  std::filesystem::path SavePath() const {
    return folder / (std::string(GameSaveFile::kSaveFileName) + zd::SaveStore::kExtension);
  }
  // Writes a save file holding `record` before the scene starts.
  void WriteRecord(const gameSaveData::gameSaveStatus& r) {
    gameSaveData holder;
    holder.gameData = r;
    nlohmann::ordered_json file;
    file[GameSaveFile::kGameDataTag] = ToJson(holder);
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(zd::WriteFileAtomic(SavePath(), file.dump()));
  }
  // The record in the save file, or nullopt.
  std::optional<gameSaveData::gameSaveStatus> SavedRecord() const {
    std::optional<std::string> text = zd::ReadFile(SavePath());
    if (!text) return std::nullopt;
    auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.contains(GameSaveFile::kGameDataTag)) return std::nullopt;
    std::optional<gameSaveData> holder = HolderFromJson(json[GameSaveFile::kGameDataTag]);
    if (!holder) return std::nullopt;
    return holder->gameData;
  }

  zd::GameObject* Area(int n) const { return session().AreaObject(n); }
  zd::GameObject* AreaChild(int n, const char* child) const {
    zd::Transform* t = Area(n) ? Area(n)->transform.Find(child) : nullptr;
    return t ? &t->gameObject() : nullptr;
  }
  zd::GameObject* UiChild(const zd::Handle<zd::GameObject>& group, const char* path) const {
    zd::Transform* t = group ? group->transform.Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
  }

  std::unique_ptr<zd::Engine> engine;

 private:
  bool registered_ = false;
};

}  // namespace game::testing
