// The one owner of a level's outcome. Monsters, heroes and the barrier tell it what
// happened; the session, the display, the heroes and the skills read it. The first
// decision wins: once the level is decided, a later decision is ignored, and once the
// result is shown nothing changes it.
//
// The stage and the decision are kept apart because the decision comes first (the last
// monster dies, a monster hits the barrier) and the result is shown two seconds later.
#pragma once

#include <cstdint>

namespace game {

class FightState {
 public:
  enum class Stage : uint8_t { Menu, Fighting, Ending, Won, Lost };
  enum class Event : uint8_t {
    Start,            // the fight starts
    BarrierReached,   // a monster touched the barrier: the end comes, the loss a second later
    MonstersCleared,  // the last monster died: the level is won
    Defeated,         // the barrier fell or no hero is left: the level is lost
    WinShown,         // the result panel is up, won
    LossShown,        // the result panel is up, lost
  };
  // The facts the display and the session expose under their own names.
  enum class Fact : uint8_t {
    EndGame,           // ending, won or lost
    WinGame,           // the won result is shown
    LoseGame,          // the lost result is shown
    WaitingForResult,  // decided, the result not yet shown
    LevelSucceed,      // the decision is a win
  };

  void Tell(Event event);
  // A new level: no decision yet (the stage stays, as the scene is fresh anyway).
  void ClearDecision();

  Stage stage() const { return stage_; }
  bool decided() const { return decided_; }
  bool decidedWin() const { return won_; }
  bool endGame() const { return stage_ >= Stage::Ending; }
  bool over() const { return stage_ == Stage::Won || stage_ == Stage::Lost; }

  bool Get(Fact fact) const;
  // Sets one fact as it stands (tests and tools put a fight in a state this way).
  void Set(Fact fact, bool value);

 private:
  Stage stage_ = Stage::Menu;
  bool decided_ = false;
  bool won_ = false;
};

const char* FightStageName(FightState::Stage stage);

// A bool that reads and writes one fact of a fight state: the display's and the session's
// flags keep their names and their uses, and the fight state stays their one owner.
// Without a fight state it reads false and a write is dropped.
class FightFlag {
 public:
  using Finder = FightState* (*)();
  FightFlag(FightState::Fact fact, FightState& own) : fact_(fact), own_(&own) {}
  FightFlag(FightState::Fact fact, Finder find) : fact_(fact), find_(find) {}
  // A copy reads the same fight (a lambda may return one); assigning copies the value.
  FightFlag(const FightFlag&) = default;
  FightFlag& operator=(const FightFlag& other) { return *this = static_cast<bool>(other); }

  operator bool() const {
    const FightState* s = state();
    return s && s->Get(fact_);
  }
  FightFlag& operator=(bool value) {
    if (FightState* s = state()) s->Set(fact_, value);
    return *this;
  }

 private:
  FightState* state() const { return own_ ? own_ : (find_ ? find_() : nullptr); }

  FightState::Fact fact_;
  FightState* own_ = nullptr;
  Finder find_ = nullptr;
};

}  // namespace game
