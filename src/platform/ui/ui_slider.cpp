/*
 * Keeps a slider's number inside its range and converts between that number, a share of the width
 * and a pointer position. Changes from code and from the pointer meet in SetValue, which stores
 * the value, moves the fill and handle anchors and then raises onValueChanged.
 */
#include "platform/ui/ui_slider.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace zd {

float Slider::Constrain(float v) const {
  // The ends may be given in reverse, but std::clamp needs the lower one first.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return Constrain(value_); }

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // Works for a reversed range too: minValue 10, maxValue 0 and value 8 give (8 - 10) / (0 - 10) =
  // 0.2.
  return Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetValue(float v) {
  const float before = value();
  SetValueWithoutNotify(v);
  // Compares constrained values, so with wholeNumbers a move from 2 to 2.3 raises nothing.
  if (value() != before) onValueChanged.Invoke(value());
}

void Slider::SetValueWithoutNotify(float v) {
  if (std::isnan(v)) {
    Log::Error("slider \"" + gameObject().name + "\": value is not a number");
    return;
  }
  value_ = Constrain(v);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = t;
  }
  if (RectTransform* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

void Slider::SetFromPointer(Vec2 screen) {
  const RectTransform* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  const Canvas* canvas = rt->canvas();
  std::optional<Vec2> q = canvas ? canvas->ScreenToCanvasPoint(screen) : screen;
  Affine2 inv;
  if (!q || !rt->LocalToCanvas().Invert(inv)) return;
  const Rect r = rt->rect();
  if (r.width <= 0) return;
  // With xMin -100 and width 200, a local x of 50 gives 0.75. A pointer dragged past either end is
  // clamped to that end.
  SetNormalizedValue((inv.Apply(*q).x - r.xMin()) / r.width);
}

void Slider::PointerDown(Vec2 screen) {
  Selectable::PointerDown(screen);
  SetFromPointer(screen);
}

void Slider::PointerDrag(Vec2 screen) { SetFromPointer(screen); }

void Slider::Describe(nlohmann::ordered_json& out) const {
  out["value"] = std::round(static_cast<double>(value()) * 1e4) / 1e4;
  out["interactable"] = interactable;
}

}  // namespace zd
