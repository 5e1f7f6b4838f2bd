#include "content/content.h"

#include "combat/combat_tuning.h"
#include "content/combat_templates.h"
#include "content/game_scene.h"
#include "content/game_templates.h"
#include "content/sandbox_scene.h"
#include "content/scene_tuning.h"
#include "content/splash_scene.h"
#include "persistence/game_stores.h"
#include "platform/engine.h"

namespace content {

void RegisterContent(zd::Engine& engine, const ContentOptions& options) {
  if (!options.dataDir.empty()) game::GameStores::Install(options.dataDir);
  const nlohmann::json root = LoadTuningJson(options.tuningFile);
  SceneTuning tuning = SceneTuning::FromJson(root);
  RegisterGameTemplates(engine, tuning);
  RegisterCombatTemplates(engine, root);
  AddCombatToGameTemplates(engine, game::CombatTuning::FromJson(root));
  RegisterGameScenes(engine, tuning);
  RegisterSandboxScene(engine);
  RegisterSplashScene(engine, game::GameStores::Get().prefStore());
}

const char* StartScene() { return kSplashScene; }

}  // namespace content
