// The game's scenes and templates, registered with the engine at start-up.
#pragma once

#include <string>

namespace zd {
class Engine;
}

namespace content {

struct ContentOptions {
  std::string dataDir;
  std::string tuningFile;  // empty: the built-in tuning
  // The ad account's settings for the ad controller (empty: not configured). Secrets: never
  // logged.
  std::string adSdkKey;
  std::string adRewardedUnitId;
};

void RegisterContent(zd::Engine& engine, const ContentOptions& options);
// The scene the application opens on.
const char* StartScene();

}  // namespace content
