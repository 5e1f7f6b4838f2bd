/*
 * Moves each callback into the running engine's main-thread queue, or discards it.
 */
#include "platform/service_callbacks.h"

#include "platform/engine.h"

namespace zd {

void PostServiceCallback(std::function<void()> fn) {
  if (!Engine::Exists()) return;
  Engine::Get().mainThread.Post(std::move(fn));
}

}  // namespace zd
