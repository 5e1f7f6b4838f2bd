/*
 * Sets the game up in the engine at start-up. The tuning file is read once, and the scene, combat
 * and meta settings are each taken from that one JSON root. Templates are registered before the
 * scenes that instantiate them, and the splash scene, where the application opens, comes last.
 */
#include "content/content.h"

#include "combat/combat_tuning.h"
#include "content/collision_layers.h"
#include "content/combat_templates.h"
#include "content/game_scene.h"
#include "content/game_templates.h"
#include "content/meta_panels.h"
#include "content/meta_tuning.h"
#include "content/sandbox_scene.h"
#include "content/scene_tuning.h"
#include "content/splash_scene.h"
#include "persistence/game_stores.h"
#include "platform/engine.h"
#include "services/ads_controller.h"

namespace content {

void RegisterContent(zd::Engine& engine, const ContentOptions& options) {
  // Comes first because the splash registration below asks GameStores for its prefStore. An empty
  // dataDir installs nothing here.
  if (!options.dataDir.empty()) game::GameStores::Install(options.dataDir, &engine.clock);
  const nlohmann::ordered_json root = LoadTuningJson(options.tuningFile);
  SceneTuning tuning = TuningOver<SceneTuning>(root);
  SetUpCollisionLayers(engine.physics);
  RegisterGameTemplates(engine, tuning);
  RegisterCombatTemplates(engine, root);
  // Wraps templates that are already registered, so it has to follow RegisterGameTemplates.
  AddCombatToGameTemplates(engine, TuningOver<game::CombatTuning>(root));
  const MetaTuning meta = TuningOver<MetaTuning>(root);
  RegisterMetaTemplates(engine, meta);
  RegisterGameScenes(engine, tuning, meta);
  RegisterSandboxScene(engine);
  // The ad controller starts with the first scene and outlives it.
  RegisterSplashScene(engine, game::GameStores::Get().prefStore(),
                      [key = options.adSdkKey, unit = options.adRewardedUnitId](zd::Scene& scene) {
                        game::AdsController* ads = BuildAdsController(scene);
                        // Options and ads.json win over the build's own settings.
                        if (!key.empty()) ads->sdkKey = key;
                        // Tested apart from the key, so one setting can be overridden while the
                        // other keeps what the controller already had.
                        if (!unit.empty()) ads->rewardedAdUnitId = unit;
                      });
}

const char* StartScene() { return kSplashScene; }

}  // namespace content
