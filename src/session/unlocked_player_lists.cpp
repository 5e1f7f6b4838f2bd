/*
 * Keeps the unlocked hero levels of three kinds in step with the preference store. The lists are
 * references to the owner's vectors, so loading or adding changes the owner's data directly, and
 * the owner must outlive this view.
 */
#include "session/unlocked_player_lists.h"

#include <algorithm>

namespace game {

void UnlockedPlayerLists::Load() {
  listUnlockedPlayerNear = prefs_.GetList(PrefKeys::ListUnlockedPlayerNear);
  listUnlockedPlayerFar = prefs_.GetList(PrefKeys::ListUnlockedPlayerFar);
  listUnlockedPlayerPhep = prefs_.GetList(PrefKeys::ListUnlockedPlayerPhep);
}

// Being static, it lets a caller test its own lists without preferences at hand.
bool UnlockedPlayerLists::CheckExistUnlockedByType(const std::vector<int32_t>& near,
                                                   const std::vector<int32_t>& far,
                                                   const std::vector<int32_t>& phep,
                                                   int32_t indexType, int32_t index) {
  const std::vector<int32_t>* list = nullptr;
  switch (indexType) {
    case 0:
      list = &near;
      break;
    case 1:
      list = &far;
      break;
    case 2:
      list = &phep;
      break;
    default:
      return false;
  }
  return std::find(list->begin(), list->end(), index) != list->end();
}

// Nothing here looks for duplicates, so adding a level twice stores it twice. The list in memory
// grows before the write and keeps the level even when false is returned.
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
