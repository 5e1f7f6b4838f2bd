// Glyphs of the game's fonts as signed-distance images in one texture atlas, made the first
// time a character is asked for. One texture serves every text size: the renderer reads
// the distance and draws a sharp edge at any scale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zd {

class FontAtlas {
 public:
  static constexpr int kFontCount = 2;  // 0 regular, 1 bold
  static constexpr int kAtlasSize = 1024;
  // Glyph images are made at this em size (pixels); quads scale from it.
  static constexpr float kBaseSize = 44;
  // Pixels of distance field around each glyph; the edge reads as 0.5 in the texture.
  static constexpr int kPadding = 6;

  struct Glyph {
    float advance = 0;     // base pixels
    float x0 = 0, y0 = 0;  // quad relative to the pen on the baseline, y up
    float x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0;  // texture coordinates of the quad's lower-left corner
    float u1 = 0, v1 = 0;  // and upper-right corner
    bool visible = false;  // false for blanks (a space)
  };

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // The TrueType files, kept (not copied) for the atlas's life. False (logged) when a
  // font cannot be read; glyphs of that font are then blank.
  bool Load(int font, const unsigned char* data, size_t size);

  // Made on first use. A character the font lacks draws as its missing-glyph box; when
  // the atlas is full it draws blank (logged once).
  const Glyph& Get(int font, uint32_t codepoint);
  // Kerning between two characters, base pixels.
  float Kerning(int font, uint32_t left, uint32_t right) const;
  // Base pixels above and below the baseline (descent negative) and between lines.
  float ascent(int font) const;
  float descent(int font) const;
  float lineGap(int font) const;

  // One byte a texel, rows from the bottom (v = 0) up; changed since the last Upload mark.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  bool dirty() const { return dirty_; }
  void MarkUploaded() { dirty_ = false; }
  size_t glyphCount() const { return glyphs_.size(); }

 private:
  struct Face;
  Glyph Make(int font, uint32_t codepoint);
  bool Place(int w, int h, int& x, int& y);

  std::unique_ptr<Face> faces_[kFontCount];
  std::unordered_map<uint32_t, Glyph> glyphs_;
  std::vector<uint8_t> pixels_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  bool full_ = false;
  bool dirty_ = true;
};

}  // namespace zd
