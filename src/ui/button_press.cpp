/*
 * Eases a button's image between its normal and its pressed scale. The pointer events only change
 * the goal in dest, and Update moves the image towards it each frame.
 */
#include "ui/button_press.h"

#include "platform/engine.h"
#include "platform/ui/ui_button.h"

namespace game {

void ButtonPress::Start() {
  if (!buttonImage) buttonImage = &gameObject();
  start = dest = buttonImage->transform.localScale;
  started_ = true;
  if (auto* button = gameObject().GetComponent<zd::Button>()) {
    // The listeners hold a handle, not a bare pointer, so an event after this component is gone
    // does nothing.
    zd::Handle<ButtonPress> self(this);
    button->onPointerDown.AddListener([self] {
      if (self) self->PointerDown();
    });
    button->onPointerUp.AddListener([self] {
      if (self) self->PointerUp();
    });
  }
}

void ButtonPress::PointerDown() { dest = start * kPressedScale; }
void ButtonPress::PointerUp() { dest = start; }

void ButtonPress::Update() {
  zd::GameObject* image = buttonImage.Get();
  if (!image) return;
  // A frame of 1/60 s covers a third of the remaining way; from 0.05 s on the clamp lands exactly
  // on dest instead of overshooting.
  const float step = zd::Clamp01(zd::Engine::Get().time.deltaTime * kEaseRate);
  image->transform.localScale = zd::Lerp(image->transform.localScale, dest, step);
}

void ButtonPress::OnDisable() {
  // A button hidden while held gets no let-go: it must not come back swollen.
  if (!started_) return;
  dest = start;
  if (zd::GameObject* image = buttonImage.Get()) image->transform.localScale = start;
}

}  // namespace game
