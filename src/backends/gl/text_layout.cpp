/*
 * Turns UTF-8 text into glyph quads placed in a box. Layout decodes to code points, breaks lines
 * in the atlas's base pixels and scales by fontSize / kBaseSize only when placing them. Measuring
 * and placing both step by Advance, so a line's measured width matches the pen's path; a change to
 * spacing belongs there.
 */
#include "backends/gl/text_layout.h"

#include <cstdint>

namespace zd {

namespace {

struct Line {
  size_t begin, end;  // code point range, end exclusive
  float width;        // base pixels
};

// Includes the kerning towards the next character; a '\n' or the end of the text adds none.
float Advance(FontAtlas& atlas, int font, const std::vector<uint32_t>& cps, size_t i) {
  float a = atlas.Get(font, cps[i]).advance;
  if (i + 1 < cps.size() && cps[i + 1] != '\n') a += atlas.Kerning(font, cps[i], cps[i + 1]);
  return a;
}

float Width(FontAtlas& atlas, int font, const std::vector<uint32_t>& cps, size_t b, size_t e) {
  float w = 0;
  for (size_t i = b; i < e; ++i) w += Advance(atlas, font, cps, i);
  return w;
}

// Greedy breaking: a line ends at '\n', or before the word that would overflow maxWidth
// (a single word wider than the box stays on its own line).
void BreakLines(FontAtlas& atlas, int font, const std::vector<uint32_t>& cps, float maxWidth,
                std::vector<Line>& lines) {
  // Letting begin equal the size gives text that ends in '\n' its empty last line, and empty input
  // one empty line: "a\n" makes two lines.
  size_t begin = 0;
  while (begin <= cps.size()) {
    size_t end = begin;
    float width = 0;
    size_t lastSpace = SIZE_MAX;
    while (end < cps.size() && cps[end] != '\n') {
      const float a = Advance(atlas, font, cps, end);
      // A maxWidth of 0 turns wrapping off. A space may hang over the edge, as it is trimmed
      // below. With characters 10 wide and maxWidth 35, "ab cd" overflows at 'c' and goes back to
      // the space: "ab", then "cd".
      if (maxWidth > 0 && width + a > maxWidth && end > begin && cps[end] != ' ') {
        if (lastSpace != SIZE_MAX) {
          end = lastSpace;
          break;
        }
        // The first word does not fit: it runs over rather than being cut in two.
        while (end < cps.size() && cps[end] != '\n' && cps[end] != ' ') ++end;
        break;
      }
      if (cps[end] == ' ') lastSpace = end;
      width += a;
      ++end;
    }
    // Trailing spaces are dropped so they do not shift centred or right-aligned lines.
    size_t trimmed = end;
    while (trimmed > begin && cps[trimmed - 1] == ' ') --trimmed;
    lines.push_back({begin, trimmed, Width(atlas, font, cps, begin, trimmed)});
    if (end >= cps.size()) break;
    begin = end + 1;  // past the '\n' or the breaking space
    if (cps[end] != '\n' && cps[end] != ' ') begin = end;
  }
}

}  // namespace

void TextLayout::Decode(std::string_view s, std::vector<uint32_t>& out) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    uint32_t cp = c;
    if (c >= 0x80) {
      if ((c & 0xE0) == 0xC0) {
        extra = 1, cp = c & 0x1F;
      } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F;
      } else if ((c & 0xF8) == 0xF0) {
        extra = 3, cp = c & 0x07;
      } else {
        extra = SIZE_MAX;
      }
    }
    // The SIZE_MAX test comes first because adding it to i would wrap round and could pass the
    // range check.
    bool ok = extra != SIZE_MAX && i + extra < s.size();
    for (size_t k = 1; ok && k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      ok = (cc & 0xC0) == 0x80;
      // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);  // skip one byte and read on
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
}

float TextLayout::LineWidth(FontAtlas& atlas, const TextStyle& style, std::string_view utf8) {
  std::vector<uint32_t> cps;
  Decode(utf8, cps);
  return Width(atlas, style.font, cps, 0, cps.size()) * style.fontSize / FontAtlas::kBaseSize;
}

int TextLayout::Layout(FontAtlas& atlas, const TextStyle& style, std::string_view utf8, Rect box,
                       std::vector<GlyphQuad>& out) {
  // The negated test turns away NaN as well as zero and negative sizes.
  if (utf8.empty() || !(style.fontSize > 0)) return 0;
  std::vector<uint32_t> cps;
  Decode(utf8, cps);
  const float s = style.fontSize / FontAtlas::kBaseSize;
  const int font = style.font;
  std::vector<Line> lines;
  BreakLines(atlas, font, cps, style.wrap && box.width > 0 ? box.width / s : 0, lines);

  const float ascent = atlas.ascent(font) * s, descent = atlas.descent(font) * s;
  const float lineHeight = ascent - descent + atlas.lineGap(font) * s;
  // The line gap counts between lines only. With ascent 30, descent -10 and gap 5, two lines take
  // 45 + 40 = 85.
  const float block = static_cast<float>(lines.size() - 1) * lineHeight + (ascent - descent);
  const Vec2 f = AlignmentFactors(style.alignment);
  // Top of the block: at the top (f.y 1), centred (0.5) or resting on the bottom (0).
  const float top = box.yMin() + block + (box.height - block) * f.y;
  float baseline = top - ascent;
  for (const Line& line : lines) {
    // An overlong line makes the spare width negative, so it sticks out on the side away from its
    // alignment, or on both when centred.
    float pen = box.xMin() + (box.width - line.width * s) * f.x;
    for (size_t i = line.begin; i < line.end; ++i) {
      const FontAtlas::Glyph& g = atlas.Get(font, cps[i]);
      if (g.visible) {
        out.push_back({Rect::MinMax({pen + g.x0 * s, baseline + g.y0 * s},
                                    {pen + g.x1 * s, baseline + g.y1 * s}),
                       g.u0, g.v0, g.u1, g.v1});
      }
      // Invisible glyphs such as spaces still move the pen.
      pen += Advance(atlas, font, cps, i) * s;
    }
    baseline -= lineHeight;
  }
  return static_cast<int>(lines.size());
}

}  // namespace zd
