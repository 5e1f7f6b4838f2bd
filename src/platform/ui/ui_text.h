// A text label. Presses pass through it by default (raycastTarget false), so a label on
// a button never hides the button.
#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace zd {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  int fontSize = 36;  // canvas units
  Alignment alignment = Alignment::MiddleCenter;
  bool bold = false;

  void Describe(nlohmann::ordered_json& out) const override;
};

}  // namespace zd
