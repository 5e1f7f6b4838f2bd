// The session's save moments, over the one save file of the game's stores: reading the
// record at the start (a missing or damaged file starts a new game; a damaged one is kept
// aside), writing it when the level is left or the application pauses or quits, and the
// time stamp the file carries. idleHeroGameManager's loadGame, saveGame and
// saveCurrentTimeToString are its front.
#pragma once

#include <memory>
#include <string>

#include "persistence/game_save_data.h"

namespace game {

class SessionSaving {
 public:
  // The saved holder, or none for a new game.
  static std::unique_ptr<gameSaveData> Load();
  // Writes the holder; false (logged, counted by the stores' health) when nothing reached
  // the disk. `timeText` is the file's time stamp, read and updated.
  static bool Save(gameSaveData* holder, std::string& timeText, bool haveGotOfflineGoldNow,
                   const std::string& fileName);
  static std::string CurrentTimeText();
};

}  // namespace game
