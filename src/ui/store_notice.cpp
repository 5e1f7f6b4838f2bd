#include "ui/store_notice.h"

#include "persistence/game_stores.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui/ui_text.h"

namespace game {

void StoreNotice::Start() {
  StoreHealth& health = GameStores::Get().health();
  seenFailures_ = health.failures();
  Hide();
  // The last save moment (often the one that reloaded this scene) may have failed.
  if (health.Failing()) waiting_.push_back(StoreHealth::kCannotSave);
}

void StoreNotice::Update() {
  StoreHealth& health = GameStores::Get().health();
  if (health.failures() != seenFailures_) {
    seenFailures_ = health.failures();
    if (shown_ == StoreHealth::kCannotSave)
      left_ = kShowSeconds;  // still failing: the line stays up longer
    else
      waiting_.push_back(StoreHealth::kCannotSave);
  }
  if (health.HasKeptAsideLines())
    for (std::string& line : health.TakeKeptAsideLines()) waiting_.push_back(std::move(line));

  // Unscaled: a paused lesson must not hold a notice on screen for ever.
  if (!shown_.empty()) left_ -= zd::Engine::Get().time.unscaledDeltaTime;
  if (!shown_.empty() && left_ > 0) return;
  if (waiting_.empty()) {
    if (!shown_.empty()) Hide();
    return;
  }
  Show(waiting_.front());
  waiting_.pop_front();
}

void StoreNotice::Show(const std::string& line) {
  shown_ = line;
  left_ = kShowSeconds;
  if (text) text->text = line;
  if (panel) panel->SetActive(true);
}

void StoreNotice::Hide() {
  shown_.clear();
  left_ = 0;
  if (panel) panel->SetActive(false);
}

}  // namespace game
