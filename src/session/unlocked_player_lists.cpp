#include "session/unlocked_player_lists.h"

#include <algorithm>

namespace game {

void UnlockedPlayerLists::Load() {
  listUnlockedPlayerNear = prefs_.GetList(PrefKeys::ListUnlockedPlayerNear);
  listUnlockedPlayerFar = prefs_.GetList(PrefKeys::ListUnlockedPlayerFar);
  listUnlockedPlayerPhep = prefs_.GetList(PrefKeys::ListUnlockedPlayerPhep);
}

bool UnlockedPlayerLists::CheckExistUnlockedByType(int32_t indexType, int32_t index) const {
  const std::vector<int32_t>* list = nullptr;
  switch (indexType) {
    case 0:
      list = &listUnlockedPlayerNear;
      break;
    case 1:
      list = &listUnlockedPlayerFar;
      break;
    case 2:
      list = &listUnlockedPlayerPhep;
      break;
    default:
      return false;
  }
  return std::find(list->begin(), list->end(), index) != list->end();
}

bool UnlockedPlayerLists::AddPlayerUnlockToList(int32_t type, int32_t indexLevel) {
  if (type == 1) {
    listUnlockedPlayerFar.push_back(indexLevel);
    return prefs_.SetList(PrefKeys::ListUnlockedPlayerFar, listUnlockedPlayerFar);
  }
  if (type == 0) {
    listUnlockedPlayerNear.push_back(indexLevel);
    return prefs_.SetList(PrefKeys::ListUnlockedPlayerNear, listUnlockedPlayerNear);
  }
  listUnlockedPlayerPhep.push_back(indexLevel);
  return prefs_.SetList(PrefKeys::ListUnlockedPlayerPhep, listUnlockedPlayerPhep);
}

}  // namespace game
