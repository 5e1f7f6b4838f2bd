// The session in a real game scene: the start of a game, the board built from the record,
// the level's scenery, the fight start, the end of a level and the save moments.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/idle_hunt_monster_controller.h"
#include "content/hud_builder.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/model.h"
#include "platform/render_settings.h"
#include "platform/ui/ui_slider.h"
#include "session/game_scene_fixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using testing::GameSceneTest;
using Entry = gameSaveData::heroAreaAttribute;

// The outline tint of the closed areas beyond the next one to open; open areas and the next one
// are black.
constexpr zd::Color kGrey{0.55f, 0.55f, 0.55f};

// Expects an outline that exists and carries a Model; neither is checked, so a wrong child name
// crashes the test instead of failing it.
zd::Color OutlineTint(zd::GameObject* outline) { return outline->GetComponent<zd::Model>()->tint; }

// Kill and Spawned change the session's lists by hand, because they go round the game's own
// spawning and dying. A test that uses them must leave the lists and counters as the session would
// expect to find them.
class SessionTest : public GameSceneTest {
 protected:
  // The monster objects alive under the spawn groups.
  std::vector<idleHuntMonsterController*> Monsters() const {
    // Looks through the scene objects and not through currMonsterList, so a test can tell a
    // monster that was only dropped from the list from one that is really gone.
    return session().monsterSpawenGrp->GetComponentsInChildren<idleHuntMonsterController>();
  }
  // What a monster's death does to the session's counters and lists.
  void Kill(idleHuntMonsterController* monster) {
    auto& list = session().currMonsterList;
    list.erase(
        std::remove(list.begin(), list.end(), zd::Handle<idleHuntMonsterController>(monster)),
        list.end());
    // Despite its name this counter counts monsters, one for each, and the progress bar is worked
    // out from it.
    --session().CURRENT_ENEMY_HP;
    // The object goes away during a later frame, so callers run one before they look at the scene
    // again.
    engine->Destroy(&monster->gameObject());
  }
  // Starts the fight and waits for the camera to reach the fight view.
  void StartFight() {
    session().startCurrGame();
    // The extra 0.05 s is three frames, so rounding the move time to whole frames cannot leave the
    // camera just short of its goal.
    Run(session().fightCameraMoveTime + 0.05);
  }
  // Both lists are filled in the order of the calls. The melee test below depends on this, since
  // the first monster spawned is the one shared when none is left to hand out.
  zd::GameObject* Spawned(const std::string& path, zd::Vec3 at) {
    zd::GameObject* g = engine->Instantiate(path, at, zd::Quat::Identity());
    session().currMonsterList.push_back(g->GetComponent<idleHuntMonsterController>());
    session().listGoEnemys.push_back(g);
    return g;
  }
};

// [SECTION] start of a game

TEST_F(SessionTest, ANewGameHasTheRecordOfAFirstStart) {
  // Must be set up before Load, because the message is logged while the game starts.
  zd::LogCapture log;
  Load();
  EXPECT_NE(log.infos.find("Can't load from file "
                           "idleheroKorvathMergeZandroveGameDataFile202011.json file does not "
                           "exist, then init all game data."),
            std::string::npos);
  const auto& r = record();
  EXPECT_EQ(r.gameLevel, 1);
  EXPECT_EQ(r.gameMoney, 150);
  EXPECT_EQ(r.unlockedAreaNum, 15);
  EXPECT_TRUE(r.isMusicOn && r.isSoundOn && r.isVibrateOn);
  // An entry reads area, hero type, level: one hero of type 0 at level 1 in area 0.
  EXPECT_EQ(r.heroAreaList, (std::vector<Entry>{{0, 0, 1}}));

  ASSERT_EQ(session().currHeroList.size(), 1u);
  idleHuntHeroController* hero = session().currHeroList[0].Get();
  EXPECT_EQ(hero->gameObject().name, "PlayerNear1");
  EXPECT_EQ(hero->transform().parent(), &session().AreaHeroGroup(0)->transform);
  EXPECT_EQ(hero->areaID, 0);
  EXPECT_EQ(hero->belongedToAreaID, 0);
  // The scale list starts at level 1, so a hero of level L uses element L - 1.
  EXPECT_FLOAT_EQ(hero->transform().localScale.x, session().ListScale_PlayerNear[0]);
  // With all 15 areas unlocked there is no next area to buy, so no lock picture shows anywhere.
  for (int n = 0; n < 15; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(OutlineTint(AreaChild(n, "areaOutline")), zd::Color::Black());
    EXPECT_TRUE(AreaChild(n, "areaBg")->activeSelf());
    EXPECT_FALSE(AreaChild(n, "Lock_Img")->activeSelf());
  }
  EXPECT_EQ(session().listUnlockedPlayerNear, std::vector<int32_t>{0});
  EXPECT_TRUE(session().listUnlockedPlayerFar.empty());
  // The table from cell to area, holding each area from 0 to 14 once. Its first five entries are
  // where the first bonus level puts its heroes.
  EXPECT_EQ(session().listIndex,
            (std::vector<int32_t>{3, 1, 0, 2, 4, 8, 6, 5, 7, 9, 13, 11, 10, 12, 14}));
  // Nothing is written before the first save moment.
  EXPECT_FALSE(fs::exists(SavePath()));
}

TEST_F(SessionTest, TheBoardIsBuiltFromTheRecord) {
  struct Case {
    int32_t unlockedAreaNum;
    std::vector<Entry> heroes;
  };
  // The first case lists area 2 before area 1, which shows that the roster keeps the order of the
  // record. The last has every area open and no hero: an empty list in a saved game stays empty,
  // unlike a new game, which gets a starting hero.
  const Case cases[] = {
      {3, {{0, 0, 2}, {2, 1, 3}, {1, 2, 10}}},
      {1, {{0, 0, 1}}},
      {14, {{13, 2, 5}, {5, 1, 1}}},
      {15, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unlockedAreaNum);
    auto r = gameSaveData::gameSaveStatus{};
    r.unlockedAreaNum = c.unlockedAreaNum;
    r.heroAreaList = c.heroes;
    WriteRecord(r);
    // The engine is kept between the cases; loading the scene again is what makes the session read
    // the record just written.
    Load();
    for (int n = 0; n < 15; ++n) {
      SCOPED_TRACE(n);
      bool open = n < c.unlockedAreaNum;
      // With 3 areas unlocked, 0 to 2 are open, 3 is next and shows the lock, and 4 to 14 are grey
      // without a background. With 15 unlocked this is never true.
      bool next = n == c.unlockedAreaNum;
      EXPECT_EQ(OutlineTint(AreaChild(n, "areaOutline")),
                open || next ? zd::Color::Black() : kGrey);
      EXPECT_EQ(AreaChild(n, "areaBg")->activeSelf(), open || next);
      EXPECT_EQ(AreaChild(n, "Lock_Img")->activeSelf(), next);
    }
    ASSERT_EQ(session().currHeroList.size(), c.heroes.size());
    for (size_t i = 0; i < c.heroes.size(); ++i) {
      const Entry& e = c.heroes[i];
      idleHuntHeroController* hero = session().currHeroList[i].Get();
      EXPECT_EQ(hero->gameObject().name,
                idleHeroGameManager::HeroName(e.heroType, e.heroAreaLevel));
      EXPECT_EQ(static_cast<int32_t>(hero->typePlayer), e.heroType);
      EXPECT_EQ(hero->heroLevel, e.heroAreaLevel);
      EXPECT_EQ(hero->areaID, e.areaID);
      EXPECT_EQ(hero->belongedToAreaID, e.areaID);
      EXPECT_EQ(hero->transform().parent(), &session().AreaHeroGroup(e.areaID)->transform);
      EXPECT_FLOAT_EQ(hero->transform().localScale.y,
                      session().ListScale_PlayerNear[static_cast<size_t>(e.heroAreaLevel - 1)]);
    }
    EXPECT_EQ(record().heroAreaList, c.heroes);  // a loaded game adds no starting hero
  }
}

TEST_F(SessionTest, ASavedHeroInAnAreaThatDoesNotExistIsKeptButNotPlaced) {
  auto r = gameSaveData::gameSaveStatus{};
  // Only the first entry can be placed. Area 20 is outside the board of 15 areas, and level 11 is
  // above the scales for the hero levels; each is logged and skipped.
  r.heroAreaList = {{0, 0, 1}, {20, 1, 2}, {3, 0, 11}};
  WriteRecord(r);
  zd::LogCapture log;
  Load();
  EXPECT_EQ(session().currHeroList.size(), 1u);
  EXPECT_TRUE(log.Contains("area 20")) << log.errors;
  EXPECT_TRUE(log.Contains("level 11")) << log.errors;
  // The skipped entries stay in the record, so the next save does not drop them from the player's
  // file.
  EXPECT_EQ(record().heroAreaList, r.heroAreaList);
}

TEST_F(SessionTest, TheFirstBonusLevelPlacesItsHeroesThroughTheCellToAreaTable) {
  auto r = gameSaveData::gameSaveStatus{};
  r.gameLevel = 5;
  // A saved hero that matches none of the bonus heroes in area, type or level, so that mixing the
  // two rosters would show.
  r.heroAreaList = {{7, 1, 4}};
  WriteRecord(r);
  Load(content::kBonusScene);
  std::vector<int32_t> areas;
  for (const auto& hero : session().currHeroList) {
    EXPECT_EQ(hero->gameObject().name, "PlayerNear1");
    areas.push_back(hero->areaID);
  }
  // Cells 0 to 4 looked up in listIndex give areas 3, 1, 0, 2 and 4, in this order.
  EXPECT_EQ(areas, (std::vector<int32_t>{3, 1, 0, 2, 4}));
  EXPECT_EQ(record().heroAreaList, r.heroAreaList);  // bonus heroes are never recorded
  EXPECT_EQ(session().listEnemys, (std::vector<EntityInfoEnemy>{{true, 0, 1}}));
  EXPECT_EQ(session().MAX_ENEMY, 1);
  EXPECT_TRUE(session().Tutorial_BonusLv->activeSelf());
  EXPECT_EQ(prefs().GetInt(PrefKeys::lvBonus), 1);
}

TEST_F(SessionTest, EachBlockOfTenLevelsShowsItsEnvironment) {
  struct Case {
    int32_t level;
    int environment;
    int32_t storedIndexImgMap;  // 9: left as it was
  };
  // The environment is (level - 1) / 10, modulo 3: level 10 gives 0, level 11 gives 1, level 21
  // gives 2, and level 31 gives 3, which wraps to 0. Of these levels, only those that open a block
  // (1, 11, 21, 31) store the index.
  const Case cases[] = {{1, 0, 0}, {10, 0, 9}, {11, 1, 1}, {21, 2, 2}, {31, 0, 0}, {35, 0, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Register();
    // No environment has the index 9, so a preference left alone can be told from a stored 0. It
    // is set before Load because the scene's start is what may overwrite it.
    prefs().SetInt(PrefKeys::indexImgMap, 9);
    auto r = gameSaveData::gameSaveStatus{};
    r.gameLevel = c.level;
    WriteRecord(r);
    Load();
    for (size_t i = 0; i < session().gameScenes.size(); ++i)
      EXPECT_EQ(session().gameScenes[i]->activeSelf(), static_cast<int>(i) == c.environment);
    EXPECT_EQ(session().sceneRenderSettings->environment.fogColor,
              session().FogColor[static_cast<size_t>(c.environment)].ToColor());
    EXPECT_EQ(prefs().GetInt(PrefKeys::indexImgMap), c.storedIndexImgMap);
  }
}

// [SECTION] the fight

TEST_F(SessionTest, TheFightStartsWhenTheCameraReachesTheFightView) {
  Load();
  session().startCurrGame();
  // The game counts as started at once, while isCameraToFightPos waits for the end of the camera's
  // move. Code that needs the fight itself has to look at the second flag.
  EXPECT_TRUE(session().isGameStarted);
  EXPECT_FALSE(session().isCameraToFightPos);
  EXPECT_FALSE(ui().mainMunGrp->activeSelf());
  EXPECT_TRUE(ui().Auto_Btn->activeSelf());
  Run(session().fightCameraMoveTime + 0.05);
  EXPECT_TRUE(session().isCameraToFightPos);
  EXPECT_TRUE(ui().gamestateGrp->activeSelf());
  zd::Vec3 at = session().heroMainCamera->transform.position();
  // The distance is allowed a small error, as the camera's position comes from float arithmetic.
  EXPECT_NEAR(zd::Distance(at, session().fightCameraPosition), 0, 1e-3);
}

TEST_F(SessionTest, ABonusLevelFightsAtOnceWithoutTheAutoFireButton) {
  Load(content::kBonusScene);
  // Taken before the start, so that any move made by startCurrGame itself is caught as well.
  zd::Vec3 before = session().heroMainCamera->transform.position();
  session().startCurrGame();
  // True although the camera never moves: on a bonus level the flag means that the fight may run,
  // not that a move has ended.
  EXPECT_TRUE(session().isCameraToFightPos);
  EXPECT_FALSE(ui().Auto_Btn->activeSelf());
  EXPECT_FALSE(ui().gamestateGrp->activeSelf());
  Run(1);
  EXPECT_EQ(session().heroMainCamera->transform.position(), before);
}

TEST_F(SessionTest, LevelOneSpawnsTwoMonstersOnTheEvenPointsAfterAFraction) {
  Load();
  session().startCurrGame();
  // 51 frames without a monster, then 6 more until both are there, so the wait before the first
  // wave ends between 0.85 and 0.95 s.
  Run(0.85);
  EXPECT_TRUE(Monsters().empty());
  Run(0.1);
  std::vector<idleHuntMonsterController*> monsters = Monsters();
  ASSERT_EQ(monsters.size(), 2u);
  for (size_t k = 0; k < monsters.size(); ++k) {
    zd::GameObject& g = monsters[k]->gameObject();
    EXPECT_EQ(g.name, "Monster0");
    EXPECT_EQ(g.transform.parent()->gameObject().name, "spawnPosGrp_Chan");
    // Created at (x, 0.15, z + j) a frame ago; the birth position keeps the point's height.
    const zd::Vec3 point = session().listPosEnemy[k];
    zd::Vec3 p = g.transform.position();
    EXPECT_NEAR(p.x, point.x, 0.05f);
    EXPECT_NEAR(p.y, 0.15f, 0.01f);
    // The tolerance covers the offset j, up to 1, and the little the monster may have walked since
    // it was created.
    EXPECT_NEAR(p.z, point.z, 1.05f);
    // The birth position is checked apart from the current one, because the monster is already
    // moving when the test looks at it.
    EXPECT_FLOAT_EQ(monsters[k]->oriBurnPos.x, point.x);
    EXPECT_FLOAT_EQ(monsters[k]->oriBurnPos.y, point.y);
    EXPECT_NEAR(monsters[k]->oriBurnPos.z, point.z, 1.0f);
    EXPECT_TRUE(monsters[k]->IsMove);
  }
  EXPECT_EQ(session().currMonsterList.size(), 2u);
  EXPECT_TRUE(session().CurrentEnemyNear);
}

TEST_F(SessionTest, ABossSpawnsBiggerWithItsCrownAndHealthTimesTheLevel) {
  auto r = gameSaveData::gameSaveStatus{};
  r.gameLevel = 7;
  WriteRecord(r);
  Load();
  // Called without starting the fight, so no wave adds monsters and the boss is the only one
  // found.
  session().CreateMonsterNew(3, 0, true, false);
  std::vector<idleHuntMonsterController*> monsters = Monsters();
  ASSERT_EQ(monsters.size(), 1u);
  idleHuntMonsterController* boss = monsters[0];
  // The scene's value, from the built-in tuning file.
  float templateHealth =
      content::SceneTuning::FromJson(content::LoadTuningJson("")).monsters[3].startHealth;
  // The level multiplies the health set for this monster in the tuning: at level 7 the boss starts
  // with seven times the value of monsters[3].
  EXPECT_FLOAT_EQ(boss->startHealth, 7 * templateHealth);
  EXPECT_FLOAT_EQ(boss->currentHealth, boss->startHealth);
  EXPECT_TRUE(boss->isBoss);
  EXPECT_TRUE(boss->boosCrown->activeSelf());
  EXPECT_FLOAT_EQ(boss->transform().localScale.x, 2.2f);
  EXPECT_TRUE(UiChild(ui().gamestateGrp, "bossInfor")->activeSelf());
}

// The banner tells of each boss for two seconds of the fight, then leaves the road in sight;
// a banner raised while the menu is up counts its time from the fight's start.
TEST_F(SessionTest, TheBossBannerShowsForTwoSecondsAtEachBoss) {
  auto r = gameSaveData::gameSaveStatus{};
  r.gameLevel = 10;
  WriteRecord(r);
  Load();
  zd::GameObject* banner = UiChild(ui().gamestateGrp, "bossInfor");
  ASSERT_NE(banner, nullptr);
  session().CreateMonsterNew(0, 0, true, false);
  // Longer than the banner's whole time, to show that the time does not run down in the menu.
  Run(3);
  // activeSelf reads the banner's own flag. The checks after the start use activeInHierarchy,
  // which also needs every group above the banner to be active, so that it is really on screen.
  EXPECT_TRUE(banner->activeSelf()) << "hidden before it was seen";
  StartFight();
  // Marks every entry of the level as spawned, so that only the bosses made by the test should
  // raise the banner.
  session().countEnemyReal = static_cast<int32_t>(session().listEnemys.size());  // the test's
  for (int boss = 0; boss < 2; ++boss) {
    SCOPED_TRACE(boss);
    // The first round uses the boss created in the menu; only the second needs a new one.
    if (boss > 0) session().CreateMonsterNew(1, 0, true, false);
    EXPECT_TRUE(banner->activeInHierarchy());
    // The checks fall 0.2 s before the end of the banner's time and 0.1 s after it. The early one
    // leaves room for the 0.05 s that StartFight runs on after the camera arrives.
    Run(content::kBossBannerTime - 0.2);
    EXPECT_TRUE(banner->activeInHierarchy());
    Run(0.3);
    EXPECT_FALSE(banner->activeSelf());
  }
}

TEST_F(SessionTest, TheProgressBarReachesItsEndWithTheLastMonsterWhenTheSceneCountsNone) {
  // The scene value of MAX_ENEMY is added to the level's monsters: with 16 the bar
  // would stop short of its end.
  struct Case {
    int32_t sceneMaxEnemy;
    float endProgress;
  };
  // Level 1 adds two monsters. From 0 the counter goes 2 to 0 and the bar reaches 1. From 16 it
  // goes 18 to 16, so the bar stops at 2/18 with no monster left.
  const Case cases[] = {{0, 1.0f}, {16, 2.0f / 18.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sceneMaxEnemy);
    // Written beside the data folder and not in it, so the tuning file is not mixed with the saved
    // data.
    fs::path tuning = folder.parent_path() / "tuning.json";
    ASSERT_TRUE(zd::WriteFileAtomic(
        tuning, "{\"levels\": {\"MAX_ENEMY\": " + std::to_string(c.sceneMaxEnemy) + "}}"));
    // The tuning is given when the content is registered, so each case needs a new engine, and
    // Register must come before Load, which would otherwise register without the file.
    NewEngine();
    Register(tuning.string());
    Load();
    EXPECT_EQ(session().MAX_ENEMY, c.sceneMaxEnemy + 2);
    EXPECT_EQ(session().CURRENT_ENEMY_HP, session().MAX_ENEMY);
    StartFight();
    auto* slider = UiChild(ui().gamestateGrp, "progressGrp/Slider")->GetComponent<zd::Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 0);
    std::vector<idleHuntMonsterController*> monsters = Monsters();
    ASSERT_EQ(monsters.size(), 2u);
    // Monsters() returned its own vector, so Kill can change the session's list while this loop
    // runs.
    for (idleHuntMonsterController* m : monsters) Kill(m);
    // The slider is brought up to date during a frame, not by the change of the counter.
    Run(kFrame);
    EXPECT_FLOAT_EQ(slider->value(), c.endProgress);
  }
}

// [SECTION] the end of a level

TEST_F(SessionTest, AllMonstersDeadOnlyOnceEveryEntryHasSpawned) {
  Load();
  zd::GameObject* alive = Spawned("Monsters/Monster0", {0, 0, 10});
  zd::GameObject* gone = engine->Instantiate("Monsters/Monster1", {0, 0, 12}, zd::Quat::Identity());
  // Taken while the monster still exists. After the destroy and one frame the handle reads as
  // none, and it can then stand in the list as a leftover of a deleted object.
  const zd::Handle<idleHuntMonsterController> goneHandle(
      gone->GetComponent<idleHuntMonsterController>());
  engine->Destroy(gone);
  Run(kFrame);
  ASSERT_TRUE(goneHandle.IsNone());
  struct Case {
    const char* name;
    int32_t entries, countEnemyReal;
    std::vector<zd::Handle<idleHuntMonsterController>> monsters;
    bool allDead;
  };
  auto* aliveMonster = alive->GetComponent<idleHuntMonsterController>();
  // Two conditions must hold together: countEnemyReal has reached the number of entries, and no
  // handle in the list points to a living monster. The first case has an empty list but one entry
  // still to come, so a pause between waves does not win the level.
  const Case cases[] = {
      {"waves left, no monster", 2, 1, {}, false},
      {"all spawned, none left", 2, 2, {}, true},
      {"all spawned, one alive", 2, 2, {aliveMonster}, false},
      {"all spawned, only a deleted one listed", 2, 2, {goneHandle}, true},
      {"a level without waves", 0, 0, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The level's own waves are replaced; only the number of entries matters here, not what they
    // hold.
    session().listEnemys.assign(static_cast<size_t>(c.entries), EntityInfoEnemy{false, 0, 1});
    session().countEnemyReal = c.countEnemyReal;
    session().currMonsterList = c.monsters;
    EXPECT_EQ(session().judgeAllMonsterDeath(), c.allDead);
  }
}

TEST_F(SessionTest, AllHeroesDeadWhenNoHeroIsLeft) {
  Load();
  EXPECT_FALSE(session().judgeAllHeroDeath());
  engine->Destroy(&session().currHeroList[0]->gameObject());
  // Destroying takes effect within a frame; until then the hero could still be found.
  Run(kFrame);
  EXPECT_TRUE(session().judgeAllHeroDeath());  // a deleted hero no longer counts
  session().currHeroList.clear();
  EXPECT_TRUE(session().judgeAllHeroDeath());
}

TEST_F(SessionTest, TheEndOfALevelIsDecidedOnce) {
  struct Case {
    bool first, second;
  };
  // The last pair repeats the same result, to show that a second call does not disturb the first
  // one either.
  for (const Case& c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(std::to_string(c.first) + std::to_string(c.second));
    Load();
    StartFight();
    // Gives the wave time to spawn, because the test needs survivors to see them removed at the
    // end.
    Run(1);
    ASSERT_FALSE(Monsters().empty());
    session().showLevelResult(c.first);
    // Comes while the first result is waiting to be shown, and must neither change the decision
    // nor start the wait again.
    session().showLevelResult(c.second);
    EXPECT_TRUE(session().isWaitingForResult);
    EXPECT_EQ(session().currLevelSucceed, c.first);
    EXPECT_TRUE(ui().isEndGame);
    // The result menu opens two seconds after the first call: it is still closed at 1.9 s and open
    // at 2.05 s. Until then isGameStarted stays true, although isEndGame was set at once.
    Run(1.9);
    EXPECT_FALSE(ui().resultMenu->activeSelf());
    EXPECT_TRUE(session().isGameStarted);
    Run(0.15);
    EXPECT_TRUE(ui().resultMenu->activeSelf());
    EXPECT_FALSE(session().isGameStarted);
    EXPECT_EQ(ui().IsWinGame, c.first);
    EXPECT_EQ(ui().IsLoseGame, !c.first);
    EXPECT_TRUE(session().currMonsterList.empty());
    // The list is emptied when the result is shown, but the objects leave the scene only with the
    // next frame.
    Run(kFrame);
    EXPECT_TRUE(Monsters().empty());  // the survivors were removed
    // Once shown, a late call changes nothing either.
    session().isWaitingForResult = false;
    // The waiting flag was cleared just above, so it is the result already shown that has to stop
    // this call.
    session().showLevelResult(!c.first);
    EXPECT_EQ(session().currLevelSucceed, c.first);
  }
}

TEST_F(SessionTest, LeavingAWonLevelSavesTheNextLevelAndReloadsTheScene) {
  Load();
  // Kept to prove that the manager was replaced: the handle reads as none once the old scene is
  // gone.
  zd::Handle<idleHeroGameManager> first = idleHeroGameManager::Instance;
  record().gameMoney = 420;
  session().IncreamentNextLevel();
  session().restartScene();
  // Read before any frame has run, so the file must have been written inside restartScene and not
  // by the later reload.
  std::optional<gameSaveData::gameSaveStatus> saved = SavedRecord();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->gameLevel, 2);
  EXPECT_EQ(saved->gameMoney, 420);
  Run(kFrame);  // the scene is reloaded at the end of the frame
  Run(kFrame);
  EXPECT_TRUE(first.IsNone());
  ASSERT_TRUE(idleHeroGameManager::Instance);
  // This record belongs to the new manager and came from the file, so level and money have made
  // the whole way through the save.
  EXPECT_EQ(record().gameLevel, 2);
  EXPECT_EQ(record().gameMoney, 420);
  EXPECT_EQ(engine->activeSceneName(), content::kGameScene);
}

TEST_F(SessionTest, LeavingABonusLevelGoesBackToTheNormalScene) {
  Load(content::kBonusScene);
  session().restartScene();
  Run(kFrame);
  EXPECT_EQ(engine->activeSceneName(), content::kGameScene);
  // The first frame swaps the scenes; this one runs the new scene's starts before the session is
  // asked again.
  Run(kFrame);
  EXPECT_FALSE(session().isBonusLevel);
}

// [SECTION] save moments

TEST_F(SessionTest, PauseSavesAndResumeDoesNot) {
  Load();
  // Resume is tried first, while there is no file, since after a pause the file would exist
  // whatever resume did.
  engine->ApplicationPause(false);
  EXPECT_FALSE(fs::exists(SavePath()));
  engine->ApplicationPause(true);
  EXPECT_TRUE(SavedRecord());
}

TEST_F(SessionTest, TheFirstSaveStampsTheEngineClockAndLaterSavesKeepIt) {
  Load();  // one frame: the clock is 1/60 s past its set time
  // The clock is read before saving and does not move between frames, so the stamp can be compared
  // exactly.
  const zd::DateTime firstSave = engine->clock.Now();
  session().saveGame();
  std::string expected =
      std::to_string(zd::ToBinaryLocal(firstSave, engine->clock.UtcOffsetMinutes()));
  EXPECT_EQ(SavedRecord()->currGameOffTime, expected);
  // The stored number is signed and comes out negative for this local time, so a reader must not
  // take it as unsigned.
  EXPECT_EQ(expected.front(), '-');
  EXPECT_EQ(session().gameCurrentTimeStr, expected);
  // Moves the clock on, so that an unchanged stamp means it was kept and not that no time had
  // passed.
  Run(5);
  session().saveGame();
  EXPECT_EQ(SavedRecord()->currGameOffTime, expected);

  // The offline-gold flag stamps every save.
  session().haveGotOfflineGoldNow = true;
  session().saveGame();
  EXPECT_NE(SavedRecord()->currGameOffTime, expected);
}

TEST_F(SessionTest, AnUnreadableSaveFileIsKeptAsideAndANewGameStarts) {
  struct Case {
    const char* name;
    const char* content;
  };
  // The first text breaks off in the middle and cannot be parsed. The second is valid JSON but
  // lacks the key that holds the game data. Both must end in the same way.
  const Case cases[] = {
      {"not json", "{\"idleheroKorvathMergeZandroveGameData2020\": {\"gameData\": "},
      {"no record", "{\"someOtherKey\": {\"gameData\": {}}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the folder, so that the count below finds only the file set aside in this case.
    fs::remove_all(folder);
    fs::create_directories(folder);
    ASSERT_TRUE(zd::WriteFileAtomic(SavePath(), c.content));
    NewEngine();
    // Set up before the content is registered and loaded, so that it catches an error logged in
    // either step.
    zd::LogCapture log;
    Register();
    Load();
    EXPECT_FALSE(log.errors.empty());
    EXPECT_EQ(record().gameLevel, 1);
    EXPECT_EQ(record().gameMoney, 150);
    EXPECT_EQ(session().currHeroList.size(), 1u);
    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename().string().find(".damaged-") != std::string::npos)
        aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    // The file set aside keeps its exact text, so nothing the player had is lost even though the
    // game could not read it.
    EXPECT_EQ(zd::ReadFile(aside[0]), std::string(c.content));
    // The game goes on and its next save is a whole record.
    Run(0.5);
    session().saveGame();
    EXPECT_EQ(SavedRecord()->gameMoney, 150);
  }
}

// [SECTION] hero roster

TEST_F(SessionTest, BuyingTheFirstFarHeroUnlocksItsCardAndOpensThePanelOnce) {
  Load();
  session().buyMoreHeros(TYPE_PLAYER::FAR);
  EXPECT_EQ(record().heroLevel, 1);
  ASSERT_EQ(session().currHeroList.size(), 2u);
  idleHuntHeroController* far = session().currHeroList[1].Get();
  EXPECT_EQ(far->gameObject().name, "PlayerFar1");
  EXPECT_EQ(far->areaID, 1);  // area 0 holds the starting hero
  EXPECT_EQ(record().heroAreaList.back(), (Entry{1, 1, 1}));
  EXPECT_EQ(session().listUnlockedPlayerFar, std::vector<int32_t>{0});
  // The "?" is the default for a missing preference, so a list that was never stored cannot pass
  // for an empty one.
  EXPECT_EQ(prefs().GetString({"ListUnlockedPlayerFar", "?"}), "0");
  EXPECT_TRUE(ui().UnlockedPlayerPanel->activeSelf());

  // Closed by hand, so that the second purchase would be seen if it opened the panel again.
  ui().UnlockedPlayerPanel->SetActive(false);
  session().buyMoreHeros(TYPE_PLAYER::FAR);
  EXPECT_EQ(session().currHeroList[2]->areaID, 2);
  // Still "0" and not a longer list: buying a hero that is already unlocked adds no second entry.
  EXPECT_EQ(prefs().GetString({"ListUnlockedPlayerFar", "?"}), "0");
  EXPECT_FALSE(ui().UnlockedPlayerPanel->activeSelf());
}

TEST_F(SessionTest, ABoughtHeroDropsIntoItsAreaAndLandsWithAnEffect) {
  Load();
  session().AddNewHeroByType(TYPE_PLAYER::MAGE);
  zd::GameObject* group = session().AreaHeroGroup(1);
  // The area's hero group is lifted, not the hero itself, and this happens within the call, before
  // any frame.
  EXPECT_FLOAT_EQ(group->transform.localPosition.y, idleHeroGameManager::kDropLift);
  Run(0.35);
  EXPECT_FLOAT_EQ(group->transform.localPosition.y, 0);
  zd::GameObject* effect = engine->scene.FindByName("HeroUpdateEffect");
  ASSERT_NE(effect, nullptr);
  zd::Vec3 d = effect->transform.position() - Area(1)->transform.position();
  // World positions are compared, as the effect need not have the same parent as the area.
  EXPECT_NEAR(d.Length(), 0, 1e-4);
}

TEST_F(SessionTest, AFreeAreaMustBeOpen) {
  auto r = gameSaveData::gameSaveStatus{};
  r.unlockedAreaNum = 2;
  r.heroAreaList = {{0, 0, 1}, {1, 1, 1}};
  WriteRecord(r);
  Load();
  // A value that no search here would leave behind, so that the later check shows whether
  // isHasEmptyArea writes to it.
  session().lastNewHeroPutAreaID = 7;
  EXPECT_FALSE(session().isHasEmptyArea());  // areas 2..14 are empty but closed
  // Opens area 2, raising the count from 2 to 3. Area 3 becomes the next one and takes over the
  // lock, while area 4 stays hidden.
  session().buyMoreArea();
  EXPECT_TRUE(session().isHasEmptyArea());
  EXPECT_EQ(session().lastNewHeroPutAreaID, 7);  // asking moves nothing
  EXPECT_EQ(record().unlockedAreaNum, 3);
  EXPECT_TRUE(AreaChild(2, "areaBg")->activeSelf());
  EXPECT_FALSE(AreaChild(2, "Lock_Img")->activeSelf());
  EXPECT_TRUE(AreaChild(3, "Lock_Img")->activeSelf());
  EXPECT_FALSE(AreaChild(4, "areaBg")->activeSelf());
  zd::GameObject* effect = engine->scene.FindByName("NewAreaEffect");
  ASSERT_NE(effect, nullptr);
  EXPECT_NEAR((effect->transform.position() - Area(2)->transform.position()).Length(), 0, 1e-4);
}

TEST_F(SessionTest, AMergeLinkHeroStandsInTheGivenAreaAtItsLevel) {
  Load(content::kBonusScene);
  size_t before = session().currHeroList.size();
  // Type 0 at level 10 in area 6. The hero comes on top of those the bonus level placed itself, so
  // the count is compared with the one taken before.
  session().AddNewHeroByTypeWithLevelCellGrid(0, 10, 6, true);
  ASSERT_EQ(session().currHeroList.size(), before + 1);
  idleHuntHeroController* hero = session().currHeroList.back().Get();
  EXPECT_EQ(hero->gameObject().name, "PlayerNear10");
  EXPECT_EQ(hero->areaID, 6);
  EXPECT_FLOAT_EQ(hero->transform().localScale.x, session().ListScale_PlayerNear[9]);
  EXPECT_EQ(session().indexCellPlayer, 6);
}

TEST_F(SessionTest, MeleeHeroesAreHandedDifferentMonstersNearestFirst) {
  Load();
  zd::GameObject* hero = &session().currHeroList[0]->gameObject();
  // Spawned out of order of distance: from the origin they lie 20, 5 and about 9.5 away. An answer
  // that merely followed the list would give this one first.
  zd::GameObject* far = Spawned("Monsters/Monster0", {0, 0, 20});
  zd::GameObject* near = Spawned("Monsters/Monster0", {0, 0, 5});
  zd::GameObject* middle = Spawned("Monsters/Monster0", {3, 0, 9});
  EXPECT_EQ(session().FindClosestEnemy(), near);
  // Takes the monster out of the pool as it hands it over, so each further call gives the next
  // nearest. FindClosestEnemy above only looks and takes nothing.
  EXPECT_EQ(session().FindClosestEnemyList(hero), near);
  EXPECT_EQ(session().FindClosestEnemyList(hero), middle);
  EXPECT_EQ(session().FindClosestEnemyList(hero), far);
  EXPECT_EQ(near->GetComponent<idleHuntMonsterController>()->playerNear, hero);
  // The pool is empty now: the first monster of the level is shared.
  EXPECT_EQ(session().FindClosestEnemyList(hero), far);
}

TEST_F(SessionTest, TheNearestQueryForgetsADeletedMonster) {
  Load();
  zd::GameObject* only = Spawned("Monsters/Monster0", {0, 0, 5});
  // Asked once before the monster is deleted, so that an answer remembered from this call would
  // show up in the next one.
  EXPECT_EQ(session().FindClosestEnemy(), only);
  engine->Destroy(only);
  Run(kFrame);
  EXPECT_EQ(session().FindClosestEnemy(), nullptr);
}

}  // namespace
}  // namespace game
