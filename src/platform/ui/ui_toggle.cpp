/*
 * Keeps a toggle's flag and its graphic's active state in step, with clicks taking the same path
 * as SetIsOn.
 */
#include "platform/ui/ui_toggle.h"

#include <nlohmann/json.hpp>

#include "platform/game_object.h"

namespace zd {

void Toggle::SetIsOn(bool value) {
  if (value == isOn_) return;
  // Flag and graphic change before the event, so listeners already see the new state.
  SetIsOnWithoutNotify(value);
  onValueChanged.Invoke(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn_ = value;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (GameObject* g = graphic.Get())
    if (g->activeSelf() != isOn_) g->SetActive(isOn_);
}

void Toggle::PointerClick(Vec2 /*screen*/) { SetIsOn(!isOn_); }

void Toggle::Describe(nlohmann::ordered_json& out) const {
  out["isOn"] = isOn_;
  out["interactable"] = interactable;
}

}  // namespace zd
