// The lists of hero levels (0-based) the player has had, one per kind; shown as unlocked
// cards. Read once when the session starts, written whole whenever a level is added. A
// view over lists its owner keeps (the session holds them as its own fields).
#pragma once

#include <cstdint>
#include <vector>

#include "persistence/game_prefs.h"

namespace game {

class UnlockedPlayerLists {
 public:
  UnlockedPlayerLists(GamePrefs prefs, std::vector<int32_t>& near, std::vector<int32_t>& far,
                      std::vector<int32_t>& phep)
      : listUnlockedPlayerNear(near),
        listUnlockedPlayerFar(far),
        listUnlockedPlayerPhep(phep),
        prefs_(prefs) {}

  // Fills the three lists from the preference store (near defaults to [0]).
  void Load();

  // Kind 0 near, 1 far, 2 mage; any other kind has no list and gives false.
  bool CheckExistUnlockedByType(int32_t indexType, int32_t index) const {
    return CheckExistUnlockedByType(listUnlockedPlayerNear, listUnlockedPlayerFar,
                                    listUnlockedPlayerPhep, indexType, index);
  }
  static bool CheckExistUnlockedByType(const std::vector<int32_t>& near,
                                       const std::vector<int32_t>& far,
                                       const std::vector<int32_t>& phep, int32_t indexType,
                                       int32_t index);

  // Appends the level to the kind's list (1 far, 0 near, any other value mage) and stores
  // the whole list. Callers check membership first. False when the store failed to write.
  bool AddPlayerUnlockToList(int32_t type, int32_t indexLevel);

  std::vector<int32_t>& listUnlockedPlayerNear;
  std::vector<int32_t>& listUnlockedPlayerFar;
  std::vector<int32_t>& listUnlockedPlayerPhep;

 private:
  GamePrefs prefs_;
};

}  // namespace game
