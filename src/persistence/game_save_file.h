// Reads and writes the save record in its one save file. The holder is stored under a
// fixed key: {"idleheroKorvathMergeZandroveGameData2020": {"gameData": record}}.
#pragma once

#include <filesystem>
#include <string>

#include "persistence/game_save_data.h"

namespace zd {
class Clock;
class SaveStore;
}  // namespace zd

namespace game {

class GameSaveFile {
 public:
  // The save store's name for the file (it appends its own extension).
  static constexpr const char* kSaveFileName = "idleheroKorvathMergeZandroveGameDataFile202011";
  static constexpr const char* kGameDataTag = "idleheroKorvathMergeZandroveGameData2020";

  struct LoadResult {
    gameSaveData holder;
    // True when no record could be read: the record is a new game's, and the board must
    // add the starting hero (gameSaveData::StartingHero).
    bool isNewGame = false;
    // True when a file was there but held no readable record; it was kept aside.
    bool recoveredFromDamage = false;
    // True when the file, or a copy of it, was kept aside: no record was readable, or a
    // property could not be read as itself, or the record was mended (RecordRules).
    bool keptAside = false;
    // The copy kept of a record that loaded only in part or mended; empty otherwise (or
    // when the copy failed, logged).
    std::filesystem::path keptCopy;
  };

  // `store` must be the store named kSaveFileName; the clock gives the time stamps.
  GameSaveFile(zd::SaveStore& store, const zd::Clock& clock);

  // Reads the record, or starts a new game when there is none. A file that exists but
  // holds no readable record (not JSON, no key, the key or "gameData" not an object) is
  // moved aside, logged as an error, and a new game starts: the game always starts.
  // With `lastSaveFailed` the record of that save, still in the store's memory, is the
  // one loaded: the file on disk is older.
  LoadResult Load(bool lastSaveFailed = false);

  // Writes the holder under the key and commits. The first save (empty currGameOffTime),
  // and every save while `haveGotOfflineGoldNow` is set, stamps currGameOffTime. Returns
  // false when nothing reached the disk (no holder, or the write failed and was logged).
  bool Save(gameSaveData* holder, bool haveGotOfflineGoldNow = false);
  // Save() without the commit: the store holds the record in memory only.
  void Stage(gameSaveData& holder, bool haveGotOfflineGoldNow = false);

  // The clock's local time as a signed 64-bit date value in decimal; also kept in
  // gameCurrentTimeStr.
  std::string saveCurrentTimeToString();

  const std::string gameDataFile;  // the file name with the store's extension
  const std::string gameDataTag = kGameDataTag;
  std::string gameCurrentTimeStr = "2017";

 private:
  void MoveDamagedFileAside();

  zd::SaveStore& store_;
  const zd::Clock& clock_;
};

}  // namespace game
