// A picture an editor would pick for an image: a sprite (an icon name, or empty for a flat
// shape) and its colour.
#pragma once

#include <string>

#include "platform/ui/ui_image.h"

namespace game {

struct SpriteLook {
  std::string sprite;
  zd::Color color = zd::Color::White();

  void ApplyTo(zd::Image& image) const {
    image.sprite = sprite;
    image.color = color;
  }
  bool operator==(const SpriteLook&) const = default;
};

}  // namespace game
