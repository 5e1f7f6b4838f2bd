#include "persistence/game_save_file.h"

#include <optional>
#include <system_error>

#include "persistence/record_rules.h"
#include "persistence/save_data_json.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/kept_copies.h"
#include "platform/log.h"
#include "platform/save_store.h"

namespace game {

namespace fs = std::filesystem;

GameSaveFile::GameSaveFile(zd::SaveStore& store, const zd::Clock& clock)
    : gameDataFile(store.FilePath().filename().string()), store_(store), clock_(clock) {}

GameSaveFile::LoadResult GameSaveFile::Load(bool lastSaveFailed) {
  LoadResult result;
  if (lastSaveFailed) {
    // The disk holds an older record than the one the last save could not write.
    if (std::optional<nlohmann::ordered_json> kept = store_.Read(gameDataTag))
      if (std::optional<gameSaveData> holder = HolderFromJson(*kept)) {
        zd::Log::Info("the last save did not reach " + gameDataFile +
                      "; the game goes on with the record it kept");
        result.holder = std::move(*holder);
        return result;
      }
  }
  std::error_code ec;
  bool wasThere = fs::exists(fs::symlink_status(store_.FilePath(), ec));
  // Read afresh: a new scene must see the disk, not an earlier scene's memory.
  store_.Load();

  if (!store_.FileExists()) {
    if (wasThere) {
      // The store found it unreadable and has already moved it aside.
      zd::Log::Error("Can't load from file " + gameDataFile +
                     ": it cannot be read and was kept aside, then init all game data.");
      result.recoveredFromDamage = true;
      result.keptAside = true;
    } else {
      zd::Log::Info("Can't load from file " + gameDataFile +
                    " file does not exist, then init all game data.");
    }
    result.holder.initGameSaveData();
    result.isNewGame = true;
    return result;
  }

  std::optional<nlohmann::ordered_json> stored = store_.Read(gameDataTag);
  std::optional<gameSaveData> holder;
  std::vector<std::string> unread;
  if (stored) holder = HolderFromJson(*stored, &unread);
  if (!holder) {
    zd::Log::Error("Can't load from file " + gameDataFile + ": no save record under \"" +
                   gameDataTag + "\"; the file is kept aside, then init all game data.");
    MoveDamagedFileAside();
    result.holder.initGameSaveData();
    result.isNewGame = true;
    result.recoveredFromDamage = true;
    result.keptAside = true;
    return result;
  }
  result.holder = std::move(*holder);
  std::vector<std::string> repairs = RecordRules::Repair(result.holder.gameData);
  for (const std::string& line : repairs) zd::Log::Error("save record: " + line);
  if (!unread.empty() || !repairs.empty()) {
    // The next save replaces the record: what could not be read or was mended stays in
    // a copy of the file as it was.
    std::string what;
    for (const std::string& line : unread) what += (what.empty() ? "" : "; ") + line;
    for (const std::string& line : repairs) what += (what.empty() ? "" : "; ") + line;
    zd::Log::Error("Can't load all of " + gameDataFile + ": " + what);
    result.keptCopy = zd::KeptCopies::Keep(store_.FilePath(), "damaged", clock_.Now());
    result.keptAside = true;
  }
  return result;
}

void GameSaveFile::MoveDamagedFileAside() {
  fs::path aside = zd::MoveAside(store_.FilePath(), "damaged", clock_.Now());
  // With the file gone the store starts empty. If the rename failed, keep what the store
  // read, so the next save replaces only the record and keeps the file's other keys.
  if (!aside.empty()) store_.Load();
}

bool GameSaveFile::Save(gameSaveData* holder, bool haveGotOfflineGoldNow) {
  if (!holder) return false;
  Stage(*holder, haveGotOfflineGoldNow);
  return store_.Commit();
}

void GameSaveFile::Stage(gameSaveData& holder, bool haveGotOfflineGoldNow) {
  if (holder.gameData.currGameOffTime.empty() || haveGotOfflineGoldNow)
    holder.gameData.currGameOffTime = saveCurrentTimeToString();
  store_.Write(gameDataTag, ToJson(holder));
}

std::string GameSaveFile::saveCurrentTimeToString() {
  gameCurrentTimeStr = std::to_string(clock_.NowBinary());
  return gameCurrentTimeStr;
}

}  // namespace game
