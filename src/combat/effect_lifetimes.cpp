/*
 * Ends or restarts spawned effects. The timer classes add up frame time from their activation and
 * delete their object once moveTime is reached, while EffectExplosionControl books its deletion
 * once at start. stgParticleSpecialDespawnHandle only runs and stops particles and leaves deletion
 * to others.
 */
#include "combat/effect_lifetimes.h"

#include <memory>

#include "platform/engine.h"
#include "platform/ui/particle_effect.h"

namespace {

float FrameTime() { return zd::Engine::Get().time.deltaTime; }

void RestartParticles(zd::GameObject& g) {
  if (auto* p = g.GetComponent<zd::ParticleEffect>()) {
    // Stopped first so that an effect still playing is started anew.
    if (p->isPlaying()) p->Stop();
    p->Play();
  }
}

}  // namespace

void stgEffectCommonTimer::OnDisable() { gameObject().SetActive(false); }

void stgEffectCommonTimer::Update() {
  timerCount += FrameTime();
  // Checked once per frame, so the life rounds up to a whole frame: 0.5 s at 0.2 s per frame ends
  // on the third.
  if (timerCount >= moveTime) zd::Engine::Get().Destroy(&gameObject());
}

void stgEffectCommonTimerPool::OnDisable() { gameObject().SetActive(false); }

void stgEffectCommonTimerPool::Update() {
  if (!gameObject().activeSelf()) return;
  timerCount += FrameTime();
  if (timerCount >= moveTime) zd::Engine::Get().Destroy(&gameObject());
}

void stgNormaHitEffect::OnEnable() {
  timerCount = 0;
  if (isHitTxt) {
    // Blended: adds its rise to whatever else moves the text this frame.
    auto progress = std::make_shared<float>(0.0f);
    // A handle rather than a pointer, since the tween's callback may run once the object is gone.
    // Each call moves the text by the new share only: progress from 0.25 to 0.5 lifts it 0.075.
    zd::Handle<zd::GameObject> self(&gameObject());
    zd::Engine::Get()
        .tweens
        .To([progress] { return *progress; },
            [progress, self](float v) {
              if (zd::GameObject* g = self.Get())
                g->transform.Translate({0, 0.3f * (v - *progress), 0}, zd::Space::World);
              *progress = v;
            },
            1.0f, moveTime, &gameObject())
        .SetEase(zd::Ease::Linear);
  } else if (isParticle) {
    RestartParticles(gameObject());
  }
}

void stgNormaHitEffect::Update() {
  if (!gameObject().activeSelf()) return;
  timerCount += FrameTime();
  if (timerCount > moveTime) {
    // The rise also lasts moveTime, so it is ended before its object is deleted.
    if (isHitTxt) zd::Engine::Get().tweens.Kill(&gameObject());
    zd::Engine::Get().Destroy(&gameObject());
  }
}

void stgParticleSpecialDespawnHandle::OnEnable() {
  timerCount = 0;
  RestartParticles(gameObject());
}

void stgParticleSpecialDespawnHandle::OnDisable() {
  timerCount = 0;
  if (auto* p = gameObject().GetComponent<zd::ParticleEffect>(); p && p->isPlaying()) p->Stop();
}

void EffectExplosionControl::Start() { zd::Engine::Get().Destroy(&gameObject(), timeDestroy); }
