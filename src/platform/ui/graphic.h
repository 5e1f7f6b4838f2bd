// Base of the drawn widgets (Text, Image): a colour and whether presses stop on it.
#pragma once

#include "platform/component.h"
#include "platform/ui/ui_types.h"

namespace zd {

class Graphic : public Component {
 public:
  Color color;
  // Presses on a raycast target stop there (panels and covers block what lies beneath).
  bool raycastTarget = true;

  // Colour with the alpha of the canvas groups above multiplied in, for the renderer.
  Color EffectiveColor() const;

 protected:
  void DescribeColor(nlohmann::ordered_json& out) const;
};

}  // namespace zd
