/*
 * Opens a GLFW window with the first GL context the system grants and turns its events into engine
 * input. Open has to succeed before sizes or input mean anything: it makes the context current,
 * stores this object as the window's user pointer and registers the static callbacks, which find
 * their way back through Self. Events arrive while PollEvents or WaitEvents runs. The framebuffer
 * size is the shared state: it is refreshed on resize, and the conversion between window
 * coordinates and pixels depends on it.
 */
#include "backends/glfw/glfw_window.h"

#include <GLFW/glfw3.h>

#include <algorithm>

#include "backends/gl/gl_api.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace zd {

namespace {

void OnGlfwError(int code, const char* text) {
  Log::Error("window: " + std::string(text ? text : "") + " (" + std::to_string(code) + ")");
}

// glGetString returns null on an error, which a std::string cannot be built from.
const char* GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "?";
}

}  // namespace

// The window goes before the library. After a failed Open the library stays initialised until this
// point, so Open can be tried again without another glfwInit.
GlfwWindow::~GlfwWindow() {
  if (window_) glfwDestroyWindow(window_);
  if (initialised_) glfwTerminate();
}

// 0: OpenGL ES 3.0 through the system's native context API, 1: ES 3.0 through EGL,
// 2: desktop OpenGL 3.3 core.
bool GlfwWindow::TryContext(const WindowConfig& config, int attempt) {
  // Hints persist between window creations, so each attempt clears what the previous one set.
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_VISIBLE, config.visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  glfwWindowHint(GLFW_SAMPLES, config.samples);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  if (attempt < 2) {
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API,
                   attempt == 0 ? GLFW_NATIVE_CONTEXT_API : GLFW_EGL_CONTEXT_API);
  } else {
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    // macOS grants a 3.3 core context only with this hint.
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  }
  window_ = glfwCreateWindow(config.width, config.height, config.title.c_str(), nullptr, nullptr);
  if (!window_) return false;
  desktopGlsl_ = attempt == 2;
  return true;
}

bool GlfwWindow::Open(const WindowConfig& requested) {
  if (!initialised_) {
    // Keeps GLFW quiet through initialisation and the attempts below; the logging callback is
    // installed after them.
    glfwSetErrorCallback(nullptr);
    if (!glfwInit()) {
      failure_ = "no display to open a window on";
      return false;
    }
    initialised_ = true;
  }
  WindowConfig config = requested;
  drivesScreen_ = config.drivesScreen;
  // A window taller than the monitor's free area shrinks, keeping its shape.
  if (config.visible)
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
      int x = 0, y = 0, w = 0, h = 0;
      glfwGetMonitorWorkarea(monitor, &x, &y, &w, &h);
      float sx = 1, sy = 1;
      glfwGetMonitorContentScale(monitor, &sx, &sy);
      // The window hint multiplies the requested size by the monitor's scale, so the room is
      // divided by it. With 1040 free and scale 2, room is 478.4, and a 540 x 960 request becomes
      // 269 x 478.
      const float room = static_cast<float>(h) * 0.92f / std::max(sy, 1.0f);
      if (h > 0 && static_cast<float>(config.height) > room) {
        const float k = room / static_cast<float>(config.height);
        config.width = std::max(16, static_cast<int>(static_cast<float>(config.width) * k));
        config.height = std::max(16, static_cast<int>(room));
      }
    }
  // Failed attempts are expected on some systems: report only when all fail.
  bool opened = false;
  for (int attempt = 0; attempt < 3 && !opened; ++attempt) opened = TryContext(config, attempt);
  glfwSetErrorCallback(OnGlfwError);
  if (!opened) {
    failure_ = "no OpenGL ES 3.0 or OpenGL 3.3 context on this display";
    return false;
  }
  // The swap interval and the GL strings below both need a current context.
  glfwMakeContextCurrent(window_);
  glfwSwapInterval(1);
  description_ = std::string(GlString(GL_VERSION)) + ", " + GlString(GL_RENDERER);
  // Set before the callbacks, which dereference this pointer without a check.
  glfwSetWindowUserPointer(window_, this);
  glfwSetCursorPosCallback(window_, OnCursor);
  glfwSetMouseButtonCallback(window_, OnButton);
  glfwSetScrollCallback(window_, OnScroll);
  glfwSetKeyCallback(window_, OnKey);
  glfwSetFramebufferSizeCallback(window_, OnFramebufferSize);
  glfwSetWindowIconifyCallback(window_, OnIconify);
  // The size callback reports changes only, so the first size is read here.
  UpdateFramebufferSize();
  return true;
}

bool GlfwWindow::shouldClose() const { return !window_ || glfwWindowShouldClose(window_); }

void GlfwWindow::PollEvents() { glfwPollEvents(); }

// The time limit lets the caller look at its own conditions again at least every quarter second,
// even when no event comes.
void GlfwWindow::WaitEvents() { glfwWaitEventsTimeout(0.25); }

void GlfwWindow::SwapBuffers() {
  if (window_) glfwSwapBuffers(window_);
}

// The framebuffer fields do take the 0 x 0 of a minimised window; only the engine's screen keeps
// its size.
void GlfwWindow::UpdateFramebufferSize() {
  glfwGetFramebufferSize(window_, &fbWidth_, &fbHeight_);
  // A minimised window reports 0 x 0: keep the last real size for the game's layout.
  if (drivesScreen_ && fbWidth_ > 0 && fbHeight_ > 0) {
    engine_.screen.width = fbWidth_;
    engine_.screen.height = fbHeight_;
  }
}

// Scales by framebuffer over window size, then flips y. In a 540 x 960 window with a 1080 x 1920
// framebuffer, the cursor at (100, 200) becomes (200, 1520).
Vec2 GlfwWindow::ToPixels(double x, double y) const {
  int w = 0, h = 0;
  glfwGetWindowSize(window_, &w, &h);
  const double sx = w > 0 ? static_cast<double>(fbWidth_) / w : 1;
  const double sy = h > 0 ? static_cast<double>(fbHeight_) / h : 1;
  // GLFW counts from the top left; the engine from the bottom left.
  return {static_cast<float>(x * sx), static_cast<float>(fbHeight_ - y * sy)};
}

// The reverse ratio of ToPixels, 0.5 for 540 over 1080. Falls back to 1 when a size is missing,
// which avoids a division by zero.
Vec2 GlfwWindow::windowPerPixel() const {
  int w = 0, h = 0;
  if (window_) glfwGetWindowSize(window_, &w, &h);
  if (w <= 0 || h <= 0 || fbWidth_ <= 0 || fbHeight_ <= 0) return {1, 1};
  return {static_cast<float>(w) / static_cast<float>(fbWidth_),
          static_cast<float>(h) / static_cast<float>(fbHeight_)};
}

GlfwWindow* GlfwWindow::Self(GLFWwindow* w) {
  return static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
}

void GlfwWindow::OnCursor(GLFWwindow* w, double x, double y) {
  GlfwWindow* self = Self(w);
  self->engine_.input.FeedMouseMove(self->ToPixels(x, y));
}

void GlfwWindow::OnButton(GLFWwindow* w, int button, int action, int /*mods*/) {
  const int index = button == GLFW_MOUSE_BUTTON_LEFT     ? 0
                    : button == GLFW_MOUSE_BUTTON_RIGHT  ? 1
                    : button == GLFW_MOUSE_BUTTON_MIDDLE ? 2
                                                         : -1;
  // Other mouse buttons have no meaning for the game.
  if (index < 0) return;
  GlfwWindow* self = Self(w);
  double x = 0, y = 0;
  glfwGetCursorPos(w, &x, &y);
  // The position goes in before the button, so a press counts at the place where the pointer is
  // now.
  self->engine_.input.FeedMouseMove(self->ToPixels(x, y));
  self->engine_.input.FeedMouseButton(index, action == GLFW_PRESS);
}

void GlfwWindow::OnScroll(GLFWwindow* w, double /*dx*/, double dy) {
  Self(w)->engine_.input.FeedWheel(static_cast<float>(dy));
}

void GlfwWindow::OnKey(GLFWwindow* w, int key, int /*scancode*/, int action, int /*mods*/) {
  // A held key gives the engine one press and one release, without the system's repeats.
  if (action == GLFW_REPEAT) return;
  const bool pressed = action == GLFW_PRESS;
  if (key == GLFW_KEY_ESCAPE) Self(w)->engine_.input.FeedKey(Key::Escape, pressed);
  if (key == GLFW_KEY_SPACE) Self(w)->engine_.input.FeedKey(Key::Space, pressed);
}

void GlfwWindow::OnFramebufferSize(GLFWwindow* w, int /*width*/, int /*height*/) {
  Self(w)->UpdateFramebufferSize();
}

void GlfwWindow::OnIconify(GLFWwindow* w, int iconified) {
  GlfwWindow* self = Self(w);
  // Stored before the listener runs, so iconified() already gives the new state inside it.
  self->iconified_ = iconified == GLFW_TRUE;
  if (self->onIconify) self->onIconify(self->iconified_);
}

}  // namespace zd
