// The templates (prefabs) of the game scenes: the heroes (three kinds, ten levels), the
// fifteen monsters and the session's landing effects, dressed in the look library's models.
#pragma once

#include <string>

#include "content/scene_tuning.h"

namespace zd {
class Engine;
}

namespace content {

inline constexpr int kHeroLevels = 10;
// The monster's child that carries its look, turned to face the base (-z).
inline constexpr const char* kMonsterLookPivot = "LookPivot";

// "Heroes/PlayerNear3", "Heroes/PlayerFar1", "Heroes/PlayerPhep10", ...
std::string HeroTemplatePath(int kind, int level);
// "Monsters/Monster0" .. "Monsters/Monster14"
std::string MonsterTemplatePath(int kind);

void RegisterGameTemplates(zd::Engine& engine, const SceneTuning& tuning);

}  // namespace content
