/*
 * Counts unscaled time from each enabling, so a paused game does not hold the panel back, and
 * switches the box and cover together through Show.
 */
#include "ui/reveal_after.h"

#include "platform/engine.h"
#include "platform/ui/ui_image.h"

namespace game {

void RevealAfter::OnEnable() {
  timer_ = 0;
  Show(false);
}

void RevealAfter::Update() {
  if (revealed_) return;
  timer_ += zd::Engine::Get().time.unscaledDeltaTime;
  if (timer_ >= delay) Show(true);
}

void RevealAfter::Show(bool shown) {
  revealed_ = shown;
  if (zd::GameObject* g = content.Get(); g && g->activeSelf() != shown) g->SetActive(shown);
  if (zd::Image* c = cover.Get()) {
    // Taken before the first clearing; read later, it could be the clear colour.
    if (!haveColor_) coverColor_ = c->color, haveColor_ = true;
    c->color = shown ? coverColor_ : zd::Color{0, 0, 0, 0};
    c->raycastTarget = shown;
  }
}

}  // namespace game
