/*
 * Keeps a fight's progress as one stage plus two decision flags. Tell advances the stage on
 * events, Set forces a single fact and can move the stage back, and Get derives the facts from
 * both. The < and >= tests depend on the order in which Stage declares its values.
 */
#include "session/fight_state.h"

namespace game {

void FightState::Tell(Event event) {
  switch (event) {
    case Event::Start:
      if (stage_ == Stage::Menu) stage_ = Stage::Fighting;
      return;
    case Event::BarrierReached:
      if (stage_ < Stage::Ending) stage_ = Stage::Ending;
      return;
    case Event::MonstersCleared:
    case Event::Defeated:
      // The first decision stands: a Defeated that follows MonstersCleared leaves won_ true.
      if (decided_) return;
      decided_ = true;
      won_ = event == Event::MonstersCleared;
      if (stage_ < Stage::Ending) stage_ = Stage::Ending;
      return;
    case Event::WinShown:
    case Event::LossShown:
      if (over()) return;
      // won_ is not consulted: the flags hold what was decided, the stage what was shown.
      stage_ = event == Event::WinShown ? Stage::Won : Stage::Lost;
      return;
  }
}

void FightState::ClearDecision() {
  // The stage stays where it is; only the decision is withdrawn.
  decided_ = false;
  won_ = false;
}

bool FightState::Get(Fact fact) const {
  switch (fact) {
    case Fact::EndGame:
      return endGame();
    case Fact::WinGame:
      return stage_ == Stage::Won;
    case Fact::LoseGame:
      return stage_ == Stage::Lost;
    case Fact::WaitingForResult:
      return decided_;
    case Fact::LevelSucceed:
      return won_;
  }
  return false;
}

void FightState::Set(Fact fact, bool value) {
  switch (fact) {
    case Fact::EndGame:
      if (value && stage_ < Stage::Ending) stage_ = Stage::Ending;
      // This also undoes Won or Lost, so WinGame and LoseGame read false afterwards.
      if (!value && stage_ >= Stage::Ending) stage_ = Stage::Fighting;
      return;
    case Fact::WinGame:
      if (value) stage_ = Stage::Won;
      // Clearing acts only on its own result: with the stage at Lost, setting WinGame to false
      // changes nothing.
      if (!value && stage_ == Stage::Won) stage_ = Stage::Ending;
      return;
    case Fact::LoseGame:
      if (value) stage_ = Stage::Lost;
      if (!value && stage_ == Stage::Lost) stage_ = Stage::Ending;
      return;
    case Fact::WaitingForResult:
      // Changes the flag alone, whereas a decision made through Tell also moves the stage to
      // Ending.
      decided_ = value;
      return;
    case Fact::LevelSucceed:
      won_ = value;
      return;
  }
}

const char* FightStageName(FightState::Stage stage) {
  switch (stage) {
    case FightState::Stage::Menu:
      return "menu";
    case FightState::Stage::Fighting:
      return "fighting";
    case FightState::Stage::Ending:
      return "ending";
    case FightState::Stage::Won:
      return "won";
    case FightState::Stage::Lost:
      return "lost";
  }
  return "?";
}

}  // namespace game
