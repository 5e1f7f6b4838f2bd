// The heads-up display of the game scenes: a screen canvas of 1080 x 1920 with the main
// menu, the fight display, the coin display, the result backdrop, the settings and the
// panels, wired to a UIController on its own object.
#pragma once

#include "platform/handle.h"

namespace zd {
class Scene;
}

namespace game {
class UIController;
class idleHeroGameManager;
}  // namespace game

namespace content {

game::UIController* BuildHud(zd::Scene& scene, zd::Handle<game::idleHeroGameManager> session);

}  // namespace content
