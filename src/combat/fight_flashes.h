// The fight's short effects, on the effect templates and the gun: a monster lights up
// when hit (and a boss's hit flashes the screen), the gun's barrel flashes at each shot,
// damage numbers pop and step aside so a burst of hits does not stack into one blot,
// and coins fly to the purse from a fallen monster.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace zd {
class GameObject;
}

namespace game {

// On the hit effect, which the monster's hit puts under the monster.
class HurtFlash : public zd::Behaviour {
 public:
  static constexpr float kTime = 0.14f;
  // The screen canvas's flash for a boss's hits ("canvasGrp/bossHitFlash"), found once.
  static constexpr const char* kScreenFlash = "canvasGrp/bossHitFlash";
  static constexpr double kScreenFlashGap = 0.7;  // seconds between two screen flashes
  float elapsed = 0;

  void Start() override;
  void Update() override;

 private:
  void SetFlash(float amount);
};

// On a screen image: fades it out over `time` each time it is shown.
class FadeOut : public zd::Behaviour {
 public:
  float time = 0.2f;
  float peak = 0.35f;  // the image's alpha when it shows
  void OnEnable() override { elapsed_ = 0; }
  void Update() override;

 private:
  float elapsed_ = 0;
};

// On the gun: shows `flash` for a moment at each shot it fires.
class MuzzleFlash : public zd::Behaviour {
 public:
  static constexpr float kTime = 0.07f;
  zd::Handle<zd::GameObject> flash;

  void Update() override;

 private:
  int32_t lastShots_ = -1;
  float shown_ = 0;
};

// On a damage number: pops in large and sits a step aside from the numbers before it.
class PopupSpread : public zd::Behaviour {
 public:
  static constexpr float kPopTime = 0.15f, kPop = 1.5f;
  // Steps across (x) and up (y) from the hit, world units, taken in turn.
  static zd::Vec2 Offset(uint64_t index);

  void Start() override;
  void Update() override;

 private:
  float elapsed_ = 0;
  float baseScale_ = 1;
};

// On the fallen monster's coin burst: coins fly from it to the purse.
class CoinsToPurse : public zd::Behaviour {
 public:
  int count = 3;
  void Start() override;
};

}  // namespace game
