// The save record: all progress that is not a preference. The session keeps the holder;
// every other part reaches the record as holder.gameData.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class gameSaveData {
 public:
  // One hero on the board of a normal level.
  struct heroAreaAttribute {
    int32_t areaID = 0;         // board area 0..14
    int32_t heroType = 0;       // a TYPE_PLAYER value
    int32_t heroAreaLevel = 0;  // from 1

    bool operator==(const heroAreaAttribute&) const = default;
  };

  // Fields in the order they are written. The initialisers are a new game's values; the
  // reader starts from Bare() instead, so a property missing from the file reads as 0,
  // false, "" or an empty list.
  struct gameSaveStatus {
    int32_t gameLevel = 1;  // the level to play next
    int32_t gameSubLevel = 1;
    int32_t bloodLevel = 1;
    int32_t spearNumLevel = 1;
    int32_t spearPowerLevel = 1;
    int32_t runSpeedLevel = 1;
    int32_t choosenSkinIndex = 0;
    int32_t choosenSpearSkinIndex = 0;
    std::string currGameOffTime;  // stamp of the first save
    int32_t gameMoney = 150;
    int32_t gameDiamond = 0;
    bool isMusicOn = true;
    bool isSoundOn = true;
    bool isVibrateOn = true;
    int32_t heroLevel = 0;  // heroes bought so far
    int32_t wallLevel = 0;
    int32_t dizzyLevel = 0;
    int32_t unlockedAreaNum = 15;  // areas 0..unlockedAreaNum-1 are open
    std::vector<heroAreaAttribute> heroAreaList;
    int32_t areaLevel = 0;

    static gameSaveStatus Bare();

    bool operator==(const gameSaveStatus&) const = default;
  };

  gameSaveStatus gameData;

  // Replaces the record by a new game's record (no heroes yet: the board adds the
  // starting hero when it builds a new game).
  void initGameSaveData();

  // The one hero a new game starts with: area 0, near, level 1.
  static heroAreaAttribute StartingHero();
};

}  // namespace game
