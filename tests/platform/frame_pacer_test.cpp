// Real time between display passes into whole 1/60 s game frames: the remainder carries,
// a stall is capped (the game slows down instead of jumping), time away is dropped.
#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace zd {
namespace {

constexpr double kF = FramePacer::kFrameSeconds;

struct PaceCase {
  const char* name;
  std::vector<double> elapsed;
  std::vector<int> due;
};
void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class FramePacerTest : public ::testing::TestWithParam<PaceCase> {};

TEST_P(FramePacerTest, RunsTheFramesTheTimeCovers) {
  const PaceCase& c = GetParam();
  FramePacer pacer;
  std::vector<int> due;
  for (double e : c.elapsed) due.push_back(pacer.Due(e));
  EXPECT_EQ(due, c.due);
}

INSTANTIATE_TEST_SUITE_P(
    Pacing, FramePacerTest,
    ::testing::Values(PaceCase{"AtSixtyHertz", {kF * 1.001, kF, kF}, {1, 1, 1}},
                      PaceCase{
                          "FastDisplayCarriesTheRest", {kF * 0.6, kF * 0.6, kF * 0.6}, {0, 1, 0}},
                      PaceCase{"SlowDisplayRunsSeveral", {kF * 3.6, kF * 3.6}, {3, 4}},
                      PaceCase{"AStallIsCappedAndNotMadeUp", {5.0, kF * 1.001}, {8, 1}},
                      PaceCase{"TimeGoingBackIsIgnored", {-1.0, kF * 1.001}, {0, 1}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(FramePacer, ResetDropsTheCarriedTime) {
  FramePacer pacer;
  EXPECT_EQ(pacer.Due(kF * 0.9), 0);
  pacer.Reset();
  EXPECT_EQ(pacer.Due(kF * 0.5), 0);
  EXPECT_EQ(pacer.Due(kF * 0.6), 1);
}

}  // namespace
}  // namespace zd
