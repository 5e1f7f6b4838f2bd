/*
 * Works backwards from an effect's clock: it finds which burst cycles and stream numbers can still
 * be alive, and rebuilds each of those particles from its number. Emit first settles the effect's
 * State, following the component's time while it plays and its own clock afterwards, then hands
 * bursts and the stream to Spawn. Emit stamps the state with the current frame number and EndFrame
 * erases states with another stamp, so BeginFrame comes first and EndFrame last.
 */
#include "backends/gl/particle_simulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/particle_effect.h"

namespace zd {

namespace {

constexpr float kGravity = 9.81f;

uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

float Unit(uint32_t h) { return static_cast<float>(h >> 8) * (1.0f / 16777216.0f); }

void Spawn(const ParticleEffect& e, uint32_t seed, uint32_t id, float age, Vec3 origin,
           std::vector<Billboard>& out) {
  const float life = age / e.startLifetime;
  // The draws below come from one hash chain, so their order decides what each yields; adding one
  // in between changes the later ones.
  uint32_t h = Hash(seed ^ Hash(id * 0x9E3779B9U + 0x632BE5ABU));
  auto next = [&h] { return Unit(h = Hash(h + 0x68E31DA4U)); };
  const float z = next() * 2 - 1, phi = next() * 2 * kPi;
  const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
  const Vec3 dir{ring * std::cos(phi), z, ring * std::sin(phi)};
  // The cube root spreads starting points evenly through the ball's volume instead of crowding
  // them at the centre.
  const float startOffset = e.shapeRadius * std::cbrt(next());
  const float speed = e.startSpeed * (0.75f + 0.5f * next());
  const float brightness = 0.9f + 0.2f * next();
  Vec3 p = origin + dir * (startOffset + speed * age);
  p.y -= 0.5f * kGravity * e.gravityModifier * age * age;

  const float fadeIn = std::min(1.0f, life / 0.08f);
  // Full until 60% of life, then linear to zero: life 0.8 gives 0.5.
  const float fadeOut = 1 - std::clamp((life - 0.6f) / 0.4f, 0.0f, 1.0f);
  Billboard b{};
  b.position[0] = p.x;
  b.position[1] = p.y;
  b.position[2] = p.z;
  b.size = e.startSize * (1 - 0.55f * life);
  b.color[0] = std::min(1.0f, e.startColor.r * brightness);
  b.color[1] = std::min(1.0f, e.startColor.g * brightness);
  b.color[2] = std::min(1.0f, e.startColor.b * brightness);
  b.color[3] = e.startColor.a * fadeIn * fadeOut;
  b.softness = 1;
  out.push_back(b);
}

}  // namespace

void ParticleSimulator::Emit(const ParticleEffect& e, uint64_t key, Vec3 origin, float dt,
                             std::vector<Billboard>& out) {
  const float lifetime = e.startLifetime;
  if (!(lifetime > 0) || e.maxParticles <= 0) return;
  auto found = states_.find(key);
  if (!e.isPlaying() && found == states_.end()) return;  // never played while seen
  State& st = found != states_.end() ? found->second : states_[key];
  st.seen = frame_;
  const float inf = std::numeric_limits<float>::infinity();
  if (e.isPlaying()) {
    const float t = e.time();
    if (!st.live || !st.wasPlaying || t + 1e-6f < st.time) {
      // A new play: new particles.
      ++st.plays;
      st.seed = Hash(static_cast<uint32_t>(key) ^ Hash(static_cast<uint32_t>(key >> 32)) ^
                     Hash(st.plays));
    }
    st.time = t;
    st.emitUntil = e.loop ? inf : e.duration;
    st.wasPlaying = true;
    st.live = true;
  } else {
    if (!st.live) return;
    // Only the first stopped frame sets the limit; later ones would move it along with the running
    // clock.
    if (st.wasPlaying) st.emitUntil = std::min(st.emitUntil, st.time);
    st.wasPlaying = false;
    st.time += std::max(0.0f, dt);
    if (st.time > st.emitUntil + lifetime) {
      st.live = false;
      return;
    }
  }

  const float t = st.time;
  const size_t before = out.size();
  const size_t cap = static_cast<size_t>(e.maxParticles);
  // Bursts at the start of each cycle (only the first without looping).
  if (e.burstCount > 0) {
    const float cycle = e.loop && e.duration > 0 ? e.duration : inf;
    // Skips cycles whose burst has died: at t 5, lifetime 1.5 and cycle 2, both first and last are
    // 2, a burst born at 4.
    const float firstCycle =
        std::isinf(cycle) ? 0 : std::max(0.0f, std::ceil((t - lifetime) / cycle));
    const float lastCycle = std::isinf(cycle) ? 0 : std::floor(t / cycle);
    for (float c = firstCycle; c <= lastCycle && out.size() - before < cap; ++c) {
      const float born = std::isinf(cycle) ? 0 : c * cycle;
      const float age = t - born;
      if (born > st.emitUntil || age < 0 || age >= lifetime) continue;
      // The high bit sets burst numbers apart from low stream numbers, so the two draw different
      // particles.
      for (int j = 0; j < e.burstCount && out.size() - before < cap; ++j)
        Spawn(e, st.seed, 0x80000000U + static_cast<uint32_t>(c) * 4096U + static_cast<uint32_t>(j),
              age, origin, out);
    }
  }
  // A steady stream: particle k is born at k / rate, the newest kept within the cap.
  if (e.emissionRate > 0) {
    const float rate = e.emissionRate;
    const float end = std::min(t, st.emitUntil);
    if (end >= 0) {
      int64_t kMax = static_cast<int64_t>(std::floor(end * rate));
      // A particle due exactly when emission ends is dropped: rate 10 until 2 gives 20, lowered to
      // 19, so 0 to 19 are born.
      if (static_cast<float>(kMax) / rate >= st.emitUntil && kMax > 0) --kMax;
      int64_t kMin = std::max<int64_t>(0, static_cast<int64_t>(std::ceil((t - lifetime) * rate)));
      const int64_t room = static_cast<int64_t>(cap) - static_cast<int64_t>(out.size() - before);
      // Bursts have used part of the cap; with room for 5 and kMax 19, kMin becomes 15. No room
      // leaves the loop empty.
      kMin = std::max(kMin, kMax - room + 1);
      for (int64_t k = kMin; k <= kMax; ++k) {
        const float age = t - static_cast<float>(k) / rate;
        if (age >= 0 && age < lifetime)
          Spawn(e, st.seed, static_cast<uint32_t>(k), age, origin, out);
      }
    }
  }
}

void ParticleSimulator::EndFrame() {
  for (auto it = states_.begin(); it != states_.end();) {
    if (it->second.seen != frame_) {
      it = states_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace zd
