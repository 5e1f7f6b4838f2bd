/*
 * Works out the colour a widget is drawn in, and writes its own colour, without the group alpha,
 * into descriptions.
 */
#include "platform/ui/graphic.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/game_object.h"
#include "platform/ui/canvas_group.h"

namespace zd {

Color Graphic::EffectiveColor() const {
  return color.WithAlpha(color.a * CanvasGroup::AlphaAt(gameObject()));
}

void Graphic::DescribeColor(nlohmann::ordered_json& out) const {
  // A white widget gets no entry, so a missing colour means white.
  if (color == Color::White()) return;
  auto r3 = [](float v) { return std::round(static_cast<double>(v) * 1000) / 1000; };
  out["color"] = {r3(color.r), r3(color.g), r3(color.b), r3(color.a)};
}

}  // namespace zd
