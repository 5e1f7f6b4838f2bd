// One fight of the saved level, played from outside the game as a player would: once the
// game scene is up it clicks the battle control (a click from code, so no lesson cover can
// hold it back), switches auto fire on when it is off, and waits for the result. Used by
// `zandrove --fight`; the frame loop calls AfterFrame after every frame.
#pragma once

#include <cstdint>
#include <string>

namespace zd {
class Engine;
}

namespace content {

class FightRun {
 public:
  // Looks at the game after a frame; asks the engine to quit once the result is decided.
  void AfterFrame(zd::Engine& engine);

  bool started() const { return started_; }
  bool decided() const { return decided_; }
  bool won() const { return won_; }
  int32_t level() const { return level_; }
  // Game time from the battle click to the decision (so far, while undecided).
  double fightSeconds() const { return seconds_; }
  // {"level":L,"won":b,"fight_seconds":T}
  std::string ResultLine() const;

 private:
  bool started_ = false;
  bool autoAsked_ = false;
  bool decided_ = false;
  bool won_ = false;
  int32_t level_ = 0;
  double startTime_ = 0;
  double seconds_ = 0;
};

}  // namespace content
