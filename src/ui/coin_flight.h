// Coins that fly across the screen into the purse (the coin display at the top): when a
// monster falls and when a result credits its coins. An effect only; no coins change.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace zd {
class GameObject;
}

namespace game {

class CoinFlight : public zd::Behaviour {
 public:
  static constexpr float kDuration = 0.65f;
  zd::Vec2 from, to;  // canvas units, from the screen canvas's centre
  float delay = 0;    // seconds before it sets off, unscaled
  float elapsed = 0;

  // `count` coins from a screen point (pixels, origin bottom left) to the purse, a little
  // apart and one after another. Nothing without the display's canvas.
  static void Launch(int count, zd::Vec2 fromScreen);
  // Where a coin is `t` (0..1) of the way: a curve that swings out and speeds up.
  static zd::Vec2 PathPoint(zd::Vec2 from, zd::Vec2 to, float t);

  void Update() override;
};

// On a panel that credits coins as it opens (a result): coins fly from `from` (a widget)
// to the purse once it has opened.
class CoinsOnShow : public zd::Behaviour {
 public:
  zd::Handle<zd::GameObject> from;
  int count = 8;

  void OnEnable() override { pending_ = true; }
  void LateUpdate() override;

 private:
  bool pending_ = false;
};

}  // namespace game
