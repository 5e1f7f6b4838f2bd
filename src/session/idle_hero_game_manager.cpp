/*
 * Runs a level from scene start to reload. Start loads or creates the save record, builds the
 * board and fills the wave list; Update then spawns monsters and tracks the nearest one while the
 * fight runs. The lists, counters and record live here as shared state, and short-lived helpers
 * such as HeroRoster and WaveRunner work on them through a reference to the session. Outcomes go
 * to the fight state as events, the result panel follows after kResultDelay, and restartScene
 * saves before it loads the next scene.
 */
#include "session/idle_hero_game_manager.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "combat/stg3d_time.h"
#include "persistence/game_save_file.h"
#include "persistence/game_stores.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/model.h"
#include "platform/render_settings.h"
#include "platform/save_store.h"
#include "platform/tween.h"
#include "services/analytics_control.h"
#include "services/sound_manager.h"
#include "session/bonus_level_setup.h"
#include "session/cell_area_table.h"
#include "session/enemy_count.h"
#include "session/hero_roster.h"
#include "session/level_environment.h"
#include "session/level_map.h"
#include "session/session_saving.h"
#include "session/spawn_point_table.h"
#include "session/template_copy.h"
#include "session/unlocked_player_lists.h"
#include "session/wave_runner.h"
#include "session/wave_spawner.h"
#include "ui/ui_controller.h"

namespace game {

zd::Handle<idleHeroGameManager> idleHeroGameManager::Instance;

namespace {

void SetActive(const zd::Handle<zd::GameObject>& g, bool value) {
  if (g) g->SetActive(value);
}

}  // namespace

idleHeroGameManager::idleHeroGameManager()
    : gameDataFile(std::string(GameSaveFile::kSaveFileName) + zd::SaveStore::kExtension),
      gameDataTag(GameSaveFile::kGameDataTag) {}

GamePrefs idleHeroGameManager::Prefs() { return GameStores::Get().prefs(); }

// [SECTION] lifecycle

void idleHeroGameManager::Awake() {
  // The first session to wake takes the slot. As a handle it reads empty once that session is
  // gone, so the session of a later scene can take it.
  if (!Instance) Instance = this;
  zd::Engine::Get().time.targetFrameRate = kTargetFrameRate;
}

// The order matters. The record is loaded first because the environment, the waves and the
// analytics event read gameLevel from it. listIndex must be filled before SetupBonusLevel, which
// places heroes by cell, and CountEnemies needs the finished listEnemys.
void idleHeroGameManager::Start() {
  spearList.clear();
  currMonsterList.clear();
  currLevelSucceed = false;

  loadGame();
  zd::Engine::Get().screen.sleepAllowed = false;
  creatLevel();

  isGameStarted = false;
  if (uiController) uiController->showMainMenu();

  UnlockedPlayerLists(Prefs(), listUnlockedPlayerNear, listUnlockedPlayerFar,
                      listUnlockedPlayerPhep)
      .Load();
  listIndex = CellAreaTable::MakeListIndex();

  if (isBonusLevel)
    SetupBonusLevel();
  else
    LoadMapLevel();
  CountEnemies();
  // Dropped until the analytics suite is ready.
  if (const gameSaveData::gameSaveStatus* r = record())
    AnalyticsControl::LogLevelStart(r->gameLevel);
}

void idleHeroGameManager::Update() {
  // over() turns true only when the result is shown, so the loop keeps running between the
  // decision and the panel. isGameStarted is tested again after the spawner and after the shot, as
  // either step may end the fight and the rest of the frame is then skipped.
  if (fight.over() || !isGameStarted) return;
  RunWaveSpawner();
  if (!isGameStarted) return;
  if (isCameraToFightPos && !isReloading) {
    getPowerMultiNumShot();
    if (!isGameStarted) return;
  }
  CurrentEnemyNear = FindClosestEnemy();
}

void idleHeroGameManager::OnApplicationPause(bool paused) {
  // A paused app can be ended by the system without a quit call, so progress is saved here as
  // well.
  if (paused) saveGame();
}

void idleHeroGameManager::OnApplicationQuit() { saveGame(); }

// [SECTION] main loop and the end of a level

void idleHeroGameManager::creatLevel(int /*level*/) {
  fight.ClearDecision();
  currMonsterList.clear();
  if (stg3DTime::time) stg3DTime::time->clearAllTimers();

  LevelEnvironment env = LevelEnvironment::ForLevel(record() ? record()->gameLevel : 1);
  // At most one scene is shown; an environment outside the list hides them all. FogColor runs
  // parallel to gameScenes, and where it is shorter the present fog colour stays.
  for (size_t i = 0; i < gameScenes.size(); ++i) {
    bool shown = static_cast<int32_t>(i) == env.environment;
    SetActive(gameScenes[i], shown);
    if (shown && sceneRenderSettings && i < FogColor.size())
      sceneRenderSettings->environment.fogColor = FogColor[i].ToColor();
  }
  if (env.storesIndexImgMap) Prefs().SetInt(PrefKeys::indexImgMap, env.environment);
}

// The fight opens in two steps. isGameStarted lets Update spawn monsters at once, while
// isCameraToFightPos, set by finishedCameraFight, holds back the shooting until the camera has
// arrived.
void idleHeroGameManager::startCurrGame() {
  isGameStarted = true;
  fight.Tell(FightState::Event::Start);
  // With no camera move to wait for, the second step follows immediately.
  if (isBonusLevel || !heroMainCamera) {
    idleHeroGameManager* live = Instance ? Instance.Get() : this;
    live->finishedCameraFight();
  } else {
    zd::Engine& engine = zd::Engine::Get();
    // Both tweens last equally long and only the move reports its end, so finishedCameraFight runs
    // once. The handle covers a session destroyed while the camera is moving.
    zd::Handle<idleHeroGameManager> self(this);
    engine.tweens.Rotate(heroMainCamera.Get(), fightCameraEuler, fightCameraMoveTime)
        .SetEase(zd::Ease::InOutQuad);
    engine.tweens.Move(heroMainCamera.Get(), fightCameraPosition, fightCameraMoveTime)
        .SetEase(zd::Ease::InOutQuad)
        .OnComplete([self] {
          if (self) self->finishedCameraFight();
        });
  }
  if (UIController* ui = uiController.Get()) {
    SetActive(ui->mainMunGrp, false);
    SetActive(ui->Auto_Btn, !isBonusLevel);
  }
}

void idleHeroGameManager::finishedCameraFight() {
  isCameraToFightPos = true;
  if (uiController) uiController->showFightStartMenu();
}

// Update calls this on each frame once the camera is in place and no reload is running. A level
// that is decided but not yet shown is left alone.
void idleHeroGameManager::getPowerMultiNumShot() {
  if (isWaitingForResult) return;
  isStartShot = true;
  if (uiController) uiController->getPowerMultiNum();
}

// Both halves are needed, because the board can be empty between two waves. With 5 entries in
// listEnemys and countEnemyReal at 3, an empty board is not yet a win.
bool idleHeroGameManager::judgeAllMonsterDeath() const {
  return WaveRunner::NoneLeft(*this) && countEnemyReal >= static_cast<int32_t>(listEnemys.size());
}

bool idleHeroGameManager::judgeAllHeroDeath() const { return HeroRoster::NoneLeft(*this); }

void idleHeroGameManager::MonsterDied(idleHuntMonsterController* monster) {
  // Forget has to come before the test, or the dying monster would still count as left and the
  // last death would not end the level.
  WaveRunner(*this).Forget(monster);
  if (!judgeAllMonsterDeath()) return;
  zd::Engine& engine = zd::Engine::Get();
  // Spears still listed go with the last monster; handles that are already empty are skipped.
  for (const auto& spear : spearList)
    if (zd::GameObject* g = spear.Get()) engine.Destroy(g);
  spearList.clear();
  showLevelResult(true);
}

// Reports the event and nothing more; scheduling the result panel is the work of showLevelResult.
void idleHeroGameManager::BarrierReached() { fight.Tell(FightState::Event::BarrierReached); }

// Returns at once while a result is pending or the panel is up. A barrier that falls during the
// delay after a win therefore neither turns it into a loss nor schedules a second panel.
void idleHeroGameManager::showLevelResult(bool isSucceed) {
  UIController* ui = uiController.Get();
  if (isWaitingForResult) return;
  if (ui && ui->resultMenu && ui->resultMenu->activeSelf()) return;
  // Told before the heroes cheer and the panel is scheduled, so that whatever reads the flags from
  // here on sees the level as decided.
  fight.Tell(isSucceed ? FightState::Event::MonstersCleared : FightState::Event::Defeated);
  CancelInvoke("showResultMenu");
  if (SoundManager::instance) SoundManager::instance->StopReloadBulletAudioBtn();
  if (isSucceed) (Instance ? Instance.Get() : this)->allHuntsVictory();
  Invoke("showResultMenu", kResultDelay, [this] { showResultMenu(); });
}

void idleHeroGameManager::showResultMenu() {
  // Cleared first, so that Update spawns no more monsters behind the panel.
  isGameStarted = false;
  WaveRunner(*this).RemoveSurvivors();
  // The panel gets the stored decision, which was made kResultDelay earlier, and does not judge
  // the board again.
  if (uiController) uiController->showBattleResultMenu(currLevelSucceed);
}

void idleHeroGameManager::allHuntsVictory() { HeroRoster(*this).Cheer(); }

void idleHeroGameManager::IncreamentNextLevel() {
  if (!record()) return;
  // Changes only the record: the running level keeps its waves, and the new number counts when the
  // next scene's Start reads it. At the largest int32 value it stays put instead of overflowing.
  if (record()->gameLevel < std::numeric_limits<int32_t>::max()) ++record()->gameLevel;
}

void idleHeroGameManager::restartScene() {
  // Saved before the scene change, because the next session loads its record from the save and not
  // from this object.
  saveGame();
  HeroRoster(*this).RestForReload();
  UIController* shared = UIController::instance ? UIController::instance.Get() : uiController.Get();
  if (shared) shared->LoadUINewLevel();
  zd::Engine& engine = zd::Engine::Get();
  // A bonus level leads back to the normal board's scene; any other level loads its own scene
  // again, with the gameLevel the record now holds.
  if (isBonusLevel)
    engine.LoadScene("idleMergeZandrove");
  else
    engine.LoadScene(engine.activeSceneName());
}

void idleHeroGameManager::startRefreshUI() {
  if (uiController) uiController->refreshGameStatusUI();
}

void idleHeroGameManager::ShowScratch() {
  if (uiController) uiController->showScrach();
}

void idleHeroGameManager::ShowShotTutorial() {
  if (Prefs().GetFlag(PrefKeys::Tutorial2)) return;
  if (uiController) SetActive(uiController->TutorialShoot_Panel, true);
  // Time is still stopped when this returns, so the code that closes the panel has to restore
  // timeScale.
  zd::Engine::Get().time.timeScale = 0;
}

// [SECTION] save record

void idleHeroGameManager::loadGame() {
  // The record must be stored before creatAreaHeros runs, since HeroRoster::Build returns at once
  // without one. Both branches leave gameStutasData set, which is why the settings below read it
  // unchecked.
  if (std::unique_ptr<gameSaveData> loaded = SessionSaving::Load()) {
    gameStutasData = std::move(loaded);
    creatAreaHeros(false);
  } else {
    creatGameData();
  }
  // A new record's settings are applied too: the global sound pause outlives scenes, and
  // a record that says sound is on must not start muted.
  if (UIController* ui = uiController.Get()) {
    const gameSaveData::gameSaveStatus& r = gameStutasData->gameData;
    // The handlers take the opposite of the stored flag: isMusicOn true becomes
    // musicOptionClick(false).
    ui->musicOptionClick(!r.isMusicOn);
    ui->soundEffectOptionClick(!r.isSoundOn);
    ui->vibrateOptionClick(!r.isVibrateOn);
  }
}

void idleHeroGameManager::creatGameData() {
  gameStutasData = std::make_unique<gameSaveData>();
  gameStutasData->initGameSaveData();
  creatAreaHeros(true);
}

bool idleHeroGameManager::saveGame() {
  return SessionSaving::Save(gameStutasData.get(), gameCurrentTimeStr, haveGotOfflineGoldNow,
                             gameDataFile);
}

// Also keeps the text in gameCurrentTimeStr, the member that saveGame hands on to SessionSaving.
std::string idleHeroGameManager::saveCurrentTimeToString() {
  gameCurrentTimeStr = SessionSaving::CurrentTimeText();
  return gameCurrentTimeStr;
}

// [SECTION] level map and waves

void idleHeroGameManager::LoadMapLevel() {
  const std::vector<std::string>& builtIn = LevelMap::BuiltInMap();
  // The built-in entries go behind those listMapLv already holds, and they must be in before the
  // map is made from the list.
  listMapLv.insert(listMapLv.end(), builtIn.begin(), builtIn.end());
  LevelMap map(listMapLv);
  std::vector<EntityInfoEnemy> waves =
      map.WavesForLevel(record() ? record()->gameLevel : 1, zd::Engine::Get().random);
  listEnemys.insert(listEnemys.end(), waves.begin(), waves.end());
}

void idleHeroGameManager::SetupBonusLevel() {
  GamePrefs prefs = Prefs();
  BonusLevelPlan plan = BonusLevelSetup::Prepare(prefs, zd::Engine::Get().random);
  SetActive(Tutorial_BonusLv, plan.showTutorialBonusLv);
  indexLevelBonusBoss = plan.indexLevelBonusBoss;
  // Kind 0 at level 1, with no drop effect. This path writes no saved entry, so the heroes lent
  // for the bonus level never join the player's board.
  for (int32_t cell : plan.heroCells) AddNewHeroByTypeWithLevelCell(0, 1, cell, false);
  listEnemys.push_back(plan.bossEntry);
}

void idleHeroGameManager::CountEnemies() {
  // MAX_ENEMY goes in as well as out, so the result can depend on the value it held before. Start
  // calls this once, after the wave list is complete.
  EnemyCount count = EnemyCount::Count(MAX_ENEMY, listEnemys);
  MAX_ENEMY = count.MAX_ENEMY;
  CURRENT_ENEMY_HP = count.CURRENT_ENEMY_HP;
}

void idleHeroGameManager::RunWaveSpawner() {
  // Tick returns what is due this frame as orders, and the monsters are created after it has
  // finished, so creating one cannot disturb its pass over listEnemys.
  std::vector<SpawnOrder> orders =
      WaveSpawner::Tick(listEnemys, countEnemyReal, countEnemy, MaxTimeCreateEnemy, TimeCreateEnemy,
                        zd::Engine::Get().time.deltaTime);
  for (const SpawnOrder& o : orders)
    CreateMonsterNew(o.indexEnemy, o.indexCurrEnemy, o.isBoss, o.isChan);
}

void idleHeroGameManager::CreateMonsterNew(int indexEnemy, int indexCurrEnemy, bool isBoss,
                                           bool isChan) {
  // When no monster could be created, the banner and the status display stay as they are.
  if (!WaveRunner(*this).Create(indexEnemy, indexCurrEnemy, isBoss, isChan)) return;
  UIController* ui = uiController.Get();
  if (isBoss && ui && ui->gamestateGrp) {
    // The banner is optional in the scene. Its tween is restarted by id so that it plays again for
    // a later boss.
    if (zd::Transform* banner = ui->gamestateGrp->transform.Find("bossInfor")) {
      banner->gameObject().SetActive(true);
      zd::TweenAnimation::RestartById(banner->gameObject(), "bossInfor");
    }
  }
  if (uiController) uiController->refreshGameStatusUI();
}

zd::GameObject* idleHeroGameManager::FindClosestEnemy() { return WaveRunner(*this).Nearest(); }

zd::GameObject* idleHeroGameManager::FindClosestEnemyList(zd::GameObject* player) {
  return WaveRunner(*this).NearestFree(player);
}

// [SECTION] hero roster and areas

zd::GameObject* idleHeroGameManager::AreaObject(int32_t n) const {
  // Areas are found by path, so the scene's object names must match: n = 2 looks for area2 under
  // BaseZandroveGrp/mergeArea. A negative or absent area gives null, which the callers in
  // HeroRoster check.
  if (!sceneGrp || n < 0) return nullptr;
  zd::Transform* t = sceneGrp->transform.Find("BaseZandroveGrp/mergeArea/area" + std::to_string(n));
  return t ? &t->gameObject() : nullptr;
}

zd::GameObject* idleHeroGameManager::AreaHeroGroup(int32_t n) const {
  zd::GameObject* area = AreaObject(n);
  zd::Transform* t = area ? area->transform.Find("heroGrp") : nullptr;
  return t ? &t->gameObject() : nullptr;
}

// Kinds count from 0 and levels from 1: kind 1 at level 3 reads heroPrefabs[1].heroPrefab[2].
// Anything out of range gives an empty string, which HeroRoster::Place logs as a missing template.
std::string idleHeroGameManager::HeroTemplate(int32_t kind, int32_t level) const {
  if (kind < 0 || kind >= static_cast<int32_t>(heroPrefabs.size())) return {};
  const std::vector<std::string>& byLevel = heroPrefabs[static_cast<size_t>(kind)].heroPrefab;
  if (level < 1 || level > static_cast<int32_t>(byLevel.size())) return {};
  return byLevel[static_cast<size_t>(level - 1)];
}

// Kind 2 at level 4 gives "PlayerPhep4". An unknown kind gives an empty string, and Place then
// leaves the copy's name alone.
std::string idleHeroGameManager::HeroName(int32_t kind, int32_t level) {
  const char* prefix = nullptr;
  switch (kind) {
    case 0:
      prefix = "PlayerNear";
      break;
    case 1:
      prefix = "PlayerFar";
      break;
    case 2:
      prefix = "PlayerPhep";
      break;
    default:
      return {};
  }
  return prefix + std::to_string(level);
}

// A HeroRoster holds nothing but a reference to the session, so a fresh one for each call loses no
// state.
void idleHeroGameManager::creatAreaHeros(bool isInit) { HeroRoster(*this).Build(isInit); }
void idleHeroGameManager::CreateAreaUnlock() { HeroRoster(*this).MarkNextArea(); }
void idleHeroGameManager::buyMoreArea() { HeroRoster(*this).BuyArea(); }
bool idleHeroGameManager::isHasEmptyArea() { return HeroRoster(*this).HasEmptyArea(); }

void idleHeroGameManager::showNewHeroPutEffect() {
  HeroRoster(*this).ShowPutEffect(lastNewHeroPutAreaID);
}
// The drop callback passes no area, so the one stored by AddAtArea is used.
void idleHeroGameManager::showNewHeroPutEffectCell() {
  HeroRoster(*this).ShowPutEffect(indexCellPlayer);
}

bool idleHeroGameManager::buyMoreHeros(TYPE_PLAYER type) {
  if (!AddNewHeroByType(type)) return false;
  // The record's heroLevel goes up by one for each hero bought here; it is not the level of a
  // single hero. A purchase that placed nothing leaves it unchanged.
  if (record() && record()->heroLevel < std::numeric_limits<int32_t>::max()) ++record()->heroLevel;
  return true;
}

bool idleHeroGameManager::AddNewHeroByType(TYPE_PLAYER type) {
  if (!HeroRoster(*this).AddNew(type)) return false;
  auto kind = static_cast<int32_t>(type);
  // Unlock indexes count from 0 while hero levels count from 1, so index 0 stands for the level-1
  // hero just placed. It joins the list before the panel opens, so the next hero of this kind
  // shows no panel.
  if (!CheckExistUnlockedByType(kind, 0)) {
    AddPlayerUnlockToList(kind, 0);
    if (uiController) uiController->ShowUnlockedPlayerPanel(type, 0);
  }
  return true;
}

void idleHeroGameManager::AddNewHeroByTypeWithLevelCell(int indexType, int level, int indexCell,
                                                        bool isShowEffect) {
  HeroRoster(*this).AddAtCell(indexType, level, indexCell, isShowEffect);
}

void idleHeroGameManager::AddNewHeroByTypeWithLevelCellGrid(int indexType, int level,
                                                            int indexCellGrid, bool isShowEffect) {
  HeroRoster(*this).AddAtArea(indexType, level, indexCellGrid, isShowEffect);
}

bool idleHeroGameManager::CheckExistUnlockedByType(int indexType, int index) const {
  return UnlockedPlayerLists::CheckExistUnlockedByType(
      listUnlockedPlayerNear, listUnlockedPlayerFar, listUnlockedPlayerPhep, indexType, index);
}

void idleHeroGameManager::AddPlayerUnlockToList(int type, int indexLevel) {
  UnlockedPlayerLists(Prefs(), listUnlockedPlayerNear, listUnlockedPlayerFar,
                      listUnlockedPlayerPhep)
      .AddPlayerUnlockToList(type, indexLevel);
}

void idleHeroGameManager::Describe(nlohmann::ordered_json& out) const {
  // Without a record both keys are left out, not written as zero.
  if (const gameSaveData::gameSaveStatus* r = record()) {
    out["gameLevel"] = r->gameLevel;
    out["gameMoney"] = r->gameMoney;
  }
  out["isGameStarted"] = isGameStarted;
  // The cast reads the flag's present value, so the output gets a plain bool.
  out["isWaitingForResult"] = static_cast<bool>(isWaitingForResult);
  out["currLevelSucceed"] = static_cast<bool>(currLevelSucceed);
  out["countEnemyReal"] = countEnemyReal;
  out["MAX_ENEMY"] = MAX_ENEMY;
  out["CURRENT_ENEMY_HP"] = CURRENT_ENEMY_HP;
  out["monsters"] = currMonsterList.size();
  // This is the length of the list, which includes handles of deleted heroes, so it can be higher
  // than the number still standing.
  out["heroes"] = currHeroList.size();
}

}  // namespace game
