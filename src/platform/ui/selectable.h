// Base of the widgets a press acts on (Button, Toggle, Slider). UiInput delivers the
// pointer to them; a widget that is not interactable still takes the press (nothing under
// it gets it) but does nothing.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace zd {

class Selectable : public Component {
 public:
  bool interactable = true;

  // Its own flag and every canvas group above it.
  bool IsInteractable() const;
  // Held down by the pointer now; the renderer shows the pressed look.
  bool pressed() const { return pressed_; }

  void OnDisable() override { pressed_ = false; }

 protected:
  friend class UiInput;
  // A press began on it (it is interactable).
  virtual void PointerDown(Vec2 /*screen*/) { pressed_ = true; }
  // The pointer moved while pressed.
  virtual void PointerDrag(Vec2 /*screen*/) {}
  // The pointer let go (also when it slid off or was cancelled).
  virtual void PointerUp(Vec2 /*screen*/) { pressed_ = false; }
  // Let go over the same widget it went down on.
  virtual void PointerClick(Vec2 /*screen*/) {}

  bool pressed_ = false;
};

}  // namespace zd
