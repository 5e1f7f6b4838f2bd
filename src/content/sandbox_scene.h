// A small scene for the engine's own checks until the game scenes exist.
#pragma once

namespace zd {
class Engine;
}

namespace content {

inline constexpr const char* kSandboxScene = "sandbox";
void RegisterSandboxScene(zd::Engine& engine);

}  // namespace content
