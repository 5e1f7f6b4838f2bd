// A colour of 8 bits a channel, as an editor stores it.
#pragma once

#include <cstdint>

#include "platform/ui/ui_types.h"

namespace game {

struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;

  zd::Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  bool operator==(const Color32&) const = default;
};

}  // namespace game
