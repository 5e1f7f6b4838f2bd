// The player's guns, built of primitives as children of the gun object: 0 pistol,
// 1 revolver, 2 shotgun, 3 rifle, 4 carbine, 5 machine gun, 6 minigun, 7 blaster, each on
// a turret post. The barrel points along +z (the gun turns to face its target); the object
// stands at the barrel's height, the post reaching down to the ground at y = -height.
#pragma once

#include "platform/game_object.h"
#include "platform/math.h"

namespace content {

inline constexpr int kGunLooks = 8;

struct GunLookParts {
  // Where the two bullets of a shot leave, in the gun's frame: the barrel's tip.
  zd::Vec3 muzzleLeft, muzzleRight;
};

// `height`: how far the gun stands above the ground (the post's length).
GunLookParts BuildGunLook(zd::GameObject& gun, int index, float height);

}  // namespace content
