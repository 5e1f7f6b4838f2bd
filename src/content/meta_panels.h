// The panels between fights, laid out on the display's 1080 x 1920 canvas: the win and
// lose panels with the multiplier ring, the gun offer, the bonus-level offer, the gun
// shop, the fortune wheel, the daily gift, the hero cards, the hero unlock panel and its
// camera rig, the new-environment panel, the area panel and the notice badges. Every
// panel is built hidden; objects are named after the fields that refer to them.
#pragma once

#include <string>

#include "content/meta_tuning.h"

namespace zd {
class Engine;
class GameObject;
class Scene;
class Transform;
}  // namespace zd

namespace game {
class AdsController;
class CheckNotice;
class UIController;
}  // namespace game

namespace content {

inline constexpr const char* kItemMyCardPath = "Meta/ItemMyCard";

// The card template of the hero card list.
void RegisterMetaTemplates(zd::Engine& engine, const MetaTuning& tuning);

// Builds every panel under `canvas` (the display's canvas object) and points the display's
// panel fields at them; the notice badges go on the main menu's spin and daily buttons,
// the hero unlock rig is a root object of the scene, and the alert box is kept on top.
void BuildMetaPanels(zd::Scene& scene, zd::Transform* canvas, game::UIController& ui,
                     const MetaTuning& tuning);

// [SECTION] one panel each; every builder returns the hidden panel object
zd::GameObject* BuildResultPanel(zd::Scene& scene, zd::Transform* canvas, bool isWin,
                                 const MetaTuning& tuning);
zd::GameObject* BuildUnlockGunPanel(zd::Scene& scene, zd::Transform* canvas,
                                    const MetaTuning& tuning);
zd::GameObject* BuildBonusLevelPanel(zd::Scene& scene, zd::Transform* canvas);
zd::GameObject* BuildGunShopPanel(zd::Scene& scene, zd::Transform* canvas, game::UIController& ui,
                                  const MetaTuning& tuning);
zd::GameObject* BuildSpinPanel(zd::Scene& scene, zd::Transform* canvas, game::UIController& ui);
zd::GameObject* BuildDailyPanel(zd::Scene& scene, zd::Transform* canvas);
// With a root camera rig NAME + "Camera" (`rigIndex` keeps the rigs apart) whose picture
// shows each unlocked card's hero model.
zd::GameObject* BuildCardListPanel(zd::Scene& scene, zd::Transform* canvas, std::string name,
                                   std::string title, int rigIndex);
// The panel and, as a root object, the camera rig "newHeroCameraUI" it shows the model with.
zd::GameObject* BuildUnlockedPlayerPanel(zd::Scene& scene, zd::Transform* canvas,
                                         const MetaTuning& tuning);
zd::GameObject* BuildEnviPanel(zd::Scene& scene, zd::Transform* canvas);
zd::GameObject* BuildBuyAreaPanel(zd::Scene& scene, zd::Transform* canvas);
// Badges on "mainMunGrp/Spin_Btn" and "mainMunGrp/Daily_Btn" under `canvas`.
game::CheckNotice* BuildNoticeBadges(zd::Scene& scene, zd::Transform* canvas);

// The ad controller on a root object of its own (it survives scene loads); build it once,
// in the first scene.
game::AdsController* BuildAdsController(zd::Scene& scene);

}  // namespace content
