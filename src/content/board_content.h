// The merge board's scene content: each area's cell (trigger volume tagged "Grid", ground
// tile looks, lesson hint), the board parts of the hero templates, the drag and link
// controllers with the link's line, and the new-hero panel.
#pragma once

#include <cstdint>
#include <vector>

#include "content/scene_tuning.h"

namespace zd {
class Engine;
class GameObject;
class Scene;
}  // namespace zd

namespace game {
class UIController;
class idleHeroGameManager;
}  // namespace game

namespace content {

// Ground tile looks: normal (the tile's own colour), selected, merge.
inline constexpr zd::Color kCellSelected{0.55f, 0.9f, 0.45f};
inline constexpr zd::Color kCellMerge{1.0f, 0.6f, 0.15f};
// The cell's trigger volume: a slab on the ground a little inside the area's square. Thin,
// so a ray through a hero (even at its feet) meets the hero first; a dragged hero, gliding
// at 0.1, still reaches into it; a hero dropping in from above enters it as it lands.
inline constexpr float kCellVolumeShare = 0.9f;
inline constexpr float kCellVolumeHeight = 0.15f;
inline constexpr float kLinkLineWidth = 0.25f;

// Makes area `n` a board cell; `tile` is its ground tile (its colour is the normal look).
void AddBoardCell(zd::Scene& scene, zd::GameObject& area, int32_t n, float side,
                  zd::GameObject& tile);

// Wraps the hero templates already registered so every hero gets its board contact rules
// (and a body shape if it has none). Safe to call twice.
void RegisterBoardTemplates(zd::Engine& engine);

// The drag controller (and in the bonus scene the link controller with its line) and the
// new-hero panel on the display's canvas.
void BuildBoardControls(zd::Scene& scene, game::idleHeroGameManager& session,
                        game::UIController& ui, bool isBonus, const std::vector<HeroLook>& looks);

}  // namespace content
