// Writes RGBA pixels (rows from the top) as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zd {

class PngWriter {
 public:
  // False (logged) when the file cannot be written.
  static bool Write(const std::string& path, int width, int height,
                    const std::vector<uint8_t>& rgba);
};

}  // namespace zd
