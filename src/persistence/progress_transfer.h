// Moves the whole progress between the stores and a progress code: export reads the save
// record and every preference; import checks the code completely and only then replaces
// both stores together, so a bad code, a store that cannot be written, or a crash halfway
// changes nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "persistence/game_save_data.h"
#include "persistence/progress_code.h"

namespace zd {
class Clock;
}

namespace game {

class GameStores;

class ProgressTransfer {
 public:
  // The code of `record` and the stored preferences; nullopt when they cannot make one
  // (logged).
  static std::optional<std::string> Export(const gameSaveData::gameSaveStatus& record,
                                           GameStores& stores);

  struct Imported {
    ProgressError error = ProgressError::None;
    gameSaveData holder;  // what the save file now holds, when error is None
  };
  // Decodes the code; when it is sound, replaces the preferences and the save record in
  // one step (both files or neither, also across a crash). Faults are logged with their
  // detail.
  static Imported Import(std::string_view code, GameStores& stores, const zd::Clock& clock);
};

}  // namespace game
