// The two game scenes: "idleMergeZandrove" for the normal levels and
// "idleMergeZandroveLevelBonus" for the bonus levels, built around one session.
#pragma once

#include "content/meta_tuning.h"
#include "content/scene_tuning.h"

namespace zd {
class Engine;
}

namespace content {

inline constexpr const char* kGameScene = "idleMergeZandrove";
inline constexpr const char* kBonusScene = "idleMergeZandroveLevelBonus";

// `meta`: the values of the between-fights panels.
void RegisterGameScenes(zd::Engine& engine, const SceneTuning& tuning,
                        const MetaTuning& meta = MetaTuning{});

}  // namespace content
