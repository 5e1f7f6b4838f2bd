// The TrueType fonts built into the program (generated at build time by
// cmake/embed_binary.cmake from Debian's fonts-dejavu-core).
#pragma once

#include <cstddef>

namespace zd {

extern const unsigned char kFontDejaVuSans[];
extern const std::size_t kFontDejaVuSansSize;
extern const unsigned char kFontDejaVuSansBold[];
extern const std::size_t kFontDejaVuSansBoldSize;

}  // namespace zd
