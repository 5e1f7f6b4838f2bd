// Particles of the ParticleEffect components, made for drawing. Each particle is a pure
// function of its effect's play (a seed), its number and its age, so nothing per particle
// is stored: a frame enumerates the particles alive at the effect's time. The simulator
// only remembers, per effect, the play it shows and a clock that runs on after the effect
// stops, so the last particles fade out instead of vanishing.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "backends/gl/render_list.h"

namespace zd {

class ParticleEffect;

class ParticleSimulator {
 public:
  // Call once a frame before Emit; `frame` tells which effects were seen.
  void BeginFrame(uint64_t frame) { frame_ = frame; }
  // Adds the live particles of one effect around `origin` (world). `key` names the effect
  // across frames (its object's serial and its place on the object); dt is the game time
  // of this frame (scaled or not, as the effect asks).
  void Emit(const ParticleEffect& effect, uint64_t key, Vec3 origin, float dt,
            std::vector<Billboard>& out);
  // Forgets effects not seen this frame (destroyed or hidden).
  void EndFrame();
  size_t trackedEffects() const { return states_.size(); }

 private:
  struct State {
    uint32_t seed = 0;
    uint32_t plays = 0;
    float time = 0;
    float emitUntil = 0;  // emission stops at this effect time
    bool wasPlaying = false;
    bool live = false;
    uint64_t seen = 0;
  };
  std::unordered_map<uint64_t, State> states_;
  uint64_t frame_ = 0;
};

}  // namespace zd
