// An off-screen framebuffer (multisampled when asked) to render screenshots into, and its
// pixels read back.
#pragma once

#include <cstdint>
#include <vector>

#include "backends/gl/gl_api.h"

namespace zd {

class GlRenderTarget {
 public:
  GlRenderTarget() = default;
  ~GlRenderTarget();
  GlRenderTarget(const GlRenderTarget&) = delete;
  GlRenderTarget& operator=(const GlRenderTarget&) = delete;

  // False (logged) when the framebuffer is incomplete; samples falls back to 1 first.
  bool Create(int width, int height, int samples);
  void Bind() const;
  // RGBA, 8 bits a channel, rows from the top (as image files store them).
  std::vector<uint8_t> ReadPixels() const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  bool Build(int samples);
  void Release();
  int width_ = 0, height_ = 0, samples_ = 1;
  GLuint drawFbo_ = 0, colorRb_ = 0, depthRb_ = 0;
  GLuint resolveFbo_ = 0, resolveRb_ = 0;
};

}  // namespace zd
