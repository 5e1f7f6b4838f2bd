#include "persistence/game_stores.h"

#include "persistence/game_save_file.h"
#include "platform/atomic_file.h"
#include "platform/log.h"

namespace game {

namespace {

std::unique_ptr<GameStores>& Slot() {
  static std::unique_ptr<GameStores> stores;
  return stores;
}

}  // namespace

GameStores::GameStores(const std::filesystem::path& folder)
    : folder_(folder), prefs_(folder), save_(folder, GameSaveFile::kSaveFileName) {
  // The stores read lazily, so this runs before either file is read.
  zd::FinishInterruptedWrites(folder_, FileNames());
}

std::vector<std::string> GameStores::FileNames() const {
  return {prefs_.FilePath().filename().string(), save_.FilePath().filename().string()};
}

GameStores& GameStores::Install(const std::filesystem::path& folder) {
  Slot().reset(new GameStores(folder));
  return *Slot();
}

GameStores& GameStores::Get() {
  if (!Slot()) {
    std::error_code ec;
    std::filesystem::path fallback = std::filesystem::temp_directory_path(ec) / "zandrove-data";
    zd::Log::Error("stores: no data folder was installed; using " + fallback.string());
    Install(fallback);
  }
  return *Slot();
}

bool GameStores::Installed() { return Slot() != nullptr; }

void GameStores::Reset() { Slot().reset(); }

}  // namespace game
