// The engine's show room: the looks (heroes of each kind and several levels, every monster
// kind, a boss, the barrier, the road, an environment), particles, a trail, a line, a world
// canvas and a panel of widgets. Screenshots and the engine's own checks run on it until
// the game scenes exist.
#pragma once

namespace zd {
class Engine;
}

namespace content {

inline constexpr const char* kSandboxScene = "sandbox";
void RegisterSandboxScene(zd::Engine& engine);

}  // namespace content
