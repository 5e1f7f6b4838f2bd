/*
 * Checks that the buffer holds four bytes per pixel, then has stb_image_write encode it to the
 * path, logging either failure.
 */
#include "backends/gl/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_FOPEN_WARNINGS
#include <stb_image_write.h>

#include "platform/log.h"

namespace zd {

bool PngWriter::Write(const std::string& path, int width, int height,
                      const std::vector<uint8_t>& rgba) {
  // The product is taken in size_t because int could overflow on large sizes.
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error("screenshot " + path + ": no pixels");
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Error("screenshot " + path + ": cannot write the file");
    return false;
  }
  return true;
}

}  // namespace zd
