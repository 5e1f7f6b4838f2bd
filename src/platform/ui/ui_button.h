// A button: onClick when a press is let go over it; onPointerDown / onPointerUp for
// press feedback. Nothing fires while it is not interactable.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace zd {

class Button : public Selectable {
 public:
  UiEvent<> onClick;
  UiEvent<> onPointerDown;
  UiEvent<> onPointerUp;

  // Clicks from code: raises onClick when active, enabled and interactable; returns
  // whether it did.
  bool Click();

  void Describe(nlohmann::ordered_json& out) const override;

 protected:
  void PointerDown(Vec2 screen) override;
  void PointerUp(Vec2 screen) override;
  void PointerClick(Vec2 screen) override;
};

}  // namespace zd
