// Components that effect templates carry so a spawned effect removes itself.
#pragma once

#include "platform/component.h"

// Deletes its object moveTime seconds after each activation.
class stgEffectCommonTimer : public zd::Behaviour {
 public:
  float moveTime = 0.5f;
  float timerCount = 0;
  void OnEnable() override { timerCount = 0; }
  void OnDisable() override;
  void Update() override;
};

// The same, counting only while its own object is active.
class stgEffectCommonTimerPool : public zd::Behaviour {
 public:
  float moveTime = 0.5f;
  float timerCount = 0;
  void OnEnable() override { timerCount = 0; }
  void OnDisable() override;
  void Update() override;
};

// Hit texts rise 0.3 while they live; hit particles restart on activation.
class stgNormaHitEffect : public zd::Behaviour {
 public:
  float moveTime = 1;
  bool isHitTxt = true;
  bool isParticle = false;
  float timerCount = 0;
  void Start() override { timerCount = 0; }
  void OnEnable() override;
  void Update() override;
};

// Restarts its particle effect on activation and stops it on deactivation.
class stgParticleSpecialDespawnHandle : public zd::Behaviour {
 public:
  float moveTime = 1;  // kept for templates; not used
  float timerCount = 0;
  void OnEnable() override;
  void OnDisable() override;
};

// Deletes its object timeDestroy seconds after its start.
class EffectExplosionControl : public zd::Behaviour {
 public:
  float timeDestroy = 2;
  void Start() override;
};
