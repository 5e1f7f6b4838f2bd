/*
 * Draws into a framebuffer with colour and depth, then resolves it into a second, single-sample
 * one whose pixels can be read back. Create must succeed before Bind, and drawing belongs between
 * Bind and ReadPixels. Creating again replaces the old GL objects. The GL calls, those of the
 * destructor included, need the owning context to be current.
 */
#include "backends/gl/gl_render_target.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/log.h"

namespace zd {

GlRenderTarget::~GlRenderTarget() { Release(); }

// The ids are zeroed after deletion, so a repeated call deletes nothing. Build starts with this,
// which clears whatever a failed attempt left behind.
void GlRenderTarget::Release() {
  GLuint fbos[2] = {drawFbo_, resolveFbo_};
  GLuint rbs[3] = {colorRb_, depthRb_, resolveRb_};
  if (drawFbo_) glDeleteFramebuffers(2, fbos);
  if (colorRb_) glDeleteRenderbuffers(3, rbs);
  drawFbo_ = resolveFbo_ = colorRb_ = depthRb_ = resolveRb_ = 0;
}

bool GlRenderTarget::Create(int width, int height, int samples) {
  width_ = width;
  height_ = height;
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Asking for 8 samples where the driver allows 4 gives 4; if that build is incomplete, a
  // single-sample one is tried.
  samples = std::min(samples, static_cast<int>(maxSamples));
  if (samples > 1 && Build(samples)) return true;
  if (Build(1)) return true;
  Log::Error("off-screen framebuffer " + std::to_string(width) + "x" + std::to_string(height) +
             " is not complete");
  return false;
}

bool GlRenderTarget::Build(int samples) {
  Release();
  samples_ = samples;
  // Colour and depth share this helper because a framebuffer is complete only when its attachments
  // have equal sample counts.
  auto storage = [&](GLuint rb, GLenum format) {
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 1) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width_, height_);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, format, width_, height_);
    }
  };
  glGenFramebuffers(1, &drawFbo_);
  glGenFramebuffers(1, &resolveFbo_);
  glGenRenderbuffers(1, &colorRb_);
  glGenRenderbuffers(1, &depthRb_);
  glGenRenderbuffers(1, &resolveRb_);
  storage(colorRb_, GL_RGBA8);
  storage(depthRb_, GL_DEPTH_COMPONENT24);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Single-sample whatever was asked for, since glReadPixels cannot read a multisampled
  // framebuffer.
  glBindRenderbuffer(GL_RENDERBUFFER, resolveRb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveRb_);
  ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

void GlRenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_); }

std::vector<uint8_t> GlRenderTarget::ReadPixels() const {
  // Resolve the samples, then read: GL's rows run bottom-up, files top-down.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  // Both rectangles must match, as ES 3.0 refuses to scale or shift a multisampled blit.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> up(row * static_cast<size_t>(height_));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
  // Unbinds both the read and the draw framebuffer, so further drawing into this target needs Bind
  // again.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  std::vector<uint8_t> down(up.size());
  for (int y = 0; y < height_; ++y)
    std::memcpy(&down[static_cast<size_t>(height_ - 1 - y) * row],
                &up[static_cast<size_t>(y) * row], row);
  return down;
}

}  // namespace zd
