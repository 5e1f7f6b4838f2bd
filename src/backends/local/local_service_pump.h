// The local services keep their own engine time (a load that takes a second, a fetch, a
// notification due at a local time): the engine runs their Tick once a frame, after the
// fixed steps, for as long as the service lives. What a tick reports still goes through
// the main-thread queue, so the game hears of it at the start of the next frame.
#pragma once

#include <memory>

#include "platform/engine.h"

namespace zd {

// `alive` is owned by the service and dies with it; the pump then does nothing.
template <typename Service>
void PumpEachFrame(Engine& engine, const std::shared_ptr<bool>& alive, Service* service) {
  std::weak_ptr<bool> token = alive;
  engine.preUpdateSystems.push_back([token, service] {
    if (token.lock()) service->Tick();
  });
}

}  // namespace zd
