// The field's models: the barrier before the base, the monsters' road and the three
// environments, built of primitives as children of the object passed in.
//
// The field's frame (the object's local frame): +z runs from the base up the road
// towards the monsters' spawn points (about z = 30), x across; ground at y = 0.
//
//   BuildBarrierLook(wall)       a brick wall 12 wide (x -6..6), 1.3 high, 0.8 deep,
//                                centred on the object, with battlements. The template
//                                gives it the "wallBrick" tag and its collider.
//   BuildRoadLook(road, env)     a road 10 wide from z = 0 to z = 44 with curbs and stones,
//                                in the colours of environment `env`.
//   BuildEnvironmentLook(world, index)
//                                index 0 meadow, 1 desert, 2 snowfield: the ground (x -40..40,
//                                z -30..90) and scenery along both sides of the road and
//                                around the base, leaving x -6..6 free, plus a RenderSettings
//                                with the environment's light and fog (EnvironmentLighting).
//                                Scenery is placed the same way every time; building it does
//                                not use the game's random source.
#pragma once

#include "platform/game_object.h"
#include "platform/render_settings.h"

namespace content {

inline constexpr int kEnvironmentLooks = 3;
inline constexpr float kBarrierLookWidth = 12;

void BuildBarrierLook(zd::GameObject& wall);
void BuildRoadLook(zd::GameObject& road, int environment = 0);
void BuildEnvironmentLook(zd::GameObject& world, int index);

// Sun, ambient light and fog of an environment (0..2, clamped).
zd::Environment EnvironmentLighting(int index);
// The sky above the fog, for the camera's background colour.
zd::Color EnvironmentSkyColor(int index);

}  // namespace content
