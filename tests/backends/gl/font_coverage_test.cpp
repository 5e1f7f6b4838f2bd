// The embedded fonts are cut at build time to the characters the game can show: all of
// printable ASCII (numbers, prices, times) and every other character in the sources and
// tuning files. A label with a character the cut lost would draw boxes.
#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "backends/gl/embedded_fonts.h"
#include "backends/gl/text_layout.h"

namespace zd {
namespace {

std::set<uint32_t> CharactersOfTheGame() {
  std::set<uint32_t> wanted;
  for (uint32_t c = 0x20; c < 0x7F; ++c) wanted.insert(c);
  const std::filesystem::path root = ZANDROVE_SOURCE_DIR;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root / "src")) {
    const std::string ext = e.path().extension().string();
    if (ext == ".cpp" || ext == ".h") files.push_back(e.path());
  }
  for (const auto& e : std::filesystem::directory_iterator(root / "assets"))
    if (e.path().extension() == ".json") files.push_back(e.path());
  const std::regex escape(R"(\\u([0-9a-fA-F]{4}))");
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    std::vector<uint32_t> cps;
    TextLayout::Decode(s, cps);
    for (uint32_t c : cps)
      if (c > 0x7E && c != 0xFFFD) wanted.insert(c);
    for (std::sregex_iterator m(s.begin(), s.end(), escape), end; m != end; ++m) {
      const uint32_t c = std::stoul((*m)[1].str(), nullptr, 16);
      if (c > 0x7E) wanted.insert(c);
    }
  }
  return wanted;
}

struct Font {
  const char* name;
  const unsigned char* data;
  size_t size;
};

TEST(EmbeddedFonts, HaveAGlyphForEveryCharacterTheGameCanShow) {
  const std::set<uint32_t> wanted = CharactersOfTheGame();
  for (const Font& font : {Font{"regular", kFontDejaVuSans, kFontDejaVuSansSize},
                           Font{"bold", kFontDejaVuSansBold, kFontDejaVuSansBoldSize}}) {
    stbtt_fontinfo info;
    ASSERT_TRUE(stbtt_InitFont(&info, font.data, stbtt_GetFontOffsetForIndex(font.data, 0)))
        << font.name;
    for (uint32_t c : wanted)
      EXPECT_NE(stbtt_FindGlyphIndex(&info, static_cast<int>(c)), 0)
          << font.name << " lacks U+" << std::hex << c;
    // The cut keeps the kerning the layout reads: "AV" sits closer than its letters' widths.
    EXPECT_LT(stbtt_GetCodepointKernAdvance(&info, 'A', 'V'), 0) << font.name;
    // Small: the whole point of the cut (the full faces are over 700 KB each).
    EXPECT_LT(font.size, 100u * 1024) << font.name;
  }
}

}  // namespace
}  // namespace zd
