// A small scene for the panels between fights: a session that holds a record but plays
// no level, a display that is not started (its fields only), a canvas with the main
// menu's spin and daily buttons, the eight guns, and every panel from the real builders.
// A scripted ad service answers the videos. The scene is registered by name, so the
// session's restart really reloads it (and each load takes the record set here).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/enemy_gun.h"
#include "content/game_templates.h"
#include "content/meta_panels.h"
#include "content/meta_tuning.h"
#include "content/scene_tuning.h"
#include "content/ui_widgets.h"
#include "persistence/game_save_file.h"
#include "persistence/game_stores.h"
#include "persistence/temp_data_folder.h"
#include "platform/engine.h"
#include "platform/services.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "services/ads_controller.h"
#include "services/constance_game.h"
#include "session/idle_hero_game_manager.h"
#include "support/fake_ad_service.h"
#include "ui/alert_panel.h"
#include "ui/ui_controller.h"

namespace game::testing {

class MetaTest : public TempDataFolder {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr const char* kScene = "metaTestScene";
  static constexpr const char* kUnit = "fedcba9876543210";

  // The record each load of the scene starts with.
  gameSaveData::gameSaveStatus startRecord;
  std::vector<int32_t> unlockedNear{0}, unlockedFar, unlockedPhep;
  bool isBonusLevel = false;
  content::MetaTuning tuning;
  int sceneBuilds = 0;

  std::unique_ptr<zd::Engine> engine;
  std::shared_ptr<zd::FakeAdService> ads = std::make_shared<zd::FakeAdService>();

  void SetUp() override {
    TempDataFolder::SetUp();
    engine = std::make_unique<zd::Engine>();
    engine->random.Seed(7);
    engine->clock.Set(*zd::DateTime::FromParts(2021, 3, 7, 10, 0, 0), 60);
    GameStores::Install(folder);
    ConstanceGame::ResetForNewRun();
    zd::Services::Get().SetAds(ads);
    content::RegisterGameTemplates(*engine, content::SceneTuning{});
    content::RegisterMetaTemplates(*engine, tuning);
    engine->scenes.Register(kScene, [this](zd::Scene& scene) { Build(scene); });
  }
  void TearDown() override {
    engine.reset();
    zd::Services::Get().Reset();
    GameStores::Reset();
    ConstanceGame::ResetForNewRun();
    TempDataFolder::TearDown();
  }

  // Loads the scene, starts the ad controller, and runs the first frames.
  void Load() {
    ASSERT_TRUE(engine->LoadSceneNow(kScene));
    if (!AdsController::instance) {
      zd::GameObject* g = engine->scene.CreateObject("AdsController");
      g->SetActive(false);
      g->AddComponent<AdsController>()->rewardedAdUnitId = kUnit;
      g->SetActive(true);
    }
    Frames(3);  // starts, the ad service initialised and a video loaded
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kFrame);
  }
  void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
  // Opens a panel of the display the way the display does, and runs its start.
  void Open(const zd::Handle<zd::GameObject>& panel) {
    ASSERT_TRUE(panel);
    panel->SetActive(true);
    Frames(1);
  }

  idleHeroGameManager& session() const { return *idleHeroGameManager::Instance; }
  UIController& ui() const { return *UIController::instance; }
  gameSaveData::gameSaveStatus& record() const { return *session().record(); }
  GamePrefs prefs() const { return GameStores::Get().prefs(); }
  int32_t coins() const { return record().gameMoney; }

  zd::GameObject* Find(const zd::Handle<zd::GameObject>& root, const char* path) const {
    zd::Transform* t = root ? root->transform.Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
  }
  // Clicks a button found by path under a panel; false when it did not take the click.
  bool Click(const zd::Handle<zd::GameObject>& root, const char* path) const {
    zd::GameObject* g = Find(root, path);
    auto* b = g ? g->GetComponent<zd::Button>() : nullptr;
    return b && b->Click();
  }
  std::string AlertText() const {
    auto* alert = ui().AlertPanel ? ui().AlertPanel->GetComponent<AlertPanel>() : nullptr;
    return alert && ui().AlertPanel->activeSelf() ? alert->DesAlert : std::string();
  }
  std::optional<gameSaveData::gameSaveStatus> SavedRecord() const {
    GameSaveFile file(GameStores::Get().saveStore(), engine->clock);
    GameSaveFile::LoadResult loaded = file.Load();
    if (loaded.isNewGame) return std::nullopt;
    return loaded.holder.gameData;
  }

 private:
  void Build(zd::Scene& scene) {
    ++sceneBuilds;
    zd::GameObject* sessionObj = scene.CreateObject("idleHeroGameManager");
    sessionObj->SetActive(false);  // holds the record; plays no level
    auto* s = sessionObj->AddComponent<idleHeroGameManager>();
    s->gameStutasData = std::make_unique<gameSaveData>();
    s->gameStutasData->gameData = startRecord;
    s->isBonusLevel = isBonusLevel;
    s->listUnlockedPlayerNear = unlockedNear;
    s->listUnlockedPlayerFar = unlockedFar;
    s->listUnlockedPlayerPhep = unlockedPhep;
    for (int kind = 0; kind < 3; ++kind) {
      idleHeroGameManager::heroPrefabAttrib byLevel;
      for (int level = 1; level <= content::kHeroLevels; ++level)
        byLevel.heroPrefab.push_back(content::HeroTemplatePath(kind, level));
      s->heroPrefabs.push_back(std::move(byLevel));
    }
    idleHeroGameManager::Instance = s;

    zd::GameObject* uiObj = scene.CreateObject("UIController");
    uiObj->SetActive(false);  // its fields only
    auto* ui = uiObj->AddComponent<UIController>();
    UIController::instance = ui;
    s->uiController = ui;

    zd::GameObject* canvasObj = scene.CreateObject("Canvas");
    canvasObj->AddComponent<zd::Canvas>();
    ui->canvasGrp = canvasObj;
    zd::Transform* canvas = &canvasObj->transform;
    zd::GameObject* menu = content::ui::Stretch(scene, canvas, "mainMunGrp");
    content::ui::Stretch(scene, &menu->transform, "Spin_Btn");
    content::ui::Stretch(scene, &menu->transform, "Daily_Btn");
    ui->mainMunGrp = menu;
    ui->Auto_Btn = content::ui::Stretch(scene, canvas, "Auto_Btn");
    for (int g = 0; g < 8; ++g) {
      zd::GameObject* gun = scene.CreateObject("Gun" + std::to_string(g));
      scene.CreateObject("model", &gun->transform)->AddComponent<EnemyGun>();
      ui->listObjectGun.push_back(gun);
    }
    zd::GameObject* alertBox = nullptr;
    zd::GameObject* alert =
        content::ui::MakePanel(scene, canvas, "AlertPanel", "", {860, 420}, &alertBox);
    alert->AddComponent<AlertPanel>();
    ui->AlertPanel = alert;

    content::BuildMetaPanels(scene, canvas, *ui, tuning);
  }
};

}  // namespace game::testing
