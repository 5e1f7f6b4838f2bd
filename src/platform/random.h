// The game's one seedable random source (PCG32). The same seed gives the same numbers
// on every compiler and standard library, which the headless runs rely on.
#pragma once

#include <cstdint>

namespace zd {

class Random {
 public:
  explicit Random(uint64_t seed = 1);

  void Seed(uint64_t seed);
  uint32_t NextU32();
  // Half-open [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Closed [min, max]: both ends can come out. min > max is allowed (the range is the same).
  float Range(float min, float max);
  // Closed [0, 1].
  float Value();

 private:
  uint64_t state_ = 0;
};

}  // namespace zd
