/*
 * Turns characters into signed-distance images on demand and packs them into one shared byte
 * image. A lookup tries the glyph cache first; on a miss the font's face renders the character, a
 * free rectangle is reserved on the current shelf, and the rows are copied in, which marks the
 * image dirty for upload. Load a font before asking for its glyphs, since a blank made without a
 * face stays cached.
 */
#include "backends/gl/font_atlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <cstring>
#include <string>

#include "platform/log.h"

namespace zd {

struct FontAtlas::Face {
  stbtt_fontinfo info;
  float scale = 1;  // font units to base pixels
  float ascent = 0, descent = 0, lineGap = 0;
};

FontAtlas::FontAtlas() : pixels_(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0) {}
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(int font, const unsigned char* data, size_t size) {
  if (font < 0 || font >= kFontCount) return false;
  auto face = std::make_unique<Face>();
  const int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (size < 12 || offset < 0 || !stbtt_InitFont(&face->info, data, offset)) {
    Log::Error("font " + std::to_string(font) + ": not a TrueType font");
    return false;
  }
  // Scales by em size, not by ascent to descent: a font of 2048 units per em gets 44 / 2048, about
  // 0.0215 pixels a unit.
  face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, kBaseSize);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&face->info, &asc, &desc, &gap);
  face->ascent = static_cast<float>(asc) * face->scale;
  face->descent = static_cast<float>(desc) * face->scale;
  face->lineGap = static_cast<float>(gap) * face->scale;
  faces_[font] = std::move(face);
  return true;
}

float FontAtlas::ascent(int font) const { return faces_[font] ? faces_[font]->ascent : kBaseSize; }
float FontAtlas::descent(int font) const { return faces_[font] ? faces_[font]->descent : 0; }
float FontAtlas::lineGap(int font) const { return faces_[font] ? faces_[font]->lineGap : 0; }

float FontAtlas::Kerning(int font, uint32_t left, uint32_t right) const {
  const Face* f = faces_[font].get();
  if (!f) return 0;
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&f->info, static_cast<int>(left),
                                                          static_cast<int>(right))) *
         f->scale;
}

const FontAtlas::Glyph& FontAtlas::Get(int font, uint32_t codepoint) {
  // The font takes the top 8 bits and the codepoint the lower 24: bold (1) 'A' (0x41) becomes
  // 0x01000041.
  const uint32_t key = (static_cast<uint32_t>(font) << 24) | (codepoint & 0xFFFFFF);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  // Blanks are cached too, so a glyph that found no room is not retried. The returned reference
  // survives later inserts, as unordered_map does not move its elements.
  return glyphs_.emplace(key, Make(font, codepoint)).first->second;
}

// Shelf packing: glyphs fill rows left to right; a row is as tall as its tallest glyph.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
  // One texel stays free after each glyph to keep neighbours apart. A glyph 50 wide at x 980 would
  // need 1031 texels, so it opens a new shelf.
  if (shelfX_ + w + 1 > kAtlasSize) {
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > kAtlasSize || w + 2 > kAtlasSize) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  if (h > shelfHeight_) shelfHeight_ = h;
  return true;
}

FontAtlas::Glyph FontAtlas::Make(int font, uint32_t codepoint) {
  Glyph g;
  const Face* f = font >= 0 && font < kFontCount ? faces_[font].get() : nullptr;
  if (!f) return g;
  const int cp = static_cast<int>(codepoint);
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&f->info, cp, &advance, &bearing);
  g.advance = static_cast<float>(advance) * f->scale;

  int w = 0, h = 0, xoff = 0, yoff = 0;
  // The outline is stored as 128 and the value falls by 128 / 6, about 21.3, a pixel, reaching 0
  // at the padding's outer rim.
  const float distScale = 128.0f / kPadding;
  unsigned char* sdf =
      stbtt_GetCodepointSDF(&f->info, f->scale, cp, kPadding, 128, distScale, &w, &h, &xoff, &yoff);
  if (!sdf) return g;  // a blank
  int x = 0, y = 0;
  if (!Place(w, h, x, y)) {
    if (!full_) Log::Error("font atlas full: further characters draw blank");
    full_ = true;
    stbtt_FreeSDF(sdf, nullptr);
    return g;
  }
  // The SDF image runs top-down; the atlas keeps rows bottom-up so v grows upwards.
  for (int row = 0; row < h; ++row) {
    const int atlasRow = y + (h - 1 - row);
    std::memcpy(&pixels_[static_cast<size_t>(atlasRow) * kAtlasSize + static_cast<size_t>(x)],
                sdf + static_cast<size_t>(row) * static_cast<size_t>(w), static_cast<size_t>(w));
  }
  stbtt_FreeSDF(sdf, nullptr);
  dirty_ = true;

  g.visible = true;
  g.x0 = static_cast<float>(xoff);
  g.x1 = static_cast<float>(xoff + w);
  // stb's offsets count downwards from the baseline, so they are negated: yoff -38 with h 50 gives
  // y1 38 and y0 -12.
  g.y1 = static_cast<float>(-yoff);
  g.y0 = static_cast<float>(-yoff - h);
  const float inv = 1.0f / kAtlasSize;
  g.u0 = static_cast<float>(x) * inv;
  g.u1 = static_cast<float>(x + w) * inv;
  g.v0 = static_cast<float>(y) * inv;
  g.v1 = static_cast<float>(y + h) * inv;
  return g;
}

}  // namespace zd
