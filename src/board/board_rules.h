// Small helpers shared by the board's behaviours: the pointer (the first touch; the
// desktop's mouse drives touch 0), the merge test and the occupancy of an area.
#pragma once

#include <string_view>

#include "platform/math.h"

namespace zd {
class GameObject;
class Input;
class Transform;
}  // namespace zd

namespace game {

class idleHuntHeroController;

struct BoardPointer {
  bool present = false;   // a touch this frame; without one nothing happens
  bool pressed = false;   // began this frame
  bool released = false;  // ended or cancelled this frame
  zd::Vec2 position;      // screen pixels, origin bottom left
};

namespace board {

inline constexpr std::string_view kTagPlayer = "Player";
inline constexpr std::string_view kTagGrid = "Grid";
// Height at which a dragged hero glides over the board.
inline constexpr float kDragHeight = 0.1f;

BoardPointer ReadPointer(const zd::Input& input);

// The hero component of an object, or nullptr.
idleHuntHeroController* HeroOf(const zd::GameObject* g);

// Same kind, same level, and a level that can still grow.
bool Mergeable(const idleHuntHeroController* a, const idleHuntHeroController* b);

// A hero below `group` that stays in the scene, other than `except`; nullptr when none.
idleHuntHeroController* OtherHeroIn(const zd::Transform* group,
                                    const idleHuntHeroController* except);

}  // namespace board
}  // namespace game
