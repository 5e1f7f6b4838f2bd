// An on/off switch. A click flips it; every change of the value raises onValueChanged
// with the new value (setting the value it already has raises nothing).
#pragma once

#include "platform/handle.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace zd {

class GameObject;

class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;
  // Optional: an object shown exactly while the toggle is on (its check mark).
  Handle<GameObject> graphic;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  void Start() override { ShowGraphic(); }
  void Describe(nlohmann::ordered_json& out) const override;

 protected:
  void PointerClick(Vec2 screen) override;

 private:
  void ShowGraphic();
  bool isOn_ = false;
};

}  // namespace zd
