// Icons drawn from simple shapes, by name, into a square centred in a widget's rect. Icons
// of things (coin, gem, star, heart, gift, crown, lock, chest, trophy, bomb, fire, robot,
// plane, snowflake, video, card) come in their own colours, multiplied by the image colour;
// symbols (play, pause, close, check, plus, minus, arrows, back, home, settings, sound,
// music, info, refresh, hand, sword, bolt) take the image colour.
#pragma once

#include <string_view>
#include <vector>

#include "backends/gl/ui_batch.h"

namespace zd {

class IconPainter {
 public:
  // False when there is no icon of that name (nothing drawn).
  static bool Draw(UiBatch& batch, const UiFrame& frame, Rect rect, std::string_view name,
                   Color tint);
  static bool Exists(std::string_view name);
  static std::vector<std::string_view> Names();
};

}  // namespace zd
