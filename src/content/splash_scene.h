// The scene the application opens on: the splash picture, the splash controller (start
// count, then the game scene after 6 s), the analytics start-up and the reminder
// notification. Objects: "Main Camera", "SplashCanvas" (with "Background", "Title"),
// "SplashControl", "AnalyticsControl", "NotificationManager".
#pragma once

#include <functional>

namespace zd {
class Engine;
class PrefStore;
class Scene;
}  // namespace zd

namespace content {

inline constexpr const char* kSplashScene = "splash";

// `prefs` is the run's one preference store; it must outlive the engine's scenes.
// `addServices` (optional) adds the objects that start here and survive scene loads (the
// ad controller, the sound manager) to the scene as it is built.
void RegisterSplashScene(zd::Engine& engine, zd::PrefStore& prefs,
                         std::function<void(zd::Scene&)> addServices = {});

}  // namespace content
