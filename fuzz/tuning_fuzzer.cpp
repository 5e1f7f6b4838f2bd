// Feeds arbitrary bytes as the tuning file (--tuning FILE) through every reader the game
// runs on it at start: the scene values, the hero, level and economy tables, combat and
// the meta-game panels. They must take what is well formed and keep their defaults for
// the rest, without crashing, hanging or undefined behaviour.
#include <cstdint>
#include <string>
#include <string_view>

#include "combat/combat_tuning.h"
#include "content/meta_tuning.h"
#include "content/scene_tuning.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchFolder& scratch = fuzz::ScratchFolder::Get();
  scratch.Clear();
  const std::filesystem::path file = scratch.path() / "tuning.json";
  scratch.Put(file, data, size);

  const nlohmann::json root = content::LoadTuningJson(file.string());
  if (!root.is_object()) fuzz::ScratchFolder::Fail("the tuning root is not an object");
  const content::SceneTuning scene = content::SceneTuning::FromJson(root);
  if (scene.environments.size() != 3 ||
      scene.monsters.size() != static_cast<size_t>(content::SceneTuning::kMonsterKinds) ||
      scene.heroLooks.size() != static_cast<size_t>(content::SceneTuning::kHeroKinds))
    fuzz::ScratchFolder::Fail("a tuning list changed its length");
  (void)game::CombatTuning::FromJson(root);
  (void)content::MetaTuning::FromJson(root);
  return 0;
}
