// What the screen shows and where its controls are, for a driver outside the program that
// plays through the real window (the window playthrough): which screen is up, the topmost
// panel and its buttons, the lesson's buy button, the hero buy buttons with prices, the
// heroes on the board, the battle and auto-fire buttons, free offers, coins and wave. Points are
// window coordinates (origin at the top left), so they go straight to the mouse.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/math.h"

namespace zd {

class Engine;

class ScreenReport {
 public:
  // Window coordinates per engine pixel (the window may be scaled on high-density screens).
  struct Scale {
    float x = 1, y = 1;
  };

  // The screen now. "screen" is "menu", "fight" or "other" (the splash, a scene loading).
  static nlohmann::ordered_json Describe(Engine& engine, Scale scale);

  // One line "state: {...}" when the screen changed since the last one, or at least every
  // `heartbeatFrames` frames so a driver sees the game is going on; else empty.
  std::string Line(Engine& engine, Scale scale, int heartbeatFrames = 15);

 private:
  std::string last_;
  uint64_t lastFrame_ = 0;
  bool any_ = false;
};

}  // namespace zd
