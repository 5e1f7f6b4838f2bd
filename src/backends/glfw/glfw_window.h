// The desktop window and its GL context (GLFW): OpenGL ES 3.0 where the system offers it
// (Mesa does, also under Xvfb), a desktop 3.3 core context otherwise. The mouse plays the
// finger and escape the phone's back key; the window feeds both to the engine's input,
// in framebuffer pixels with the origin at the bottom left, and keeps Engine::screen at
// the framebuffer's size (sharp on high-density screens).
#pragma once

#include <functional>
#include <string>

#include "platform/math.h"

struct GLFWwindow;

namespace zd {

class Engine;

struct WindowConfig {
  int width = 540;  // screen coordinates; scaled on high-density monitors
  int height = 960;
  bool visible = true;
  int samples = 4;
  // Keeps Engine::screen at the framebuffer's size (off for off-screen renders, which
  // set their own size).
  bool drivesScreen = true;
  std::string title = "Zandrove";
};

class GlfwWindow {
 public:
  explicit GlfwWindow(Engine& engine) : engine_(engine) {}
  ~GlfwWindow();
  GlfwWindow(const GlfwWindow&) = delete;
  GlfwWindow& operator=(const GlfwWindow&) = delete;

  // Creates the window and makes its context current. False without a display or a
  // usable GL; failure() says which (the caller decides how to go on, so nothing is logged).
  bool Open(const WindowConfig& config);
  const std::string& failure() const { return failure_; }

  // True on a desktop core context: shaders take the desktop version line.
  bool desktopGlsl() const { return desktopGlsl_; }
  // "OpenGL ES 3.2 Mesa ..., llvmpipe ..." for logs.
  const std::string& contextDescription() const { return description_; }
  int framebufferWidth() const { return fbWidth_; }
  int framebufferHeight() const { return fbHeight_; }
  // Window coordinates (what the mouse and X events use) per framebuffer pixel.
  Vec2 windowPerPixel() const;
  bool iconified() const { return iconified_; }
  bool shouldClose() const;

  void PollEvents();
  // Sleeps until an event arrives (while iconified).
  void WaitEvents();
  void SwapBuffers();

  // Called when the window is minimised (true) or restored (false).
  std::function<void(bool)> onIconify;

 private:
  bool TryContext(const WindowConfig& config, int attempt);
  void UpdateFramebufferSize();
  Vec2 ToPixels(double x, double y) const;
  static GlfwWindow* Self(GLFWwindow* w);
  static void OnCursor(GLFWwindow* w, double x, double y);
  static void OnButton(GLFWwindow* w, int button, int action, int mods);
  static void OnScroll(GLFWwindow* w, double dx, double dy);
  static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
  static void OnFramebufferSize(GLFWwindow* w, int width, int height);
  static void OnIconify(GLFWwindow* w, int iconified);

  Engine& engine_;
  GLFWwindow* window_ = nullptr;
  bool initialised_ = false;
  bool desktopGlsl_ = false;
  bool iconified_ = false;
  bool drivesScreen_ = true;
  std::string description_;
  std::string failure_;
  int fbWidth_ = 0, fbHeight_ = 0;
};

}  // namespace zd
