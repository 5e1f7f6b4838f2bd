/*
 * Raises the button's events from pointer input or from code. Click makes its own state check,
 * while PointerClick raises onClick directly.
 */
#include "platform/ui/ui_button.h"

#include <nlohmann/json.hpp>

namespace zd {

bool Button::Click() {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::PointerDown(Vec2 screen) {
  // The base runs first, so listeners already see pressed() as true; on release they see false.
  Selectable::PointerDown(screen);
  onPointerDown.Invoke();
}

void Button::PointerUp(Vec2 screen) {
  Selectable::PointerUp(screen);
  onPointerUp.Invoke();
}

void Button::PointerClick(Vec2 /*screen*/) { onClick.Invoke(); }

void Button::Describe(nlohmann::ordered_json& out) const {
  out["interactable"] = interactable;
  if (pressed_) out["pressed"] = true;
}

}  // namespace zd
