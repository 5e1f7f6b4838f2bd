// Class-wide values shared by the whole game.
#pragma once

#include <cstdint>

namespace game {

class ConstanceGame {
 public:
  // Hero levels per hero kind.
  static constexpr int32_t NUMBER_PLAYER = 10;
  // Analytics readiness: false at application start, true once a remote-configuration
  // fetch completed without being cancelled or failing; never set back during the run.
  // Written and read on the main thread only.
  static inline bool IS_COMPLETE_ANALYTICS = false;

  // A new run (tests start one per case).
  static void ResetForNewRun() { IS_COMPLETE_ANALYTICS = false; }
};

}  // namespace game
