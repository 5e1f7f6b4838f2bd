/*
 * Runs the game loop for a visible window or an off-screen render and ties the renderer, sound and
 * clipboard to the engine. One of the two openers has to succeed before its run method is called,
 * because the run methods use the window, renderer and target unchecked. Drawing goes through
 * Engine::onRender: a run installs a callback there, the loop steps the engine, and the callback
 * gathers and draws the scene. The callbacks capture this object, so each run clears onRender
 * before it returns. With stats on, the runs fill the shared timings that are reported at the end.
 */
#include "backends/glfw/desktop_app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <thread>

#include "app/runtime/headless_loop.h"
#include "app/runtime/scene_dump.h"
#include "app/runtime/ui_script_resolver.h"
#include "backends/gl/gl_render_target.h"
#include "backends/gl/gl_renderer.h"
#include "backends/gl/png_writer.h"
#include "backends/gl/screen_report.h"
#include "backends/glfw/glfw_clipboard.h"
#include "backends/glfw/glfw_window.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/frame_pacer.h"
#include "platform/log.h"

#ifdef ZANDROVE_HAVE_OPENAL
#include "backends/openal/openal_backend.h"
#endif

namespace zd {

namespace {

using SteadyClock = std::chrono::steady_clock;

double Ms(SteadyClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Takes the vector by value because nth_element reorders it. An even count gives the upper of the
// two middle values: {1, 2, 3, 4} has mid 2 and returns 3. No samples give 0.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  const size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
  return v[mid];
}

// Two decimals, so 16.667 becomes "16.67". snprintf cuts off what does not fit the buffer instead
// of writing past it.
std::string Fixed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

}  // namespace

DesktopApp::DesktopApp(Engine& engine) : engine_(engine) {}

// Teardown runs from the hooks others hold to the objects behind them: first nothing may call in
// here any more, then the GL objects go, then the window with its context.
DesktopApp::~DesktopApp() {
  engine_.onRender = nullptr;
  // Audio holds a plain pointer, so it is cleared before the backend dies. The comparison leaves
  // alone a backend that someone else has installed since.
  if (audio_ && Audio::backend() == audio_.get()) Audio::SetBackend(nullptr);
  audio_.reset();
  if (clipboard_ && &Clipboard::Get() == clipboard_.get()) Clipboard::Install(nullptr);
  // GL objects go while their context still exists.
  target_.reset();
  renderer_.reset();
  window_.reset();
}

bool DesktopApp::OpenWindow(const AppOptions& options) {
  stats_ = options.stats;
  window_ = std::make_unique<GlfwWindow>(engine_);
  WindowConfig config;
  config.width = options.width;
  config.height = options.height;
  if (!window_->Open(config)) {
    // The reason is copied out first, as it lives in the window that is destroyed next.
    failure_ = window_->failure();
    window_.reset();
    return false;
  }
  renderer_ = std::make_unique<GlRenderer>();
  if (!renderer_->Init(window_->desktopGlsl())) {
    failure_ = "the renderer cannot start on " + window_->contextDescription();
    renderer_.reset();
    window_.reset();
    return false;
  }
  Log::Info("window: " + window_->contextDescription());
  // Progress codes go through the system clipboard while the window is open.
  clipboard_ = std::make_shared<GlfwClipboard>();
  Clipboard::Install(clipboard_);
  window_->onIconify = [this](bool iconified) {
    // Away from the screen as a phone app in the background: paused, saved, silent.
    Log::Info(iconified ? "window: minimised, the game pauses" : "window: restored");
    engine_.ApplicationPause(iconified);
#ifdef ZANDROVE_HAVE_OPENAL
    // The cast holds because audio_ is only ever given an OpenAlBackend, in the block below.
    if (audio_) static_cast<OpenAlBackend*>(audio_.get())->Suspend(iconified);
#endif
  };
#ifdef ZANDROVE_HAVE_OPENAL
  auto al = std::make_unique<OpenAlBackend>();
  // A sound device that does not open is no failure: audio_ stays null and the window still opens.
  if (al->Open()) {
    // The raw pointer stays valid after the move, since moving a unique_ptr does not move the
    // object it owns.
    Audio::SetBackend(al.get());
    audio_ = std::move(al);
  }
#endif
  return true;
}

bool DesktopApp::OpenOffscreen(const AppOptions& options) {
  stats_ = options.stats;
  window_ = std::make_unique<GlfwWindow>(engine_);
  WindowConfig config;
  config.width = 64;  // the target, not the window, has the picture's size
  config.height = 64;
  config.visible = false;
  // The picture is drawn into target_, so the window's own buffer needs no multisampling.
  config.samples = 0;
  // Otherwise the 64 x 64 window would overwrite the screen size set at the end of this method.
  config.drivesScreen = false;
  if (!window_->Open(config)) {
    failure_ = window_->failure();
    window_.reset();
    return false;
  }
  renderer_ = std::make_unique<GlRenderer>();
  target_ = std::make_unique<GlRenderTarget>();
  if (!renderer_->Init(window_->desktopGlsl()) ||
      !target_->Create(options.width, options.height, 4)) {
    failure_ = "the renderer cannot start on " + window_->contextDescription();
    target_.reset();
    renderer_.reset();
    window_.reset();
    return false;
  }
  // Set only once everything has opened, so a failed attempt leaves the engine's screen size as it
  // was.
  engine_.screen.width = options.width;
  engine_.screen.height = options.height;
  return true;
}

// Both times count from the same start, so the render time includes the gathering: 2 ms of Prepare
// and 3 ms of Draw are stored as 2 and 5. They cover the calls on this side only; GL may finish
// the work later.
void DesktopApp::Render(int width, int height) {
  const auto start = SteadyClock::now();
  renderer_->Prepare(engine_);
  const auto prepared = SteadyClock::now();
  renderer_->Draw(width, height);
  if (!stats_) return;
  timings_.prepareMs.push_back(Ms(prepared - start));
  timings_.renderMs.push_back(Ms(SteadyClock::now() - start));
  timings_.lastDrawCalls = renderer_->stats().drawCalls;
  timings_.last = renderer_->stats();
  timings_.maxDrawCalls = std::max(timings_.maxDrawCalls, timings_.lastDrawCalls);
  timings_.maxVertices = std::max(timings_.maxVertices, timings_.last.vertices);
}

// The frame count is the number of frameMs samples. A window run adds one per loop pass, and a
// pass may run no engine frame or several.
void DesktopApp::ReportStats(const char* mode, int width, int height) const {
  if (!stats_) return;
  std::string line =
      std::string("render stats (") + mode + " " + std::to_string(width) + "x" +
      std::to_string(height) + ", " + window_->contextDescription() + "): frames " +
      std::to_string(timings_.frameMs.size()) + ", draw calls " +
      std::to_string(timings_.lastDrawCalls) + " (max " + std::to_string(timings_.maxDrawCalls) +
      "), vertices " + std::to_string(timings_.last.vertices) + " (max " +
      std::to_string(timings_.maxVertices) + "), median ms: frame " +
      Fixed(Median(timings_.frameMs)) + ", of it render " + Fixed(Median(timings_.renderMs)) +
      " (gathering " + Fixed(Median(timings_.prepareMs)) + ")";
  const GlRenderer::Stats& st = timings_.last;
  line += ", last frame: " + std::to_string(st.modelParts) + " parts (" +
          std::to_string(st.culledParts) + " culled), " + std::to_string(st.shadows) +
          " shadows, " + std::to_string(st.billboards) + " billboards, " +
          std::to_string(st.ribbonTriangles) + " ribbon triangles, " + std::to_string(st.uiQuads) +
          " UI quads";
  // Filled only by the off-screen run, which waits for GL after each frame.
  if (!timings_.finishedMs.empty())
    line += ", frame with GL finished " + Fixed(Median(timings_.finishedMs));
  Log::Info(line);
}

// Each pass polls events, asks the pacer how many fixed-length frames are due for the elapsed
// time, runs them, shows the last one and then sleeps if it is ahead of the target rate.
int DesktopApp::RunWindow(const AppOptions& options, std::optional<Script> script,
                          std::ostream& out, std::ostream& err) {
  // `click WIDGET` finds widgets as in a headless run (which registers this itself).
  static const bool uiResolver = (RegisterUiScriptResolver(), true);
  (void)uiResolver;
  std::optional<ScriptRunner> runner;
  if (script) runner.emplace(std::move(*script), out);
  // Catch-up frames still update the game, but they skip the drawing nobody would see.
  engine_.onRender = [this] {
    if (drawThisFrame_) Render(window_->framebufferWidth(), window_->framebufferHeight());
  };
  int exitCode = 0;
  int64_t frames = 0;
  ScreenReport report;
  auto last = SteadyClock::now();
  FramePacer pacer;
  while (!window_->shouldClose() && !engine_.quitRequested()) {
    // Tested again inside the inner loop, because one pass can run several frames.
    if (options.frames && frames >= *options.frames) break;
    window_->PollEvents();
    if (window_->iconified()) {
      window_->WaitEvents();
      last = SteadyClock::now();  // the time away is not game time
      pacer.Reset();
      continue;
    }
    const auto start = SteadyClock::now();
    // May be 0 when little time has passed; the pass then neither steps, draws nor swaps.
    const int due = pacer.Due(std::chrono::duration<double>(start - last).count());
    last = start;
    for (int i = 0; i < due && !engine_.quitRequested(); ++i) {
      if (options.frames && frames >= *options.frames) break;
      if (runner) {
        // The script acts before the frame, so the frame sees its input. An error stops the run
        // before that frame starts.
        runner->Step(engine_);
        if (runner->error()) break;
      }
      // With 3 frames due, i = 0 and 1 are not drawn and i = 2 is.
      drawThisFrame_ = i == due - 1;
      engine_.Frame(FramePacer::kFrameSeconds);
      ++frames;
    }
    if (runner && runner->error()) break;
    // After a swap the back buffer's contents are undefined, so swapping again without a new
    // drawing could show garbage.
    if (due > 0) window_->SwapBuffers();
    if (due > 0 && stateLines_) {
      const Vec2 k = window_->windowPerPixel();
      if (std::string line = report.Line(engine_, {k.x, k.y}); !line.empty())
        out << line << std::endl;  // flushed: the driver reads it while the game runs
    }
    // Taken after the swap, so it includes any wait for vsync, but before the sleep below.
    if (stats_) timings_.frameMs.push_back(Ms(SteadyClock::now() - start));
    // Vsync usually paces the loop; this holds it to the target rate where it does not.
    const int target = engine_.time.targetFrameRate;
    // Zero or a negative rate means no limit here. At 60 the next pass starts no sooner than 16.67
    // ms after this one began.
    if (target > 0) {
      const auto next = start + std::chrono::duration_cast<SteadyClock::duration>(
                                    std::chrono::duration<double>(1.0 / target));
      if (SteadyClock::now() < next) std::this_thread::sleep_until(next);
    }
  }
  engine_.onRender = nullptr;
  if (window_->shouldClose()) Log::Info("window: closed, the game quits");
  engine_.ApplicationQuit();
  ReportStats("window", window_->framebufferWidth(), window_->framebufferHeight());
  if (runner && runner->error()) {
    err << runner->error()->Message() << "\n";
    exitCode = 1;
  }
  // Written after ApplicationQuit, so the dump shows the scene as quitting left it. A script error
  // does not prevent it.
  if (!options.dump.empty()) {
    std::ofstream f(options.dump, std::ios::binary | std::ios::trunc);
    if (!f) {
      err << "cannot write the dump to " << options.dump << "\n";
      exitCode = exitCode ? exitCode : 1;
    } else {
      f << DumpScene(engine_).dump(1) << "\n";
    }
  }
  return exitCode;
}

// RunHeadless drives the loop, and the hooks add the rendering, the timing and the final picture
// around it.
int DesktopApp::RunScreenshot(const AppOptions& options, std::optional<Script> script,
                              std::ostream& out, std::ostream& err) {
  const int w = target_->width(), h = target_->height();
  bool prepared = false;
  // Every frame is worked out (particles and trails follow the run); only the last one
  // needs drawing, unless --stats times them all.
  engine_.onRender = [this, w, h, &prepared] {
    // Timing needs the full drawing in each frame; otherwise gathering is enough to keep the
    // renderer's state up to date.
    if (stats_) {
      target_->Bind();
      Render(w, h);
    } else {
      renderer_->Prepare(engine_);
    }
    prepared = true;
  };
  HeadlessHooks hooks;
  SteadyClock::time_point start;
  if (stats_) {
    hooks.beforeFrame = [&start] { start = SteadyClock::now(); };
    // Two readings from one start: the first when the frame's calls have returned, the second
    // after Finish has waited for GL. The difference is work that was still queued.
    hooks.afterFrame = [this, &start] {
      timings_.frameMs.push_back(Ms(SteadyClock::now() - start));
      renderer_->Finish();
      timings_.finishedMs.push_back(Ms(SteadyClock::now() - start));
    };
  }
  bool written = false;
  // Draws from what the last Prepare gathered. The flag stays false if this hook is not reached or
  // the file cannot be written, and the check after the run relies on that.
  hooks.afterLastFrame = [&] {
    // --frames 0 still shows the scene as loaded.
    if (!prepared) renderer_->Prepare(engine_);
    target_->Bind();
    renderer_->Draw(w, h);
    written = PngWriter::Write(options.screenshot, w, h, target_->ReadPixels());
  };
  HeadlessResult r = RunHeadless(engine_, options, std::move(script), out, err, hooks);
  // The callback refers to the local flag above, which is gone once this method returns.
  engine_.onRender = nullptr;
  ReportStats("off-screen", w, h);
  if (!written) {
    err << "no screenshot written to " << options.screenshot << "\n";
    // A failure code from the run itself wins; a run that went well still returns 1 without its
    // picture.
    return r.exitCode ? r.exitCode : 1;
  }
  return r.exitCode;
}

}  // namespace zd
