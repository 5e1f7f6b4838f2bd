// Places the characters of a label in its rectangle: lines broken at '\n' and, when a line
// is wider than the rectangle, at the last space that fits; the block aligned as asked.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "backends/gl/font_atlas.h"
#include "platform/ui/ui_types.h"

namespace zd {

struct GlyphQuad {
  Rect rect;  // in the label's units, y up
  float u0, v0, u1, v1;
};

struct TextStyle {
  int font = 0;
  float fontSize = 36;  // em size in the label's units
  Alignment alignment = Alignment::MiddleCenter;
  bool wrap = true;
};

class TextLayout {
 public:
  // Appends the visible characters' quads; returns the number of lines.
  static int Layout(FontAtlas& atlas, const TextStyle& style, std::string_view utf8, Rect box,
                    std::vector<GlyphQuad>& out);
  // Code points of UTF-8 text; a broken sequence reads as U+FFFD.
  static void Decode(std::string_view utf8, std::vector<uint32_t>& out);
  // Width of one line (no breaks) in the label's units.
  static float LineWidth(FontAtlas& atlas, const TextStyle& style, std::string_view utf8);
};

}  // namespace zd
