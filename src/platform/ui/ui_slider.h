// A horizontal slider from minValue (left) to maxValue (right). A press sets the value
// from the pointer's x across the slider's rect and dragging keeps setting it; each change
// raises onValueChanged. When set, fillRect is stretched from the left to the value and
// handleRect is anchored at it, so the renderer draws a plain progress bar.
#pragma once

#include "platform/handle.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace zd {

class RectTransform;

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UiEvent<float> onValueChanged;
  Handle<RectTransform> fillRect;
  Handle<RectTransform> handleRect;

  // Within [minValue, maxValue] (also after the range changed).
  float value() const;
  // Clamped to the range (rounded with wholeNumbers); a value that is not a number is
  // refused (logged). Raises onValueChanged when the value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // 0 at minValue, 1 at maxValue.
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(Lerp(minValue, maxValue, Clamp01(t))); }

  void Start() override { UpdateVisuals(); }
  void Describe(nlohmann::ordered_json& out) const override;

 protected:
  void PointerDown(Vec2 screen) override;
  void PointerDrag(Vec2 screen) override;

 private:
  float Constrain(float v) const;
  void SetFromPointer(Vec2 screen);
  void UpdateVisuals();
  float value_ = 0;
};

}  // namespace zd
