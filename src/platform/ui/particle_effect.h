// A particle burst or stream, as data for the renderer plus its play state. It plays for
// `duration` seconds of game time (scaled; unscaled when asked), or on and on when
// `loop`; the renderer spawns and moves particles from the emission fields and time().
#pragma once

#include "platform/component.h"
#include "platform/ui/ui_types.h"

namespace zd {

class ParticleEffect : public Component {
 public:
  float duration = 1;
  bool loop = false;
  // Plays each time the object becomes active (effect templates play when copied).
  bool playOnAwake = true;
  bool useUnscaledTime = false;

  // Emission, read by the renderer.
  float emissionRate = 10;  // particles a second while playing
  int burstCount = 0;       // particles at the start of each cycle
  int maxParticles = 100;
  float startLifetime = 1;
  float startSpeed = 5;
  float startSize = 0.2f;
  Color startColor;
  float gravityModifier = 0;
  float shapeRadius = 0.5f;  // particles start within this sphere around the object

  // Starts from the beginning (also when playing); withChildren plays the effects of
  // active children too. An inactive or disabled effect does not play.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  bool isPlaying() const { return playing_; }
  // Seconds since Play.
  float time() const { return time_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Describe(nlohmann::ordered_json& out) const override;

 private:
  void PlaySelf();
  bool playing_ = false;
  float time_ = 0;
};

}  // namespace zd
