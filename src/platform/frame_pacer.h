// Turns the real time between two passes of a display loop into whole game frames of
// 1/60 s. Parts of the game move a fixed step per frame, as they were tuned, so a slow
// display must not play a different game: a pass runs the frames its time covers, at most
// kMaxFramesPerPass (slower than that, the game slows down), and draws once.
#pragma once

#include <algorithm>

namespace zd {

class FramePacer {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  static constexpr int kMaxFramesPerPass = 8;

  // Frames due after `elapsedSeconds` of real time; the rest carries to the next pass.
  int Due(double elapsedSeconds) {
    owed_ = std::min(owed_ + std::max(elapsedSeconds, 0.0), kMaxFramesPerPass * kFrameSeconds);
    const int due = static_cast<int>(owed_ / kFrameSeconds);
    owed_ -= due * kFrameSeconds;
    return due;
  }
  // Time away (paused, hidden) is not game time.
  void Reset() { owed_ = 0; }

 private:
  double owed_ = 0;
};

}  // namespace zd
