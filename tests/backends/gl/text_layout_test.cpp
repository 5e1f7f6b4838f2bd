// Text with the embedded fonts: UTF-8 decoding, line breaking, alignment in the label's
// rectangle, sizes, and the glyph atlas behind it.
#include "backends/gl/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backends/gl/embedded_fonts.h"
#include "platform/log.h"

namespace zd {
namespace {

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(atlas.Load(0, kFontDejaVuSans, kFontDejaVuSansSize));
    ASSERT_TRUE(atlas.Load(1, kFontDejaVuSansBold, kFontDejaVuSansBoldSize));
  }
  // Lays out and returns the bounding box of the glyph quads, less the distance-field
  // margin around each glyph's image: about the ink.
  Rect Lay(const std::string& text, Rect box, Alignment a = Alignment::MiddleCenter,
           float size = 40) {
    TextStyle style;
    style.fontSize = size;
    style.alignment = a;
    quads.clear();
    lines = TextLayout::Layout(atlas, style, text, box, quads);
    if (quads.empty()) return {};
    Vec2 lo = quads[0].rect.min(), hi = quads[0].rect.max();
    for (const GlyphQuad& q : quads) {
      lo = {std::min(lo.x, q.rect.xMin()), std::min(lo.y, q.rect.yMin())};
      hi = {std::max(hi.x, q.rect.xMax()), std::max(hi.y, q.rect.yMax())};
    }
    const float pad = FontAtlas::kPadding * size / FontAtlas::kBaseSize;
    return Rect::MinMax(lo + Vec2{pad, pad}, hi - Vec2{pad, pad});
  }

  FontAtlas atlas;
  std::vector<GlyphQuad> quads;
  int lines = 0;
};

TEST(TextDecode, ReadsUtf8AndReplacesBrokenSequences) {
  struct Case {
    const char* name;
    std::string in;
    std::vector<uint32_t> out;
  };
  const Case cases[] = {
      {"ascii", "Ab 1", {'A', 'b', ' ', '1'}},
      {"two bytes", "\xC3\xA9", {0xE9}},
      {"three bytes", "\xE2\x82\xAC", {0x20AC}},
      {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
      {"lone continuation",
       "a\x80"
       "b",
       {'a', 0xFFFD, 'b'}},
      {"cut short at the end", "a\xE2\x82", {'a', 0xFFFD, 0xFFFD}},
      {"bad follower", "\xC3(", {0xFFFD, '('}},
      {"invalid lead byte",
       "\xFF"
       "a",
       {0xFFFD, 'a'}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> got;
    TextLayout::Decode(c.in, got);
    EXPECT_EQ(got, c.out) << c.name;
  }
}

TEST_F(TextTest, AlignsTheBlockInItsRectangle) {
  const Rect box{100, 200, 600, 300};
  struct Case {
    Alignment a;
    float hx, hy;  // 0 left/bottom, 0.5 centre, 1 right/top
  };
  const Case cases[] = {{Alignment::UpperLeft, 0, 1},
                        {Alignment::MiddleCenter, 0.5f, 0.5f},
                        {Alignment::LowerRight, 1, 0},
                        {Alignment::MiddleLeft, 0, 0.5f},
                        {Alignment::UpperCenter, 0.5f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(AlignmentName(c.a));
    const Rect ink = Lay("Fight", box, c.a);
    ASSERT_GT(ink.width, 0);
    SCOPED_TRACE(::testing::Message()
                 << "ink " << ink.x << " " << ink.y << " " << ink.width << " " << ink.height);
    EXPECT_TRUE(ink.xMin() >= box.xMin() - 4 && ink.xMax() <= box.xMax() + 4);
    EXPECT_TRUE(ink.yMin() >= box.yMin() - 4 && ink.yMax() <= box.yMax() + 4);
    const float slackX = box.width - ink.width, slackY = box.height - ink.height;
    // Ink sits within a few pixels of where the alignment puts it (side bearings and the
    // space below the baseline keep it from touching the edges exactly).
    EXPECT_NEAR(ink.xMin() - box.xMin(), slackX * c.hx, 6);
    EXPECT_NEAR(ink.yMin() - box.yMin(), slackY * c.hy, 14);
  }
}

TEST_F(TextTest, BreaksAtNewlinesAndAtTheLastSpaceThatFits) {
  const float lineWidth =
      TextLayout::LineWidth(atlas, {0, 40, Alignment::MiddleLeft, true}, "word");
  ASSERT_GT(lineWidth, 0);
  const Rect narrow{0, 0, lineWidth * 1.5f, 1000};
  Lay("word word word", narrow);
  EXPECT_EQ(lines, 3);
  Lay("word\nword", {0, 0, 2000, 1000});
  EXPECT_EQ(lines, 2);
  Lay("word\n\nword\n", {0, 0, 2000, 1000});
  EXPECT_EQ(lines, 4);
  // A word wider than the box keeps its line rather than being cut or dropped.
  const Rect ink = Lay("incomprehensibilities", {0, 0, lineWidth, 1000});
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(quads.size(), std::string("incomprehensibilities").size());
  EXPECT_GT(ink.width, lineWidth);
  // Without wrapping, one line however narrow.
  TextStyle style;
  style.wrap = false;
  quads.clear();
  EXPECT_EQ(TextLayout::Layout(atlas, style, "word word word", narrow, quads), 1);
}

TEST_F(TextTest, LinesStackDownwardsOneLineHeightApart) {
  Lay("A\nA", {0, 0, 400, 400}, Alignment::UpperLeft);
  ASSERT_EQ(quads.size(), 2u);
  const float step = quads[0].rect.yMin() - quads[1].rect.yMin();
  const float lineHeight =
      (atlas.ascent(0) - atlas.descent(0) + atlas.lineGap(0)) * 40 / FontAtlas::kBaseSize;
  EXPECT_NEAR(step, lineHeight, 0.01f);
  EXPECT_GT(step, 40);  // more than the em size: lines do not touch
}

TEST_F(TextTest, SizeScalesTheInkAndSpacesDrawNothing) {
  const Rect small = Lay("12340", {0, 0, 4000, 4000}, Alignment::MiddleCenter, 30);
  const size_t glyphs = quads.size();
  const Rect large = Lay("12340", {0, 0, 4000, 4000}, Alignment::MiddleCenter, 60);
  EXPECT_NEAR(large.width, small.width * 2, 2);
  EXPECT_NEAR(large.height, small.height * 2, 2);
  Lay("1 2  3", {0, 0, 4000, 4000});
  EXPECT_EQ(quads.size(), 3u);
  EXPECT_EQ(glyphs, 5u);
  EXPECT_EQ(TextLayout::Layout(atlas, {}, "", {0, 0, 10, 10}, quads), 0);
  EXPECT_EQ(
      TextLayout::Layout(atlas, {0, 0, Alignment::MiddleCenter, true}, "x", {0, 0, 10, 10}, quads),
      0);
}

TEST_F(TextTest, BoldIsWiderThanRegular) {
  TextStyle regular, bold;
  bold.font = 1;
  EXPECT_GT(TextLayout::LineWidth(atlas, bold, "Level 7"),
            TextLayout::LineWidth(atlas, regular, "Level 7"));
}

TEST_F(TextTest, TheAtlasMakesEachGlyphOnceAndMarksNewOnes) {
  Lay("Hello", {0, 0, 1000, 100});
  atlas.MarkUploaded();
  const size_t made = atlas.glyphCount();
  Lay("Hello hello", {0, 0, 1000, 100});
  EXPECT_EQ(atlas.glyphCount(), made + 2);  // ' ' and 'h'
  EXPECT_TRUE(atlas.dirty());
  atlas.MarkUploaded();
  Lay("Hello", {0, 0, 1000, 100});
  EXPECT_FALSE(atlas.dirty());
  // Texture coordinates stay inside the atlas and cover the glyph's image.
  for (const GlyphQuad& q : quads) {
    EXPECT_TRUE(q.u0 >= 0 && q.u1 <= 1 && q.v0 >= 0 && q.v1 <= 1);
    EXPECT_LT(q.u0, q.u1);
    EXPECT_LT(q.v0, q.v1);
  }
}

TEST(FontAtlas, RefusesWhatIsNotAFontAndDrawsItBlank) {
  FontAtlas atlas;
  const unsigned char junk[64] = {1, 2, 3};
  LogCapture log;
  EXPECT_FALSE(atlas.Load(0, junk, sizeof junk));
  EXPECT_FALSE(atlas.Load(5, kFontDejaVuSans, kFontDejaVuSansSize));  // no such slot
  EXPECT_TRUE(log.Contains("not a TrueType font"));
  EXPECT_FALSE(atlas.Get(0, 'A').visible);
  EXPECT_EQ(atlas.Get(0, 'A').advance, 0);
}

}  // namespace
}  // namespace zd
