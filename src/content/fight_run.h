// One fight of the saved level, played from outside the game as a player would: once the
// game scene is up it clicks the battle control (a click from code, so no lesson cover can
// hold it back), switches auto fire on when it is off, waits for the result, then takes the
// result panel's plain way on (the bonus offer skipped, a gun offer declined, continue) and
// quits once the next scene is up. Used by `zandrove --fight`; the frame loop calls
// AfterFrame after every frame.
#pragma once

#include <cstdint>
#include <string>

#include "platform/handle.h"

namespace zd {
class Engine;
}
namespace game {
class idleHeroGameManager;
}

namespace content {

class FightRun {
 public:
  // Looks at the game after a frame; asks the engine to quit once the level is left.
  void AfterFrame(zd::Engine& engine);

  bool started() const { return started_; }
  bool decided() const { return decided_; }
  // The result panel credited the level and the run went on from it.
  bool finished() const { return finished_; }
  bool won() const { return won_; }
  int32_t level() const { return level_; }
  // The coins after the result panel credited the level (-1 before).
  int64_t coins() const { return coins_; }
  // Game time from the battle click to the decision (so far, while undecided).
  double fightSeconds() const { return seconds_; }
  // {"level":L,"won":b,"fight_seconds":T,"coins":C}
  std::string ResultLine() const;

 private:
  void TakeResultPanel(zd::Engine& engine);

  bool started_ = false;
  bool autoAsked_ = false;
  bool decided_ = false;
  bool continued_ = false;
  bool finished_ = false;
  bool won_ = false;
  int32_t level_ = 0;
  int64_t coins_ = -1;
  double startTime_ = 0;
  double seconds_ = 0;
  zd::Handle<game::idleHeroGameManager> leftSession_;  // the level's, once left
};

}  // namespace content
