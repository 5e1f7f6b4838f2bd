/*
 * Checks the random generator in two ways: fixed seeds must reproduce exact sequences, and the
 * range and unit-interval calls must stay in bounds while spreading over their span. Each test
 * builds its own generator from a fixed or default seed, so a failure repeats on the next run. Raw
 * 32-bit draws also serve to compare generator state, as two generators at the same point must
 * give the same next number.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace zd {
namespace {

// The generator comes in by reference, so a second call carries on where the first one stopped.
std::vector<uint32_t> Draw(Random& r, int n) {
  std::vector<uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(r.NextU32());
  return out;
}

// Fixed outputs: the headless runs must give the same numbers on every compiler and
// standard library, so the sequence itself is the contract.
TEST(Random, SeedGivesTheSameSequenceEverywhere) {
  Random r(42);
  EXPECT_EQ(Draw(r, 4),
            (std::vector<uint32_t>{3270867926u, 1795671209u, 1924641435u, 1143034755u}));
  Random byDefault;
  EXPECT_EQ(Draw(byDefault, 4),
            (std::vector<uint32_t>{1412771199u, 1791099446u, 124312908u, 1968572995u}));
}

TEST(Random, ReseedingRestartsTheSequenceAndSeedsDiffer) {
  Random a(7);
  std::vector<uint32_t> first = Draw(a, 16);
  Draw(a, 5);
  a.Seed(7);
  EXPECT_EQ(Draw(a, 16), first);

  Random b(8);
  EXPECT_NE(Draw(b, 16), first);
}

TEST(Random, IntRangeIsHalfOpenAndCoversEveryValue) {
  struct Case {
    int min, max;
  };
  const Case cases[] = {
      {0, 10}, {-5, 5}, {3, 4}, {-3, -1}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 3}};
  Random r(123);
  for (const Case& c : cases) {
    // One counter per value: {-5, 5} gives ten, with -5 at index 0 and 4 at index 9.
    std::vector<int> seen(static_cast<size_t>(static_cast<int64_t>(c.max) - c.min), 0);
    for (int i = 0; i < 2000; ++i) {
      int v = r.Range(c.min, c.max);
      ASSERT_GE(v, c.min) << c.min << ".." << c.max;
      ASSERT_LT(v, c.max) << c.min << ".." << c.max;
      // The asserts above leave the test first, so an out-of-range v never becomes an index here.
      ++seen[static_cast<size_t>(static_cast<int64_t>(v) - c.min)];
    }
    for (size_t k = 0; k < seen.size(); ++k)
      EXPECT_GT(seen[k], 0) << "value " << c.min + static_cast<int>(k) << " never drawn";
  }
}

TEST(Random, IntRangeWholeIntSpanStaysInRange) {
  Random r(5);
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    // The span is 2^32 - 1, too large for an int, so a plain signed max - min would overflow.
    int v = r.Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, EmptyIntRangeReturnsMinWithoutDrawing) {
  Random r(9), untouched(9);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(7, 3), 7);
  // Had either empty call used up a draw, r would be a step ahead of untouched here.
  EXPECT_EQ(r.NextU32(), untouched.NextU32());
}

TEST(Random, IntRangeIsNotBiased) {
  // A span that does not divide 2^32 shows a modulo bias only with far more draws than
  // this; what this catches is a range that favours some values grossly.
  Random r(2024);
  int counts[3] = {0, 0, 0};
  const int n = 30000;
  for (int i = 0; i < n; ++i) ++counts[r.Range(0, 3)];
  // With n / 3 = 10000 the tolerance is 500, so each count must lie near 9500 to 10500.
  for (int c : counts) EXPECT_NEAR(c, n / 3, n / 3 * 0.05);
}

TEST(Random, FloatRangeStaysWithinClosedBounds) {
  struct Case {
    float min, max;
  };
  const Case cases[] = {{0.0f, 1.0f}, {-0.1f, 0.3f},  {-1000.0f, -999.0f},
                        {5.0f, 2.0f}, {1e30f, 3e38f}, {-3e38f, 3e38f}};
  Random r(77);
  for (const Case& c : cases) {
    float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    // Both start at the opposite end, so only real draws can bring them near their own bound.
    float smallest = hi, largest = lo;
    for (int i = 0; i < 5000; ++i) {
      float v = r.Range(c.min, c.max);
      ASSERT_GE(v, lo) << c.min << ".." << c.max;
      ASSERT_LE(v, hi) << c.min << ".." << c.max;
      smallest = std::min(smallest, v);
      largest = std::max(largest, v);
    }
    // Spread over the range, not stuck at one end.
    double span = static_cast<double>(hi) - lo;
    // For {0, 1} this asks for a draw below 0.01 and one above 0.99. The last case spans 6e38,
    // more than a float holds, hence the double.
    EXPECT_LT(smallest, lo + span * 0.01);
    EXPECT_GT(largest, hi - span * 0.01);
  }
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, ValueIsInUnitInterval) {
  Random r(3);
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
  }
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

}  // namespace
}  // namespace zd
