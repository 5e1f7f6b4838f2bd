// The splash scene's controller: counts application starts, closes the first-play
// tutorial for a returning player, and after a fixed wait of 6 s loads the game scene.
// The wait does not depend on any service having finished its start-up.
#pragma once

#include "platform/component.h"

namespace zd {
class PrefStore;
}

namespace game {

class SplashControl : public zd::Behaviour {
 public:
  static constexpr const char* kGameScene = "idleMergeZandrove";
  static constexpr float kWaitSeconds = 6;
  // "Tutorial1" at this step: the first-play tutorial is finished.
  static constexpr int kTutorialDone = 3;

  // The run's preference store; it outlives every scene. None: nothing is counted (logged),
  // the game scene still loads.
  zd::PrefStore* prefStore = nullptr;

  void Start() override;
};

}  // namespace game
