// The heads-up display of the game scenes: a screen canvas of 1080 x 1920 with the main
// menu (buy buttons, battle, level strip, menu buttons, the buy lesson), the fight display
// (progress, shot power, skills), the auto-fire switch and the shooting lesson, the coin
// display, the scratch overlay, the result backdrop, the settings and the alert box, wired
// to a UIController on its own object. Objects are named after the fields that refer to
// them; the robot's and the plane's buttons carry the names those skills look up.
#pragma once

#include "platform/handle.h"
#include "platform/math.h"

namespace zd {
class GameObject;
class Scene;
}  // namespace zd

namespace game {
class UIController;
class idleHeroGameManager;
}  // namespace game

namespace content {

// Where the skills arrive, in the world (under the scene group).
inline constexpr zd::Vec3 kRobotStart{-5.4f, 0, 7.0f};
inline constexpr zd::Vec3 kPlaneStart{0, 2, 2};
inline constexpr zd::Vec3 kPlaneEnd{0, 0, 28};
// Seconds the boss banner shows when a boss arrives.
inline constexpr float kBossBannerTime = 2;

game::UIController* BuildHud(zd::Scene& scene, zd::Handle<game::idleHeroGameManager> session);

// The skills' start points "posStartRobot" and "PosStartPlane" and the plane's goal
// "PosEndPlane" under `sceneGrp`.
void BuildSkillPoints(zd::Scene& scene, zd::GameObject* sceneGrp, game::UIController& ui);

// Last step of a scene's display, after every other panel is built: a plain stand-in for
// each panel field still empty (so its button opens something), and the alert box on top.
void FinishHud(zd::Scene& scene, game::UIController& ui);

}  // namespace content
