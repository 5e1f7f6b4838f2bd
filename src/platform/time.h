// Frame and game time. Scaled time stops at time scale 0; unscaled time does not.
#pragma once

#include <cstdint>

namespace zd {

struct Time {
  float deltaTime = 0;  // scaled
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  double time = 0;  // scaled seconds since start
  double unscaledTime = 0;
  double fixedTime = 0;
  uint64_t frameCount = 0;
  int targetFrameRate = 60;
  // A long frame runs at most this much game time (avoids a spiral of fixed steps).
  float maximumDeltaTime = 1.0f / 3.0f;
  bool inFixedStep = false;
  // Accumulated scaled time not yet consumed by fixed steps.
  double fixedAccumulator = 0;
};

}  // namespace zd
