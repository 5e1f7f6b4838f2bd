// The heroes on the board and its areas, on the session's lists: building the saved board,
// opening areas, placing bought and bonus heroes in free areas (an area never holds two),
// the drop and new-area effects, and the heroes' poses at a win and before a reload.
// idleHeroGameManager's creatAreaHeros, buyMoreArea, AddNewHeroBy…, isHasEmptyArea,
// allHuntsVictory and judgeAllHeroDeath are its front.
#pragma once

#include <cstdint>

#include "persistence/type_player.h"

namespace game {

class idleHeroGameManager;
class idleHuntHeroController;

class HeroRoster {
 public:
  explicit HeroRoster(idleHeroGameManager& session) : s_(session) {}

  // No hero of the session's list is left (the deleted ones no longer count).
  static bool NoneLeft(const idleHeroGameManager& session);
  void Cheer();
  // The near heroes back to their rest size and pose, their health bars hidden.
  void RestForReload();

  void Build(bool isInit);
  // The next locked area shows its lock.
  void MarkNextArea();
  void BuyArea();
  bool HasEmptyArea();
  // A level-1 hero of the kind in the first free open area; false when none is free.
  bool AddNew(TYPE_PLAYER type);
  void AddAtCell(int indexType, int level, int indexCell, bool isShowEffect);
  void AddAtArea(int indexType, int level, int indexCellGrid, bool isShowEffect);
  void ShowPutEffect(int32_t area);

 private:
  // The first free open area into lastNewHeroPutAreaID; false when none is free.
  bool FindFreeArea();
  bool RecordHoldsArea(int32_t n) const;
  // The lowest open area no entry of the record holds; -1 when none.
  int32_t FreeSavedArea() const;
  idleHuntHeroController* Place(int32_t kind, int32_t level, int32_t area);
  void PlayDropEffect(int32_t area, bool forCell);
  void ShowAreaState(int32_t n, bool open, bool locked);
  float ScaleOfLevel(int32_t level) const;

  idleHeroGameManager& s_;
};

}  // namespace game
