/*
 * Builds the fight scene and its bonus variant in code from shared tuning values. The session
 * component is made first and is the hub: ApplyTuning fills it, later builders read its lists and
 * counts, and the objects they make are handed back to it by handle. The display is built after
 * the world, because its controller takes over the guns, and the panels hang under that
 * controller's canvas. Once the scene runs, EnvironmentSky keeps the camera background in step
 * with the environment the session has active.
 */
#include "content/game_scene.h"

#include <memory>

#include "combat/stg3d_time.h"
#include "content/board_content.h"
#include "content/combat_templates.h"
#include "content/game_templates.h"
#include "content/hud_builder.h"
#include "content/looks/world_looks.h"
#include "content/meta_panels.h"
#include "content/ui_widgets.h"
#include "platform/audio.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/model.h"
#include "platform/physics.h"
#include "platform/render_settings.h"
#include "platform/ui/particle_effect.h"
#include "services/sound_manager.h"
#include "session/cell_area_table.h"
#include "session/idle_hero_game_manager.h"
#include "ui/camera_width_fit.h"
#include "ui/ui_controller.h"

namespace content {

namespace {

// Odd, so integer division gives a true middle column: 5 / 2 = 2 puts columns 0 to 4 at offsets -2
// to 2.
constexpr int kBoardColumns = 5;
constexpr zd::Color kOutline = zd::Color::White();  // tinted black or grey by the session
constexpr zd::Color kAreaBg{0.93f, 0.88f, 0.72f};
constexpr zd::Color kLock{0.95f, 0.78f, 0.2f};
// The bonus level's camera never moves: from higher up and further back than the menu's it
// shows the board for the link and the road up to the boss's entry, where the linked hero
// fights it, until the result.
constexpr zd::Vec3 kBonusCameraPosition{0, 17, -14.5f};
// Pitch in degrees. From height 17, looking 48 degrees down meets the ground about 17 / tan 48 =
// 15.3 further on, near z = 0.8, so position and pitch have to be changed together.
constexpr zd::Vec3 kBonusCameraEuler{48, 0, 0};

// A null parent makes a root object. The position is local, so it moves with the parent.
zd::GameObject* Child(zd::Scene& scene, zd::GameObject* parent, const std::string& name,
                      zd::Vec3 localPosition = {}) {
  zd::GameObject* g = scene.CreateObject(name, parent ? &parent->transform : nullptr);
  g->transform.localPosition = localPosition;
  return g;
}

// listIndex maps a cell to its area number; this searches it backwards, from area to cell. Cells
// fill rows of five from the origin towards negative z. Cell 7, for example, is row 1, column 2:
// no offset in x and one spacingZ back. An area that is not in the table gets the place of cell 0.
zd::Vec3 AreaPosition(const BoardValues& board, int32_t area) {
  int32_t cell = 0;
  for (size_t c = 0; c < game::CellAreaTable::listIndex.size(); ++c)
    if (game::CellAreaTable::listIndex[c] == area) cell = static_cast<int32_t>(c);
  int32_t row = cell / kBoardColumns;
  int32_t column = cell % kBoardColumns;
  return board.origin + zd::Vec3{static_cast<float>(column - kBoardColumns / 2) * board.spacingX, 0,
                                 -static_cast<float>(row) * board.spacingZ};
}

// Makes one object per area number, named by that number and not by its cell, so "area3" stands
// wherever the table puts area 3.
void BuildBoard(zd::Scene& scene, zd::GameObject* sceneGrp, const BoardValues& board,
                int32_t areaCount) {
  zd::GameObject* base = Child(scene, sceneGrp, "BaseZandroveGrp");
  zd::GameObject* merge = Child(scene, base, "mergeArea");
  const float side = board.areaSize;
  for (int32_t n = 0; n < areaCount; ++n) {
    zd::GameObject* area = Child(scene, merge, "area" + std::to_string(n), AreaPosition(board, n));
    Child(scene, area, "heroGrp");
    // Outline and background are flat planes at heights 0.01 and 0.02. The small steps keep them
    // from flickering against the ground and each other, and keep the background on top.
    zd::GameObject* outline = Child(scene, area, "areaOutline", {0, 0.01f, 0});
    outline->AddComponent<zd::Model>()->Add(zd::PrimitiveType::Plane, {}, {side, 1, side},
                                            kOutline);
    zd::GameObject* bg = Child(scene, area, "areaBg", {0, 0.02f, 0});
    // Smaller than the outline so that its rim stays visible: with a side of 2 the background is
    // 1.76 wide, leaving 0.12 on each edge.
    bg->AddComponent<zd::Model>()->Add(zd::PrimitiveType::Plane, {},
                                       {side * 0.88f, 1, side * 0.88f}, kAreaBg);
    zd::GameObject* lock = Child(scene, area, "Lock_Img", {0, 0.5f, 0});
    auto* lockModel = lock->AddComponent<zd::Model>();
    lockModel->AddBox({0, 0, 0}, {0.6f, 0.5f, 0.2f}, kLock);
    lockModel->Add(zd::PrimitiveType::Cylinder, {0, 0.35f, 0}, {0.35f, 0.12f, 0.35f}, kLock);
    // Every area starts with its lock hidden.
    lock->SetActive(false);
    AddBoardCell(scene, *area, n, side, *bg);
  }
}

// The field of environment `index`: ground, scenery and the road up to the spawn points,
// with its own light and fog (the tuned fog colour). Only the shown one is active, so its
// settings are the ones drawn.
zd::GameObject* BuildEnvironment(zd::Scene& scene, zd::GameObject* sceneGrp, int index,
                                 const EnvironmentValues& env, const BoardValues& board) {
  zd::GameObject* g = Child(scene, sceneGrp, "gameScene" + std::to_string(index));
  BuildEnvironmentLook(*g, index);
  // Has to follow BuildEnvironmentLook, which can add the settings to this object; only the fog
  // colour is replaced and the rest of the look's lighting stays.
  if (auto* settings = g->GetComponent<zd::RenderSettings>())
    settings->environment.fogColor = env.fogColor.ToColor();
  // The road starts just behind the barrier, on the monsters' side.
  zd::GameObject* road = Child(scene, g, "road", {0, 0, board.barrierPosition.z + 0.4f});
  BuildRoadLook(*road, index);
  return g;
}

// Clears the view to the sky of the environment shown (the session picks it per level).
class EnvironmentSky : public zd::Behaviour {
 public:
  zd::Handle<game::idleHeroGameManager> session;
  zd::Handle<zd::Camera> camera;

  // Looks for the first active entry in the session's gameScenes and stops there. Its index is
  // also the environment index for the sky colour, so the list must stay in environment order.
  // With no active entry the background keeps its last colour.
  void LateUpdate() override {
    game::idleHeroGameManager* s = session.Get();
    zd::Camera* c = camera.Get();
    if (!s || !c) return;
    for (size_t i = 0; i < s->gameScenes.size(); ++i)
      if (const zd::GameObject* g = s->gameScenes[i].Get(); g && g->activeSelf()) {
        const zd::Color sky = EnvironmentSkyColor(static_cast<int>(i));
        c->backgroundColor = {sky.r, sky.g, sky.b};
        return;
      }
  }
};

// Reads the spawn lists from the session, so ApplyTuning must have run. Each list becomes a group
// of children "pos0", "pos1" and so on, numbered as in the list. The groups sit at the origin of
// their parents, so the listed positions are used unchanged as offsets from sceneGrp.
void BuildSpawnPoints(zd::Scene& scene, zd::GameObject* sceneGrp, game::idleHeroGameManager& s) {
  zd::GameObject* root = Child(scene, sceneGrp, "monsterSpawenGrp");
  s.monsterSpawenGrp = root;
  zd::GameObject* chan = Child(scene, root, "spawnPosGrp_Chan");
  for (size_t i = 0; i < s.listPosEnemy.size(); ++i)
    Child(scene, chan, "pos" + std::to_string(i), s.listPosEnemy[i]);
  zd::GameObject* le = Child(scene, root, "spawnPosGrp_Le");
  for (size_t i = 0; i < s.listPosEnemyLe.size(); ++i)
    Child(scene, le, "pos" + std::to_string(i), s.listPosEnemyLe[i]);
}

// Gives each sound an object and source of its own, so that volume and clip are set separately for
// each one.
zd::Handle<zd::AudioSource> Source(zd::Scene& scene, zd::GameObject* parent, const char* name,
                                   const char* clip, float volume = 1) {
  zd::GameObject* g = Child(scene, parent, name);
  auto* source = g->AddComponent<zd::AudioSource>();
  source->clip = zd::Audio::clips().Find(clip);
  source->SetVolume(volume);
  return source;
}

void BuildSoundManager(zd::Scene& scene) {
  zd::GameObject* g = scene.CreateObject("SoundManager");
  auto* sound = g->AddComponent<game::SoundManager>();
  sound->Click_Audio = Source(scene, g, "Click_Audio", "click");
  sound->Win_Audio = Source(scene, g, "Win_Audio", "win");
  sound->Lose_Audio = Source(scene, g, "Lose_Audio", "lose");
  sound->MergePlayer_Audio = Source(scene, g, "MergePlayer_Audio", "merge");
  // Shares the "hit" clip with TriggerEnemy_Audio but plays it at 0.6 of the volume.
  sound->Attack_Audio = Source(scene, g, "Attack_Audio", "hit", 0.6f);
  sound->TriggerEnemy_Audio = Source(scene, g, "TriggerEnemy_Audio", "hit");
  sound->GunShoot_Audio = Source(scene, g, "GunShoot_Audio", "shot");
  sound->ReloadingBullet_Audio = Source(scene, g, "ReloadingBullet_Audio", "reload");
  sound->Exploin_Audio = Source(scene, g, "Exploin_Audio", "explosion");
}

// Copies the tuning into a newly made session. The fog colours and template paths are appended,
// not replaced, so a second call on the same session would double those lists.
void ApplyTuning(game::idleHeroGameManager& s, const SceneTuning& t, bool isBonus) {
  s.isBonusLevel = isBonus;
  s.MAX_ENEMY = t.levels.MAX_ENEMY;
  s.listPosEnemy = t.levels.spawnPoints.listPosEnemy;
  s.listPosEnemyLe = t.levels.spawnPoints.listPosEnemyLe;
  s.baseCoinNum = t.economy.baseCoinNum;
  s.ListScale_PlayerNear = t.heroes.ListScale_PlayerNear;
  s.HP_PlayerNear = t.heroes.HP_PlayerNear;
  s.Damage_PlayerNear = t.heroes.Damage_PlayerNear;
  s.Damage_PlayerFar = t.heroes.Damage_PlayerFar;
  s.Damage_PlayerPhep = t.heroes.Damage_PlayerPhep;
  s.heroMaxLifeNum = t.heroes.heroMaxLifeNum;
  s.reloadInterval = t.session.reloadInterval;
  s.PowerMultiNum = t.session.PowerMultiNum;
  // Starts on the second multiplier of the list: {1, 2, 3} would give 2. A list with fewer than
  // two entries gives 1.
  s.currPowerMultiNum = s.PowerMultiNum.size() > 1 ? s.PowerMultiNum[1] : 1.0f;
  s.baseMaxPower = t.session.baseMaxPower;
  s.baseMinPitchPower = t.session.baseMinPitchPower;
  s.mapCenter = t.session.mapCenter;
  s.haveGotOfflineGoldNow = t.session.haveGotOfflineGoldNow;
  s.heroUpdateEffect = t.session.heroUpdateEffect;
  s.newAreaEffect = t.session.newAreaEffect;
  s.monsterDmgNormalTxtEffect = t.session.monsterDmgNormalTxtEffect;
  s.monsterDmgCriticalTxtEffect = t.session.monsterDmgCriticalTxtEffect;
  s.rabbitConinBlastPrefab = t.session.rabbitConinBlastPrefab;
  s.boosCrownEffectPrefab = t.session.boosCrownEffectPrefab;
  s.fightCameraPosition = t.camera.fightPosition;
  s.fightCameraEuler = t.camera.fightEuler;
  s.fightCameraMoveTime = t.camera.fightMoveTime;
  // Same order as the gameScenes list built later from t.environments, so one index serves both
  // the fog colour and the environment.
  for (const EnvironmentValues& env : t.environments) s.FogColor.push_back(env.fogColor);
  for (int kind = 0; kind < SceneTuning::kHeroKinds; ++kind) {
    game::idleHeroGameManager::heroPrefabAttrib byLevel;
    // Levels count from 1 but the list from 0: the path for level 1 lands in heroPrefab[0].
    for (int level = 1; level <= kHeroLevels; ++level)
      byLevel.heroPrefab.push_back(HeroTemplatePath(kind, level));
    s.heroPrefabs.push_back(std::move(byLevel));
  }
  for (int kind = 0; kind < SceneTuning::kMonsterKinds; ++kind)
    s.monsterPrefabs.push_back(MonsterTemplatePath(kind));
}

// Both scenes come through here. isBonus changes the session's flag, the camera's place and angle,
// and what BuildBoardControls is told; the rest is built alike.
void BuildGameScene(zd::Scene& scene, const SceneTuning& t, const MetaTuning& meta, bool isBonus) {
  // The session comes first: its start (which loads the save record) runs before the
  // display's.
  zd::GameObject* sessionObj = scene.CreateObject("idleHeroGameManager");
  auto* session = sessionObj->AddComponent<game::idleHeroGameManager>();
  // Must come before the board, spawn points and display, which are built from the session.
  ApplyTuning(*session, t, isBonus);

  zd::GameObject* cam = scene.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform.localPosition = isBonus ? kBonusCameraPosition : t.camera.menuPosition;
  cam->transform.SetLocalEulerAngles(isBonus ? kBonusCameraEuler : t.camera.menuEuler);
  auto* camera = cam->AddComponent<zd::Camera>();
  camera->fieldOfView = t.camera.fieldOfView;
  cam->AddComponent<game::CameraWidthFit>();
  session->heroMainCamera = cam;

  // The session sets the fog colour here when it picks a level's environment; the shown
  // environment's own settings (the same tuned fog, its own sun) are the ones drawn.
  zd::GameObject* environment = scene.CreateObject("Environment");
  auto* settings = environment->AddComponent<zd::RenderSettings>();
  settings->environment = EnvironmentLighting(0);
  settings->SetEnabled(false);
  session->sceneRenderSettings = settings;
  // Gives the camera the sky of environment 0 to start with, until EnvironmentSky finds an active
  // environment.
  const zd::Color sky = EnvironmentSkyColor(0);
  camera->backgroundColor = {sky.r, sky.g, sky.b};
  auto* skyControl = environment->AddComponent<EnvironmentSky>();
  skyControl->session = session;
  skyControl->camera = camera;

  zd::GameObject* sceneGrp = scene.CreateObject("SceneGrp");
  session->sceneGrp = sceneGrp;
  // The area count is the session's own value; ApplyTuning does not set it.
  BuildBoard(scene, sceneGrp, t.board, session->maxMergeAreaNum);
  for (size_t i = 0; i < t.environments.size(); ++i)
    session->gameScenes.push_back(
        BuildEnvironment(scene, sceneGrp, static_cast<int>(i), t.environments[i], t.board));

  zd::Engine& engine = zd::Engine::Get();
  engine.Instantiate(kGroundPath, &sceneGrp->transform);
  // Instantiate can return null, so the wall is placed only when there is one; the guns below are
  // checked the same way.
  if (zd::GameObject* wall = engine.Instantiate(kBarrierPath, &sceneGrp->transform))
    wall->transform.localPosition = t.board.barrierPosition;
  // Holds the guns, in index order, until BuildHud has made the controller that lists them. They
  // all stand on the same spot.
  std::vector<zd::GameObject*> guns;
  for (int i = 0; i < kGunCount; ++i)
    if (zd::GameObject* gun = engine.Instantiate(GunTemplatePath(i), &sceneGrp->transform)) {
      gun->transform.localPosition = t.board.gunPosition;
      guns.push_back(gun);
    }
  scene.CreateObject("stg3DTime")->AddComponent<stg3DTime>();

  BuildSpawnPoints(scene, sceneGrp, *session);

  zd::GameObject* hit = Child(scene, sceneGrp, "DamageEnemy", t.board.barrierPosition);
  auto* hitFx = hit->AddComponent<zd::ParticleEffect>();
  // Stays still until something plays it. With an emission rate of 0, the particles come from the
  // burst of 30 alone.
  hitFx->playOnAwake = false;
  hitFx->burstCount = 30;
  hitFx->emissionRate = 0;
  hitFx->startColor = {0.9f, 0.2f, 0.1f};
  session->DamageEnemy = hitFx;

  zd::GameObject* music = scene.CreateObject("bgmController");
  auto* bgm = music->AddComponent<zd::AudioSource>();
  bgm->clip = zd::Audio::clips().Find("music");
  bgm->loop = true;
  bgm->SetVolume(0.5f);
  session->bgmController = bgm;

  BuildSoundManager(scene);

  // From here on the steps need the controller: the hint and the panels are parented to its
  // canvas.
  game::UIController* ui = BuildHud(scene, session);
  ui->SceneGrp = sceneGrp;
  for (zd::GameObject* gun : guns) ui->listObjectGun.push_back(gun);
  session->uiController = ui;

  zd::GameObject* hint = ui::Widget(scene, &ui->canvasGrp->transform, "Tutorial_BonusLv",
                                    {0.5f, 0.5f}, {860, 160}, {0, -300});
  // Lets clicks pass through the hint's backing to what lies beneath it.
  ui::AddImage(*hint, ui::kPanelColor)->raycastTarget = false;
  ui::AddText(*hint, "LINK THE HEROES", 56);
  hint->SetActive(false);
  session->Tutorial_BonusLv = hint;

  BuildBoardControls(scene, *session, *ui, isBonus, t.heroLooks);
  BuildSkillPoints(scene, sceneGrp, *ui);
  // The panels first: the display makes stand-ins only for panels still missing.
  BuildMetaPanels(scene, &ui->canvasGrp->transform, *ui, meta);
  FinishHud(scene, *ui);
}

}  // namespace

// The builders run later, when a scene is loaded, and the references passed in may be gone by
// then. Each therefore holds shared ownership of one constant copy of the tuning, which no scene
// can alter for the other.
void RegisterGameScenes(zd::Engine& engine, const SceneTuning& tuning, const MetaTuning& meta) {
  // Done once here and not in the builder, which runs again when a scene is reloaded.
  RegisterBoardTemplates(engine);
  auto shared = std::make_shared<const SceneTuning>(tuning);
  auto panels = std::make_shared<const MetaTuning>(meta);
  engine.scenes.Register(kGameScene, [shared, panels](zd::Scene& scene) {
    BuildGameScene(scene, *shared, *panels, false);
  });
  engine.scenes.Register(kBonusScene, [shared, panels](zd::Scene& scene) {
    BuildGameScene(scene, *shared, *panels, true);
  });
}

}  // namespace content
