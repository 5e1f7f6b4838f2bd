#include "content/content.h"

#include "content/sandbox_scene.h"
#include "platform/engine.h"

namespace content {

void RegisterContent(zd::Engine& engine, const ContentOptions& /*options*/) {
  RegisterSandboxScene(engine);
}

const char* StartScene() { return kSandboxScene; }

}  // namespace content
