// What the game scenes hold: the board's layout, the spawn groups, the environments, the
// templates and the display; the tuning file behind them; and a headless run of the game
// that quits through the application's quit path.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/runtime/headless_loop.h"
#include "combat/combat_tuning.h"
#include "combat/idle_hunt_hero_controller.h"
#include "combat/idle_hunt_monster_controller.h"
#include "content/game_templates.h"
#include "content/sandbox_scene.h"
#include "persistence/pref_keys.h"
#include "platform/audio_source.h"
#include "platform/log.h"
#include "platform/model.h"
#include "platform/physics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_toggle.h"
#include "session/cell_area_table.h"
#include "session/game_scene_fixture.h"

namespace content {
namespace {

namespace fs = std::filesystem;
using game::testing::GameSceneTest;

// Adds nothing to the shared scene fixture. gtest takes the suite name from the class, so the
// subclass exists to group these tests under ContentTest.
class ContentTest : public GameSceneTest {};

TEST_F(ContentTest, TheGameOpensOnTheSplashAndKeepsTheSandbox) {
  // The lookups below need the scenes registered by name, not loaded, so Load() is left out here.
  Register();
  EXPECT_STREQ(StartScene(), "splash");
  EXPECT_NE(engine->scenes.Lookup("splash"), nullptr);
  EXPECT_NE(engine->scenes.Lookup("idleMergeZandrove"), nullptr);
  EXPECT_NE(engine->scenes.Lookup("idleMergeZandroveLevelBonus"), nullptr);
  EXPECT_NE(engine->scenes.Lookup(kSandboxScene), nullptr);
}

// Positions are gathered in cell order first, then compared with their neighbours, so a failure
// names the cell that breaks the grid.
TEST_F(ContentTest, TheBoardIsThreeRowsOfFiveWithAreaZeroInTheMiddleOfTheFrontRow) {
  Load();
  std::vector<zd::Vec3> byCell;
  for (int32_t cell = 0; cell < 15; ++cell) {
    // Cells count along the rows, while the scene objects are found by area number; listIndex
    // turns the first into the second.
    int32_t area = game::CellAreaTable::listIndex[static_cast<size_t>(cell)];
    zd::GameObject* g = Area(area);
    ASSERT_NE(g, nullptr) << area;
    EXPECT_EQ(g->transform.parent()->gameObject().name, "mergeArea");
    for (const char* child : {"heroGrp", "areaOutline", "areaBg", "Lock_Img"})
      EXPECT_NE(g->transform.Find(child), nullptr) << area << "/" << child;
    // The assertion above ends the test on a missing area, so an entry's index here is always its
    // cell number.
    byCell.push_back(g->transform.position());
  }
  for (int32_t cell = 0; cell < 15; ++cell) {
    SCOPED_TRACE(cell);
    const zd::Vec3& p = byCell[static_cast<size_t>(cell)];
    // Cell 7, for example, is row 1, column 2: its x must equal that of cell 2, its z that of cell
    // 5, and it must lie right of cell 6 and behind cell 2.
    int32_t row = cell / 5, column = cell % 5;
    // Left to right within a row, rows away from the road.
    EXPECT_FLOAT_EQ(p.x, byCell[static_cast<size_t>(column)].x);
    EXPECT_FLOAT_EQ(p.z, byCell[static_cast<size_t>(row * 5)].z);
    // The first column has no left neighbour. Without this guard cell 5 would be compared with
    // cell 4 at the far end of the row before, and cell 0 would index before the start of the
    // vector.
    if (column > 0) {
      EXPECT_GT(p.x, byCell[static_cast<size_t>(cell - 1)].x);
    }
    // z falls from row to row, so a larger z means nearer the road; the barrier check further down
    // uses the same direction.
    if (row > 0) {
      EXPECT_LT(p.z, byCell[static_cast<size_t>(cell - 5)].z);
    }
  }
  zd::Vec3 area0 = Area(0)->transform.position();
  EXPECT_FLOAT_EQ(area0.x, 0);
  EXPECT_FLOAT_EQ(area0.z, byCell[0].z);  // the front row
  // The monsters come from beyond the barrier, in front of the board.
  zd::GameObject* wall = engine->scene.FindByName("wallBrick");
  ASSERT_NE(wall, nullptr);
  // Together with the next line this fixes the order along z: front row, then barrier, then spawn
  // point. The first point of the Le list stands for its group.
  EXPECT_GT(wall->transform.position().z, area0.z);
  EXPECT_GT(session().listPosEnemyLe[0].z, wall->transform.position().z);
}

// The spawn points exist twice, as child objects in the scene and as vectors in the session. The
// test holds the two copies equal, order included.
TEST_F(ContentTest, TheSpawnGroupsHoldTheirPoints) {
  Load();
  zd::Transform* root = &session().monsterSpawenGrp->transform;
  struct Case {
    const char* group;
    const std::vector<zd::Vec3>* points;
  };
  for (const Case& c : {Case{"spawnPosGrp_Chan", &session().listPosEnemy},
                        Case{"spawnPosGrp_Le", &session().listPosEnemyLe}}) {
    SCOPED_TRACE(c.group);
    zd::Transform* group = root->Find(c.group);
    ASSERT_NE(group, nullptr);
    // This has to be an assertion: the loop below runs over the children and indexes the vector,
    // so a group with more children than points would read past its end.
    ASSERT_EQ(static_cast<size_t>(group->childCount()), c.points->size());
    for (int i = 0; i < group->childCount(); ++i)
      EXPECT_EQ(group->GetChild(i)->position(), (*c.points)[static_cast<size_t>(i)]);
  }
  // The comparison above would also pass with two empty groups and two empty lists, so the sizes
  // are pinned separately.
  EXPECT_EQ(session().listPosEnemy.size(), 4u);
  EXPECT_EQ(session().listPosEnemyLe.size(), 3u);
}

TEST_F(ContentTest, TheTemplatesCoverThreeKindsOfTenLevelsAndFifteenMonsters) {
  Load();
  // The loop indexes three kinds, so a shorter list must stop the test here; the same goes for the
  // ten levels below.
  ASSERT_EQ(session().heroPrefabs.size(), 3u);
  for (int kind = 0; kind < 3; ++kind) {
    const auto& byLevel = session().heroPrefabs[static_cast<size_t>(kind)].heroPrefab;
    ASSERT_EQ(byLevel.size(), 10u);
    for (int level = 1; level <= 10; ++level) {
      SCOPED_TRACE(byLevel[static_cast<size_t>(level - 1)]);
      // Levels start at 1 and the vector at 0: level 10 is entry 9. Instantiating the path proves
      // that a template is registered under it, which the string alone would not.
      zd::GameObject* g = engine->Instantiate(byLevel[static_cast<size_t>(level - 1)]);
      ASSERT_NE(g, nullptr);
      auto* hero = g->GetComponent<game::idleHuntHeroController>();
      ASSERT_NE(hero, nullptr);
      // A kind's position in heroPrefabs has to equal the numeric value of typePlayer; reordering
      // either one breaks this.
      EXPECT_EQ(static_cast<int>(hero->typePlayer), kind);
      EXPECT_EQ(hero->heroLevel, level);
      EXPECT_EQ(g->name, game::idleHeroGameManager::HeroName(kind, level));
      EXPECT_EQ(g->tag, "Player");
      // The look's model, not a placeholder on the object; the hand draws no second weapon.
      EXPECT_EQ(g->GetComponent<zd::Model>(), nullptr);
      ASSERT_TRUE(g->transform.Find("HeroBody"));
      EXPECT_TRUE(g->transform.Find("HeroBody/HeroWeapon"));
      // The hand is optional, so a hero without a handSpear child passes. Where it exists it must
      // carry no model of its own.
      if (const zd::Transform* hand = g->transform.Find("handSpear")) {
        EXPECT_EQ(hand->gameObject().GetComponent<zd::Model>(), nullptr);
      }
      engine->Destroy(g);
    }
  }
  ASSERT_EQ(session().monsterPrefabs.size(), 15u);
  // A set drops duplicates, so its size at the end tells whether two monsters share a starting
  // health.
  std::set<float> healths;
  for (const std::string& path : session().monsterPrefabs) {
    SCOPED_TRACE(path);
    zd::GameObject* g = engine->Instantiate(path);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->tag, "animals");
    auto* monster = g->GetComponent<game::idleHuntMonsterController>();
    ASSERT_NE(monster, nullptr);
    // The crown must be there but switched off: a freshly instantiated monster does not show it.
    ASSERT_TRUE(monster->boosCrown);
    EXPECT_FALSE(monster->boosCrown->activeSelf());
    // The crown is the look's, on its head.
    EXPECT_EQ(monster->boosCrown->transform.parent()->gameObject().name,
              content::kMonsterLookPivot);
    // Hit shapes sit on the visible body and head.
    const zd::Transform* body = g->transform.Find("Body0");
    const zd::Transform* head = g->transform.Find("Head1");
    ASSERT_TRUE(body && head);
    auto* box = body->gameObject().GetComponent<zd::BoxCollider>();
    ASSERT_TRUE(box);
    const zd::Vec3 lookBody = g->transform.Find("LookPivot/animalsBody")->position();
    // Half the length of the size vector is the distance from the box's centre to a corner. A box
    // of 1 x 2 x 2 has length 3, so the visible body may be at most 1.5 away from the hit shape.
    EXPECT_LT(zd::Distance(lookBody, body->position()), 0.5f * box->size.Length());
    // The head gets its sphere's radius plus a slack of 0.3, so the centre of the visible head may
    // lie slightly outside the hit sphere.
    EXPECT_LT(
        zd::Distance(g->transform.Find("LookPivot/animalsHead")->position(), head->position()),
        head->gameObject().GetComponent<zd::SphereCollider>()->radius + 0.3f);
    healths.insert(monster->startHealth);
    engine->Destroy(g);
  }
  // Fifteen distinct values from fifteen templates: giving two monsters the same startHealth in
  // the tuning fails here.
  EXPECT_EQ(healths.size(), 15u);
}

TEST_F(ContentTest, TheDisplayIsAPortraitCanvasWithTheNamedGroups) {
  Load();
  auto* canvas = ui().canvasGrp->GetComponent<zd::Canvas>();
  ASSERT_NE(canvas, nullptr);
  // The reference size is taller than it is wide, which is what makes the canvas portrait.
  EXPECT_EQ(canvas->referenceResolution, (zd::Vec2{1080, 1920}));
  EXPECT_NE(UiChild(ui().canvasGrp, "coinTxtGrp/moneyNum")->GetComponent<zd::Text>(), nullptr);
  EXPECT_NE(UiChild(ui().mainMunGrp, "StageCounter/LvelNum")->GetComponent<zd::Text>(), nullptr);
  EXPECT_NE(UiChild(ui().gamestateGrp, "progressGrp/Slider")->GetComponent<zd::Slider>(), nullptr);
  for (const char* path : {"powerGrp/arrow", "powerGrp/powerIntervalMask", "bossInfor"})
    EXPECT_NE(UiChild(ui().gamestateGrp, path), nullptr) << path;
  for (const char* path : {"winGrp", "looseGrp", "winGrp/moneyNum"})
    EXPECT_NE(UiChild(ui().resultMenu, path), nullptr) << path;
  // Every reference the display and the session hold is wired.
  for (const zd::Handle<zd::GameObject>* h : {&ui().mainMunGrp,
                                              &ui().gamestateGrp,
                                              &ui().fightStateGrp,
                                              &ui().resultMenu,
                                              &ui().SceneGrp,
                                              &ui().settingMenuObj,
                                              &ui().WinPanel,
                                              &ui().LosePanel,
                                              &ui().BonusLevelPanel,
                                              &ui().UpgradePanel,
                                              &ui().SpinPanel,
                                              &ui().DailyPanel,
                                              &ui().MyCardPanel,
                                              &ui().ListCardPanel,
                                              &ui().EnviPanel,
                                              &ui().AlertPanel,
                                              &ui().BuyArea_Panel,
                                              &ui().UnlockedPlayerPanel,
                                              &ui().UnlockGunPanel,
                                              &ui().TutorialShoot_Panel,
                                              &ui().Auto_Btn,
                                              &ui().scratchEffect,
                                              &session().heroMainCamera,
                                              &session().sceneGrp,
                                              &session().monsterSpawenGrp,
                                              &session().Tutorial_BonusLv})
    EXPECT_TRUE(*h);
  // These three are checked apart from the list above, which takes pointers to GameObject handles.
  EXPECT_TRUE(ui().musicOptionBtn && ui().soundOptionBtn && ui().vibrateOptionBtn);
  EXPECT_EQ(session().gameScenes.size(), 3u);
  EXPECT_EQ(session().FogColor.size(), 3u);
  EXPECT_TRUE(session().bgmController);
  // The session's reference and the static instance must be the same object, or calls through one
  // would change a display the other does not see.
  EXPECT_EQ(session().uiController, game::UIController::instance);
}

// The ground lies under the whole board: it must never meet a cell or the barrier (no
// behaviour acts on those pairs), yet still meet the heroes standing on it, whose board
// state follows that contact.
TEST_F(ContentTest, TheGroundMeetsTheHeroesButNotTheCellsOrTheBarrier) {
  Load();
  zd::PhysicsWorld& world = engine->physics.world();
  // The physics events carry packed ids rather than pointers. The id is unpacked and looked up in
  // the object table; a failed lookup gives null, and the loop then skips the event. The cast
  // relies on the id belonging to a collider.
  auto nameOf = [](uint64_t userData) -> const zd::GameObject* {
    auto* c = static_cast<zd::Collider*>(zd::ObjectTable::Lookup(zd::Physics::Unpack(userData)));
    return c ? &c->gameObject() : nullptr;
  };
  int groundWithHero = 0;
  // Events are read after each of the ten frames, so a contact counts in whichever of them it is
  // reported.
  for (int frame = 0; frame < 10; ++frame) {
    engine->Frame(kFrame);
    for (const zd::ContactEvent& e : world.Events()) {
      const zd::GameObject* a = nameOf(e.userDataA);
      const zd::GameObject* b = nameOf(e.userDataB);
      if (!a || !b) continue;
      // The ground can be either side of a pair. Swapping puts it in a, so the checks below need
      // to look at b alone.
      if (b->name == "Collider_Ground") std::swap(a, b);
      if (a->name != "Collider_Ground") continue;
      EXPECT_NE(b->tag, "Grid") << b->name;
      EXPECT_NE(b->tag, "wallBrick") << b->name;
      // The comparison adds 1 for a hero and 0 for anything else.
      groundWithHero += b->tag == "Player";
    }
  }
  // Without this the test would also pass if the ground touched nothing at all, since the checks
  // in the loop would never run.
  EXPECT_GT(groundWithHero, 0);
}

TEST(SceneTuningFile, TheBuiltInFileReadsWithoutComplaintAndCountsNoSceneMonsters) {
  // The capture has to exist before the file is read, or the messages of the read would be missed.
  zd::LogCapture log;
  SceneTuning t = SceneTuning::FromJson(LoadTuningJson(""));
  EXPECT_TRUE(log.errors.empty()) << log.errors;
  EXPECT_EQ(t.levels.MAX_ENEMY, 0);
  EXPECT_EQ(t.economy.baseCoinNum, 100);
  EXPECT_EQ(t.environments.size(), 3u);
  EXPECT_EQ(t.monsters.size(), 15u);
  EXPECT_FLOAT_EQ(t.session.reloadInterval, 1.5f);
  EXPECT_FLOAT_EQ(t.session.baseMinPitchPower, 3.0f);
}

// FromJson is called directly here, with no built-in file beneath it, so a refused value falls
// back to what a default-constructed SceneTuning holds.
TEST(SceneTuningFile, BadValuesAreLoggedAndTheDefaultsKept) {
  const SceneTuning defaults;
  struct Case {
    const char* text;
    const char* logged;
  };
  // The cases fail in different ways: a negative number, a vector with too few parts, text in
  // place of an object, a list of the wrong length, a list of the right length with wrong
  // elements, and a colour channel above 255. The fifteen numbers for monsters matter: they get
  // past the length check, so the complaint names entry 0 and not the list.
  const Case cases[] = {
      {R"({"session": {"reloadInterval": -1}})", "session.reloadInterval"},
      {R"({"camera": {"fightPosition": [1, 2]}})", "camera.fightPosition"},
      {R"({"board": "wide"})", "\"board\""},
      {R"({"environments": [{}, {}]})", "\"environments\""},
      {R"({"monsters": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15]})", "monsters[0]"},
      {R"({"environments": [{"fogColor": [300, 0, 0, 255]}, {}, {}]})", "environments[0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    zd::LogCapture log;
    SceneTuning t = SceneTuning::FromJson(nlohmann::json::parse(c.text));
    EXPECT_TRUE(log.Contains(c.logged)) << log.errors;
    // The same four fields are compared in each case, so a bad value in one section must also
    // leave the other sections untouched.
    EXPECT_FLOAT_EQ(t.session.reloadInterval, defaults.session.reloadInterval);
    EXPECT_EQ(t.camera.fightPosition, defaults.camera.fightPosition);
    EXPECT_EQ(t.environments[0].fogColor, defaults.environments[0].fogColor);
    EXPECT_FLOAT_EQ(t.monsters[0].startHealth, defaults.monsters[0].startHealth);
  }
}

// A given tuning file is read over the built-in one: whatever it lacks, or whatever it
// holds that is refused, is the built-in file's value (not numbers kept in code).
TEST(SceneTuningFile, RefusedAndMissingValuesAreTheBuiltInFilesValues) {
  const nlohmann::json& builtIn = BuiltInTuningJson();
  // The expected values come from reading the built-in file alone, not through TuningOver, so the
  // layering under test does not produce its own expectation.
  const SceneTuning fromFile = SceneTuning::FromJson(builtIn);
  const game::CombatTuning combatFromFile = game::CombatTuning::FromJson(builtIn);
  struct Case {
    const char* text;
    const char* named;  // in the log; nullptr: nothing refused
  };
  // The refused values include well-formed ones that make no sense in play, such as zero health,
  // zero speed or no spawn points. The monster case has fifteen entries, so that the speed is
  // refused and not the list. The last two cases are valid and must log nothing.
  const Case cases[] = {
      {R"({"heroes": {"Damage_PlayerFar": [1, 2]}})", "heroes.Damage_PlayerFar"},
      {R"({"heroes": {"HP_PlayerNear": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0]}})", "heroes.HP_PlayerNear"},
      {R"({"levels": {"listPosEnemy": [], "listPosEnemyLe": []}})", "levels.listPosEnemy"},
      {R"({"monsters": [{"speedEnemy": 0}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}]})",
       "monsters[0]"},
      {R"({"combat": {"speedPlayer": 0, "gunBulletSpeed": 0}})", "combat.speedPlayer"},
      {R"({"combat": {"robotMissileSpeed": -3}})", "combat.robotMissileSpeed"},
      {R"({"economy": {"baseCoinNum": 120}})", nullptr},
      {"{}", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    zd::LogCapture log;
    const nlohmann::json root = nlohmann::json::parse(c.text);
    // Both readers get the same root and share one log, so a valid file must draw no complaint
    // from either of them, even about sections that belong to the other.
    SceneTuning t = TuningOver<SceneTuning>(root);
    game::CombatTuning combat = TuningOver<game::CombatTuning>(root);
    if (c.named) {
      EXPECT_TRUE(log.Contains(c.named)) << log.errors;
      // Naming the refused key is not enough: the message must also say that the built-in value is
      // used.
      EXPECT_TRUE(log.Contains("built-in")) << log.errors;
    } else {
      EXPECT_TRUE(log.errors.empty()) << log.errors;
    }
    // These comparisons hold for the valid cases too, because the one value those change,
    // baseCoinNum, is not among them.
    EXPECT_EQ(t.heroes.Damage_PlayerFar, fromFile.heroes.Damage_PlayerFar);
    EXPECT_EQ(t.heroes.HP_PlayerNear, fromFile.heroes.HP_PlayerNear);
    EXPECT_EQ(t.levels.spawnPoints.listPosEnemy, fromFile.levels.spawnPoints.listPosEnemy);
    EXPECT_EQ(t.levels.spawnPoints.listPosEnemyLe, fromFile.levels.spawnPoints.listPosEnemyLe);
    EXPECT_FLOAT_EQ(t.monsters[0].speedEnemy, fromFile.monsters[0].speedEnemy);
    EXPECT_FLOAT_EQ(t.monsters[0].startHealth, fromFile.monsters[0].startHealth);
    EXPECT_FLOAT_EQ(combat.speedPlayer, combatFromFile.speedPlayer);
    EXPECT_FLOAT_EQ(combat.gunBulletSpeed, combatFromFile.gunBulletSpeed);
    EXPECT_FLOAT_EQ(combat.robotMissileSpeed, combatFromFile.robotMissileSpeed);
    EXPECT_FLOAT_EQ(t.session.reloadInterval, fromFile.session.reloadInterval);
  }
  // The far table is the file's, whatever it is retuned to.
  std::vector<float> far;
  // The table is taken straight from the JSON, bypassing FromJson. Otherwise fromFile could itself
  // hold numbers from the code and the comparisons above would still agree. On a const json,
  // operator[] requires the key to exist.
  for (const auto& v : builtIn["heroes"]["Damage_PlayerFar"]) far.push_back(v.get<float>());
  EXPECT_EQ(fromFile.heroes.Damage_PlayerFar, far);
  // The opposite direction: an accepted value must win over the built-in one, here 120 over 100.
  EXPECT_EQ(TuningOver<SceneTuning>(nlohmann::json::parse(R"({"economy": {"baseCoinNum": 120}})"))
                .economy.baseCoinNum,
            120);
}

// A wrong path must not stop the game: the failure is logged with the path, and the returned JSON
// still has the built-in sections.
TEST(SceneTuningFile, AnUnreadableTuningFileFallsBackToTheBuiltInValues) {
  zd::LogCapture log;
  nlohmann::json root = LoadTuningJson("/no/such/tuning.json");
  EXPECT_TRUE(log.Contains("/no/such/tuning.json"));
  EXPECT_TRUE(root.contains("levels"));
}

// [SECTION] a headless run of the game

void ExpectFirstStartRecord(const fs::path& saveFile) {
  std::optional<std::string> text = zd::ReadFile(saveFile);
  ASSERT_TRUE(text);
  // ordered_json keeps the keys in the order of the file. Plain json sorts them by name, and the
  // comparison of the key order below would fail.
  auto file = nlohmann::ordered_json::parse(*text);
  ASSERT_TRUE(file.is_object());
  ASSERT_EQ(file.size(), 1u);
  // On a non-const object operator[] adds a missing key with a null value, which the is_object()
  // check then rejects. The size is checked before this line for the same reason.
  const auto& holder = file["idleheroKorvathMergeZandroveGameData2020"];
  ASSERT_TRUE(holder.is_object());
  ASSERT_EQ(holder.size(), 1u);
  const auto& r = holder["gameData"];
  std::vector<std::string> names;
  for (auto it = r.begin(); it != r.end(); ++it) names.push_back(it.key());
  // The whole list is compared, so a field that is added, dropped, renamed or moved in the save
  // file fails here.
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "gameLevel",       "gameSubLevel",    "bloodLevel",       "spearNumLevel",
                "spearPowerLevel", "runSpeedLevel",   "choosenSkinIndex", "choosenSpearSkinIndex",
                "currGameOffTime", "gameMoney",       "gameDiamond",      "isMusicOn",
                "isSoundOn",       "isVibrateOn",     "heroLevel",        "wallLevel",
                "dizzyLevel",      "unlockedAreaNum", "heroAreaList",     "areaLevel"}));
  EXPECT_EQ(r["gameLevel"], 1);
  EXPECT_EQ(r["gameMoney"], 150);
  EXPECT_EQ(r["unlockedAreaNum"], 15);
  EXPECT_EQ(r["isMusicOn"], true);
  EXPECT_EQ(r["isSoundOn"], true);
  EXPECT_EQ(r["isVibrateOn"], true);
  EXPECT_EQ(r["heroAreaList"],
            nlohmann::ordered_json::parse(R"([{"areaID": 0, "heroType": 0, "heroAreaLevel": 1}])"));
  // The off time is stored as text; get<std::string>() throws if it becomes a number. The leading
  // minus sign is checked and the digits are left open.
  EXPECT_EQ(r["currGameOffTime"].get<std::string>().front(), '-');
}

TEST_F(ContentTest, AHeadlessRunStartsTheGameAndSavesOnQuit) {
  Register();
  // The start scene is opened here because RunHeadless is handed an engine and told no scene.
  ASSERT_TRUE(engine->LoadSceneNow(StartScene()));
  zd::AppOptions options;
  options.headless = true;
  // The splash holds the start for 6 s, then the game scene loads.
  options.frames = 420;
  std::ostringstream out, err;
  zd::HeadlessResult r = zd::RunHeadless(*engine, options, std::nullopt, out, err);
  EXPECT_EQ(r.exitCode, 0) << err.str();
  EXPECT_EQ(r.frames, 420);
  // Nothing in the test asks to quit: reaching the frame limit must itself take the engine through
  // its quit path, and the saved files are looked at after that.
  EXPECT_TRUE(engine->quitDone());
  ExpectFirstStartRecord(SavePath());
  EXPECT_TRUE(fs::exists(folder / "preferences.json"));
}

// The splash hands over to the game scene, which must not be drawn before its objects have
// started: the first drawn menu shows the saved wave, never the template's "WAVE 1".
TEST_F(ContentTest, TheFirstDrawnMenuShowsTheSavedWave) {
  Register();
  // The preference and the record are written before the first scene loads, so that the game finds
  // them at its start.
  prefs().SetInt(game::PrefKeys::Tutorial1, 3);
  game::gameSaveData::gameSaveStatus saved;
  // Any level other than 1 will do: with level 1 the saved wave and the template's text would look
  // the same.
  saved.gameLevel = 2;
  WriteRecord(saved);
  ASSERT_TRUE(engine->LoadSceneNow(StartScene()));
  std::optional<std::string> firstDrawn;
  // The label is looked up again on each render because it does not exist while the splash is
  // open. The first text seen on an active label is kept, so a later correction cannot hide a
  // wrong first picture.
  engine->onRender = [&] {
    zd::GameObject* label = engine->scene.Find("canvasGrp/mainMunGrp/StageCounter/LvelNum");
    if (firstDrawn || !label || !label->activeInHierarchy()) return;
    if (const auto* text = label->GetComponent<zd::Text>()) firstDrawn = text->text;
  };
  // 600 frames at 60 a second are 10 s, enough to get past the 6 s splash; the loop ends as soon
  // as a text has been caught.
  for (int i = 0; i < 600 && !firstDrawn; ++i) engine->Frame(kFrame);
  // The callback refers to a local variable and the engine outlives this function. It is cleared
  // before the assertion, which may return early and would otherwise leave a dangling reference
  // behind.
  engine->onRender = nullptr;
  ASSERT_TRUE(firstDrawn) << "the menu was never drawn";
  EXPECT_EQ(*firstDrawn, game::UIController::kWavePrefix + std::string("2"));
}

TEST_F(ContentTest, TheBinaryRunsTheGameHeadlessAndSavesOnQuit) {
  // The shell opens the stderr file before the program starts, so the directory above the data
  // folder must already exist.
  fs::create_directories(folder);
  // The log lies beside the data folder, not in it, so the game still starts on an empty folder.
  fs::path log = folder.parent_path() / "stderr.txt";
  // The single quotes keep a path with spaces together as one argument. Standard output is
  // dropped; standard error is kept for the failure message.
  std::string cmd = std::string("'") + ZANDROVE_BINARY + "' --headless --data-dir '" +
                    folder.string() + "' --frames 420 >/dev/null 2>'" + log.string() + "'";
  int status = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code: -1 means that no child could be run, and
  // WIFEXITED is false if it was ended by a signal. WEXITSTATUS has a meaning only after both
  // checks.
  ASSERT_TRUE(status != -1 && WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << zd::ReadFile(log).value_or("");
  ExpectFirstStartRecord(SavePath());
}

}  // namespace
}  // namespace content
