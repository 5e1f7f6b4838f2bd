// The session of a game scene: loads or creates the save record, builds the board of
// heroes, chooses the level's scenery and waves, runs the wave spawner and the
// nearest-monster query, starts the fight, decides the end of the level once, and saves
// when the level is left or the application pauses or quits. Every other behaviour
// reaches it through Instance.
//
// The session is the front over parts with one job each: FightState (the level's
// outcome), WaveRunner (the monsters of the running level), HeroRoster (the heroes on the
// board and its areas) and SessionSaving (the save moments).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "persistence/game_prefs.h"
#include "persistence/game_save_data.h"
#include "persistence/type_player.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "session/color32.h"
#include "session/entity_info_enemy.h"
#include "session/fight_state.h"

namespace zd {
class AudioSource;
class GameObject;
class ParticleEffect;
class RenderSettings;
}  // namespace zd

namespace game {

class UIController;
class idleHuntHeroController;
class idleHuntMonsterController;

class idleHeroGameManager : public zd::Behaviour {
 public:
  // The hero templates of one kind, by level (index = level - 1): resource paths.
  struct heroPrefabAttrib {
    std::vector<std::string> heroPrefab;
  };

  static constexpr int32_t kTargetFrameRate = 60;
  static constexpr float kResultDelay = 2.0f;
  static constexpr float kDropLift = 5.7f;
  static constexpr float kDropTime = 0.3f;

  // The live session; reads as none once its scene is unloaded.
  static zd::Handle<idleHeroGameManager> Instance;

  // [SECTION] scene references and level state
  zd::Handle<UIController> uiController;
  zd::Handle<zd::GameObject> heroMainCamera;
  zd::Handle<zd::GameObject> sceneGrp;
  std::vector<zd::Handle<zd::GameObject>> gameScenes;
  std::vector<Color32> FogColor;  // by environment, as gameScenes
  // Receives the fog colour of the environment shown.
  zd::Handle<zd::RenderSettings> sceneRenderSettings;
  bool isBonusLevel = false;
  int32_t MAX_ENEMY = 16;  // the scene value; the level's monster total is added at start

  // The fight view the camera moves to when the fight starts.
  zd::Vec3 fightCameraPosition;
  zd::Vec3 fightCameraEuler;
  float fightCameraMoveTime = 1.2f;

  std::string gameDataFile;  // the save file's name with the store's extension
  std::string gameDataTag;
  std::string gameCurrentTimeStr = "2017";
  bool haveGotOfflineGoldNow = false;
  // The save-data holder; the record is gameStutasData->gameData.
  std::unique_ptr<gameSaveData> gameStutasData;

  bool isGameStarted = false;
  bool isCameraToFightPos = false;
  bool isReloading = false;
  bool isStartShot = false;
  // The level's outcome; the two flags below and the display's are views of it.
  FightState fight;
  FightFlag isWaitingForResult{FightState::Fact::WaitingForResult, fight};
  FightFlag currLevelSucceed{FightState::Fact::LevelSucceed, fight};

  std::vector<zd::Handle<idleHuntMonsterController>> currMonsterList;
  std::vector<zd::Handle<idleHuntHeroController>> currHeroList;
  zd::Handle<zd::GameObject> CurrentEnemyNear;
  std::vector<zd::Handle<zd::GameObject>> spearList;  // projectiles in flight

  // [SECTION] fields held for other behaviours
  bool isAutoSungMay = false;
  bool isPhoneVibrate = true;
  zd::Handle<zd::AudioSource> bgmController;
  float reloadInterval = 1.5f;
  std::vector<float> PowerMultiNum{1.0f, 1.0f};
  float currPowerMultiNum = 1.0f;
  float baseMaxPower = 12.0f;
  float baseMinPitchPower = 3.0f;
  int32_t baseCoinNum = 100;
  zd::Vec3 mapCenter;  // the base the monsters walk to
  std::string monsterDmgNormalTxtEffect;
  std::string monsterDmgCriticalTxtEffect;
  std::string rabbitConinBlastPrefab;
  std::string boosCrownEffectPrefab;
  zd::Handle<zd::ParticleEffect> DamageEnemy;

  // [SECTION] level map and waves
  std::vector<std::string> listMapLv;
  std::vector<EntityInfoEnemy> listEnemys;
  int32_t countEnemyReal = 0;
  int32_t countEnemy = 1;
  float MaxTimeCreateEnemy = 0.9f;
  float TimeCreateEnemy = 0.0f;
  int32_t CURRENT_ENEMY_HP = 16;
  int32_t indexLevelBonusBoss = 2;
  std::vector<std::string> monsterPrefabs;  // resource paths by monster kind
  zd::Handle<zd::GameObject> monsterSpawenGrp;
  std::vector<zd::Vec3> listPosEnemy;                    // even points ("spawnPosGrp_Chan")
  std::vector<zd::Vec3> listPosEnemyLe;                  // odd points ("spawnPosGrp_Le")
  std::vector<zd::Handle<zd::GameObject>> listGoEnemys;  // not yet handed to a melee hero
  zd::Handle<zd::GameObject> closest;
  zd::Handle<zd::GameObject> Tutorial_BonusLv;

  // [SECTION] hero roster and areas
  std::vector<heroPrefabAttrib> heroPrefabs;  // by kind
  int32_t maxMergeAreaNum = 15;
  std::vector<int32_t> listIndex;  // cell -> area
  int32_t lastNewHeroPutAreaID = 0;
  int32_t indexCellPlayer = 0;
  std::string heroUpdateEffect;
  std::string newAreaEffect;
  std::vector<float> ListScale_PlayerNear;
  std::vector<float> HP_PlayerNear;
  std::vector<float> Damage_PlayerNear;
  std::vector<float> Damage_PlayerFar;
  std::vector<float> Damage_PlayerPhep;
  float heroMaxLifeNum = 500;
  std::vector<int32_t> listUnlockedPlayerNear;
  std::vector<int32_t> listUnlockedPlayerFar;
  std::vector<int32_t> listUnlockedPlayerPhep;

  idleHeroGameManager();

  // [SECTION] lifecycle
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  // [SECTION] main loop and the end of a level
  void creatLevel(int level = 0);
  void startCurrGame();
  void finishedCameraFight();
  void getPowerMultiNumShot();
  bool judgeAllMonsterDeath() const;
  bool judgeAllHeroDeath() const;
  // A monster died: it leaves the list, and the last one of the level wins it.
  void MonsterDied(idleHuntMonsterController* monster);
  // A monster touched the barrier: the level ends, its loss comes a second later.
  void BarrierReached();
  void showLevelResult(bool isSucceed);
  void showResultMenu();
  void allHuntsVictory();
  void IncreamentNextLevel();
  void restartScene();
  void startRefreshUI();
  // The scratch across the screen when a monster strikes the barrier.
  void ShowScratch();
  void ShowShotTutorial();

  // [SECTION] save record
  void loadGame();
  void creatGameData();
  // False when nothing reached the disk (no holder, or the write failed).
  bool saveGame();
  std::string saveCurrentTimeToString();

  // [SECTION] level map and waves
  void LoadMapLevel();
  void SetupBonusLevel();
  // Adds the level's monsters to MAX_ENEMY and starts CURRENT_ENEMY_HP from it.
  void CountEnemies();
  void RunWaveSpawner();
  void CreateMonsterNew(int indexEnemy, int indexCurrEnemy, bool isBoss, bool isChan);
  zd::GameObject* FindClosestEnemy();
  zd::GameObject* FindClosestEnemyList(zd::GameObject* player);

  // [SECTION] hero roster and areas
  void creatAreaHeros(bool isInit);
  void CreateAreaUnlock();
  void buyMoreArea();
  // In a bonus level also the saved board must have a free open area.
  bool isHasEmptyArea();
  // False (and nothing counted) when the hero found no free area.
  bool buyMoreHeros(TYPE_PLAYER type);
  // False when no free area was found: an area never holds two heroes. In a bonus level
  // the hero stands in a free area of the bonus layout, and its saved entry takes the
  // lowest free open area of the saved board.
  bool AddNewHeroByType(TYPE_PLAYER type);
  void AddNewHeroByTypeWithLevelCell(int indexType, int level, int indexCell, bool isShowEffect);
  void AddNewHeroByTypeWithLevelCellGrid(int indexType, int level, int indexCellGrid,
                                         bool isShowEffect);
  bool CheckExistUnlockedByType(int indexType, int index) const;
  void AddPlayerUnlockToList(int type, int indexLevel);
  void showNewHeroPutEffect();
  void showNewHeroPutEffectCell();

  // [SECTION] helpers for other behaviours
  // The record, or nullptr before the game is loaded.
  gameSaveData::gameSaveStatus* record() const {
    return gameStutasData ? &gameStutasData->gameData : nullptr;
  }
  // "BaseZandroveGrp/mergeArea/area<n>" under sceneGrp; nullptr when missing.
  zd::GameObject* AreaObject(int32_t n) const;
  // Its "heroGrp"; nullptr when missing.
  zd::GameObject* AreaHeroGroup(int32_t n) const;
  // The hero template of a kind and level; empty when there is none.
  std::string HeroTemplate(int32_t kind, int32_t level) const;
  // "PlayerNear", "PlayerFar" or "PlayerPhep" followed by the level.
  static std::string HeroName(int32_t kind, int32_t level);
  static GamePrefs Prefs();

  void Describe(nlohmann::ordered_json& out) const override;
};

}  // namespace game
