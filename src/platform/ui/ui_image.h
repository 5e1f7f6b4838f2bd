// A picture: a sprite by name (empty: a flat shape in `color`), optionally filled only in
// part (progress bars, cool-down circles). `shape` tells the renderer what to draw when no
// sprite art exists: the game's UI is drawn from rounded rectangles and simple icons.
#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace zd {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
enum class ImageShape { Rect, Rounded, Circle, Icon };

class Image : public Graphic {
 public:
  std::string sprite;
  FillMethod fillMethod = FillMethod::None;
  // Horizontal fills from the left, vertical from the bottom, radial from the top.
  bool fillClockwise = true;
  ImageShape shape = ImageShape::Rect;
  float cornerRadius = 16;  // canvas units, for ImageShape::Rounded
  std::string icon;         // icon name, for ImageShape::Icon

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1; a value that is not a number is refused (logged).
  void SetFillAmount(float amount);

  void Describe(nlohmann::ordered_json& out) const override;

 private:
  float fillAmount_ = 1;
};

}  // namespace zd
