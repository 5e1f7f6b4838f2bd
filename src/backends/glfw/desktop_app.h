// The game on the desktop. A window plays it at the display's pace with real frame times
// (Engine::Frame runs the fixed physics steps underneath), minimising pauses it, closing
// quits; or a hidden window renders fixed 1/60 s frames off-screen, as a headless run does,
// and writes the last one as a PNG.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/runtime/app_options.h"
#include "app/runtime/script.h"
#include "backends/gl/gl_renderer.h"

namespace zd {

class AudioBackend;
class Clipboard;
class Engine;
class GlfwWindow;
class GlRenderTarget;

class DesktopApp {
 public:
  explicit DesktopApp(Engine& engine);
  ~DesktopApp();
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  // A visible window of options.width x height with a GL context, and the sound device
  // when there is one. False without a display or a usable GL: failure() says why.
  bool OpenWindow(const AppOptions& options);
  // A hidden window whose context renders into an off-screen target of exactly
  // options.width x height pixels; Engine::screen takes that size.
  bool OpenOffscreen(const AppOptions& options);
  const std::string& failure() const { return failure_; }
  // A window run prints "state: {...}" lines on `out` as the screen changes (ScreenReport),
  // for a driver that plays through the window with the real mouse.
  void SetStateLines(bool on) { stateLines_ = on; }

  // Plays until the window closes, the game quits, --frames run out or the script fails.
  int RunWindow(const AppOptions& options, std::optional<Script> script, std::ostream& out,
                std::ostream& err);
  // The headless run with every frame rendered; writes options.screenshot at the end.
  int RunScreenshot(const AppOptions& options, std::optional<Script> script, std::ostream& out,
                    std::ostream& err);

 private:
  // Frame timings for --stats (wall clock: it measures this machine, not the game).
  struct Timings {
    std::vector<double> frameMs, prepareMs, renderMs, finishedMs;
    int lastDrawCalls = 0, maxDrawCalls = 0, maxVertices = 0;
    GlRenderer::Stats last;
  };
  void Render(int width, int height);
  void ReportStats(const char* mode, int width, int height) const;

  Engine& engine_;
  std::unique_ptr<GlfwWindow> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<GlRenderTarget> target_;
  std::unique_ptr<AudioBackend> audio_;
  std::shared_ptr<Clipboard> clipboard_;
  bool stats_ = false;
  bool stateLines_ = false;
  bool drawThisFrame_ = true;  // of the frames one loop pass runs, only the last draws
  Timings timings_;
  std::string failure_;
};

}  // namespace zd
