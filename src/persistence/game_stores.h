// The two stores of the data folder the game was started with: the preference store and
// the keyed save store of the save file. Installed once at start-up (content
// registration, tests); every behaviour reads them here. Installing finishes (or drops) a
// replacement of both files that a crash interrupted, before either is read.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "persistence/game_prefs.h"
#include "persistence/store_health.h"
#include "platform/pref_store.h"
#include "platform/save_store.h"

namespace zd {
class Clock;
}

namespace game {

class GameStores {
 public:
  // Replaces the stores by those of `folder` (created when missing) and reads the
  // preferences: when some stored value cannot be read as its key's (PrefCheck, or the
  // store dropped it), a copy of the file is kept before anything is written over it.
  // `clock` stamps the name of a kept copy (the machine's clock when none is given).
  static GameStores& Install(const std::filesystem::path& folder, const zd::Clock* clock = nullptr);
  // The installed stores. Without an installation (a test that forgot it) Get() installs
  // the fallback below, so nothing is lost silently.
  static GameStores& Get();
  // The stores of "zandrove-data" in the temporary directory, installed with an error in
  // the log naming the folder.
  static GameStores& InstallFallback();
  static bool Installed();
  // Drops the installation (tests).
  static void Reset();

  const std::filesystem::path& folder() const { return folder_; }
  zd::PrefStore& prefStore() { return prefs_; }
  zd::SaveStore& saveStore() { return save_; }
  // Writes through these report to health().
  GamePrefs prefs() { return GamePrefs(prefs_, &health_); }
  StoreHealth& health() { return health_; }

  // The result of a save moment: told to health(). A preference file that could not be
  // written is tried again here too.
  void SaveMoment(bool recordSaved);
  // The names of the two files in the folder (preferences first).
  std::vector<std::string> FileNames() const;

 private:
  explicit GameStores(const std::filesystem::path& folder);
  void CheckPrefs(const zd::Clock* clock);

  std::filesystem::path folder_;
  zd::PrefStore prefs_;
  zd::SaveStore save_;
  StoreHealth health_;
};

}  // namespace game
