/*
 * Builds the record's two starting states, all zero for the reader and the initialisers for a new
 * game.
 */
#include "persistence/game_save_data.h"

#include "persistence/type_player.h"

namespace game {

// A fresh record carries new-game values, so each field is cleared by hand; a field added without
// a line here would keep its initialiser.
gameSaveData::gameSaveStatus gameSaveData::gameSaveStatus::Bare() {
  gameSaveStatus r;
  r.gameLevel = 0;
  r.gameSubLevel = 0;
  r.bloodLevel = 0;
  r.spearNumLevel = 0;
  r.spearPowerLevel = 0;
  r.runSpeedLevel = 0;
  r.choosenSkinIndex = 0;
  r.choosenSpearSkinIndex = 0;
  r.currGameOffTime.clear();
  r.gameMoney = 0;
  r.gameDiamond = 0;
  r.isMusicOn = false;
  r.isSoundOn = false;
  r.isVibrateOn = false;
  r.heroLevel = 0;
  r.wallLevel = 0;
  r.dizzyLevel = 0;
  r.unlockedAreaNum = 0;
  r.heroAreaList.clear();
  r.areaLevel = 0;
  return r;
}

void gameSaveData::initGameSaveData() { gameData = gameSaveStatus{}; }

gameSaveData::heroAreaAttribute gameSaveData::StartingHero() {
  return {0, static_cast<int32_t>(TYPE_PLAYER::NEAR), 1};
}

}  // namespace game
