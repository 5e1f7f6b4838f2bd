#include "platform/random.h"

#include <algorithm>

namespace zd {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// One fixed stream; the seed picks the starting point only.
constexpr uint64_t kIncrement = 1442695040888963407ULL;
}  // namespace

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
  // The usual PCG seeding: step once, mix the seed in, step again.
  state_ = 0;
  NextU32();
  state_ += seed;
  NextU32();
}

uint32_t Random::NextU32() {
  uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The span fits in 32 bits even for [INT_MIN, INT_MAX).
  auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejecting the low (2^32 mod span) values removes the modulo bias.
  uint32_t threshold = (0u - span) % span;
  uint32_t r = NextU32();
  while (r < threshold) r = NextU32();
  return static_cast<int>(static_cast<int64_t>(minInclusive) + r % span);
}

float Random::Value() {
  // 24 bits fill a float's mantissa exactly, so 0 and 1 are both reachable and every
  // step is the same size.
  return static_cast<float>(static_cast<double>(NextU32() >> 8) / 16777215.0);
}

float Random::Range(float min, float max) {
  float t = Value();
  // This form gives min at t = 0 and max at t = 1 exactly, and cannot overflow.
  float r = min * (1.0f - t) + max * t;
  float lo = std::min(min, max), hi = std::max(min, max);
  return std::clamp(r, lo, hi);
}

}  // namespace zd
