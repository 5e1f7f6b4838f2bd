/*
 * Holds one process-wide set of stores for a data folder and inspects the preferences at the
 * moment of installation. Install builds the set, and CheckPrefs then loads the preferences,
 * collects the values that cannot be used and keeps a copy of the file. What goes wrong there and
 * in later save moments gathers in one health record, which SaveMoment consults to decide on a
 * rewrite.
 */
#include "persistence/game_stores.h"

#include "persistence/game_save_file.h"
#include "persistence/pref_check.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/kept_copies.h"
#include "platform/log.h"

namespace game {

namespace {

std::unique_ptr<GameStores>& Slot() {
  // Built on the first call, so it is ready whatever the order in which the statics of other files
  // start.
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

GameStores& GameStores::Install(const std::filesystem::path& folder, const zd::Clock* clock) {
  // The new stores are constructed before the old ones are destroyed. References taken from an
  // earlier Get() are no longer valid after this line.
  Slot().reset(new GameStores(folder));
  Slot()->CheckPrefs(clock);
  return *Slot();
}

void GameStores::CheckPrefs(const zd::Clock* clock) {
  prefs_.Load();
  if (prefs_.MovedAsideAtLoad()) health_.KeptAside(StoreHealth::Store::Prefs);
  std::vector<std::string> unread = PrefCheck::Unreadable(prefs_.All());
  // Values dropped at load are missing from All(), so PrefCheck cannot report them and they are
  // added here.
  for (const std::string& key : prefs_.UnreadAtLoad())
    unread.push_back("\"" + key + "\" is neither a 32-bit integer nor a text");
  if (unread.empty()) return;
  std::string what;
  for (const std::string& line : unread) what += (what.empty() ? "" : "; ") + line;
  zd::Log::Error("preferences: cannot read all of " + prefs_.FilePath().filename().string() + ": " +
                 what);
  zd::Clock machine;
  if (!clock) {
    machine.SetFromSystem();
    clock = &machine;
  }
  zd::KeptCopies::Keep(prefs_.FilePath(), "damaged", clock->Now());
  health_.KeptAside(StoreHealth::Store::Prefs);
}

void GameStores::SaveMoment(bool recordSaved) {
  health_.Written(StoreHealth::Store::Save, recordSaved);
  // A failed preference write is kept in memory; this writes the whole file again.
  if (health_.Failing(StoreHealth::Store::Prefs))
    health_.Written(StoreHealth::Store::Prefs, prefs_.ReplaceAll(prefs_.All()));
}

GameStores& GameStores::Get() {
  if (!Slot()) return InstallFallback();
  return *Slot();
}

GameStores& GameStores::InstallFallback() {
  std::error_code ec;
  std::filesystem::path fallback = std::filesystem::temp_directory_path(ec) / "zandrove-data";
  zd::Log::Error("stores: no data folder was installed; using " + fallback.string());
  return Install(fallback);
}

bool GameStores::Installed() { return Slot() != nullptr; }

void GameStores::Reset() { Slot().reset(); }

}  // namespace game
