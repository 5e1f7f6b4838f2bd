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
};

void RegisterContent(zd::Engine& engine, const ContentOptions& options);
// The scene the application opens on.
const char* StartScene();

}  // namespace content
