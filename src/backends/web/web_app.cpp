/*
 * Runs the engine inside a browser page. Open creates the WebGL context, the renderer and the
 * sound, then registers callbacks that put the page's events into engine_.input; Start hands Frame
 * to the browser's loop. Frame turns the elapsed time into a number of game frames, steps the
 * script before each and draws the last one. SetHidden pauses and resumes that loop, while a lost
 * context ends it for good. The callbacks and the loop hold a raw pointer to the WebApp, which has
 * to stay in place while they run.
 */
#include "backends/web/web_app.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "app/runtime/script.h"
#include "backends/gl/gl_renderer.h"
#include "backends/openal/openal_backend.h"
#include "backends/web/web_clipboard.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace zd {

namespace {

constexpr const char* kCanvas = "#canvas";
WebApp* current = nullptr;

}  // namespace

WebApp::WebApp(Engine& engine) : engine_(engine) {
  // -1 marks a free finger slot.
  for (int& id : fingerIds_) id = -1;
  current = this;
}

WebApp::~WebApp() {
  if (current == this) current = nullptr;
  // The render callback captures this, so it goes first. The sound is detached from Audio before
  // it is destroyed, and the renderer is freed while its GL context still exists.
  engine_.onRender = nullptr;
  if (audio_ && Audio::backend() == audio_.get()) Audio::SetBackend(nullptr);
  audio_.reset();
  renderer_.reset();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

WebApp* WebApp::Current() { return current; }

bool WebApp::Open() {
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = false;
  attrs.depth = true;
  attrs.stencil = false;
  attrs.antialias = true;
  attrs.enableExtensionsByDefault = true;
  context_ = emscripten_webgl_create_context(kCanvas, &attrs);
  if (context_ <= 0) {
    Log::Error("web: this browser has no WebGL 2");
    // Failure comes back as 0 or a negative code; 0 tells the destructor that there is no context
    // to destroy.
    context_ = 0;
    return false;
  }
  emscripten_webgl_make_context_current(context_);
  // Sets width_, height_ and dpr_ before the callbacks registered below can use them.
  UpdateCanvasSize();
  renderer_ = std::make_unique<GlRenderer>();
  if (!renderer_->Init(false)) {
    Log::Error("web: the renderer cannot start on this browser's WebGL 2");
    renderer_.reset();
    return false;
  }
  // Sound is optional: when it cannot open, audio_ stays null and Open still succeeds, so later
  // uses test the pointer.
  auto al = std::make_unique<OpenAlBackend>();
  if (al->Open()) {
    Audio::SetBackend(al.get());
    audio_ = std::move(al);
  }

  // Touches: the page does not scroll or zoom under a finger, and no mouse events follow.
  auto touch = [](int type, const EmscriptenTouchEvent* e, void* self) -> EM_BOOL {
    static_cast<WebApp*>(self)->FeedTouch(type, e);
    return EM_TRUE;
  };
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, touch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, touch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, touch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, touch);

  auto mouse = [](int type, const EmscriptenMouseEvent* e, void* p) -> EM_BOOL {
    auto* self = static_cast<WebApp*>(p);
    Input& in = self->engine_.input;
    // Events come in CSS pixels from the top left, while the game counts device pixels from the
    // bottom left. With a height_ of 1200 and a dpr_ of 2, a targetY of 100 becomes 1200 - 200 =
    // 1000.
    const Vec2 pos{static_cast<float>(e->targetX * self->dpr_),
                   static_cast<float>(self->height_ - e->targetY * self->dpr_)};
    // Browsers number the buttons left 0, middle 1, right 2; here right is 1 and middle 2. Other
    // buttons give -1 and just move the pointer.
    const int button = e->button == 0 ? 0 : e->button == 2 ? 1 : e->button == 1 ? 2 : -1;
    // The move goes in first, so a press or release happens at this event's position.
    in.FeedMouseMove(pos);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && button >= 0) in.FeedMouseButton(button, true);
    if (type == EMSCRIPTEN_EVENT_MOUSEUP && button >= 0) in.FeedMouseButton(button, false);
    // Leaving the canvas with the button held lets go, as a finger lifted off the screen.
    if (type == EMSCRIPTEN_EVENT_MOUSELEAVE && (e->buttons & 1)) in.FeedMouseButton(0, false);
    return EM_TRUE;
  };
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, mouse);
  emscripten_set_mouseup_callback(kCanvas, this, EM_TRUE, mouse);
  emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, mouse);
  emscripten_set_mouseleave_callback(kCanvas, this, EM_TRUE, mouse);
  emscripten_set_wheel_callback(
      kCanvas, this, EM_TRUE, [](int, const EmscriptenWheelEvent* e, void* p) -> EM_BOOL {
        // Just the direction counts: a deltaY of -3 and one of -120 both feed 1.
        static_cast<WebApp*>(p)->engine_.input.FeedWheel(e->deltaY < 0 ? 1.0f : -1.0f);
        return EM_TRUE;
      });

  auto key = [](int type, const EmscriptenKeyboardEvent* e, void* p) -> EM_BOOL {
    // The page's code dialog has the keyboard while it is open.
    if (e->repeat || WebClipboard::DialogOpen()) return EM_FALSE;
    const bool pressed = type == EMSCRIPTEN_EVENT_KEYDOWN;
    Input& in = static_cast<WebApp*>(p)->engine_.input;
    if (std::strcmp(e->key, "Escape") == 0) {
      in.FeedKey(Key::Escape, pressed);
      return EM_TRUE;
    }
    if (std::strcmp(e->key, " ") == 0) {
      in.FeedKey(Key::Space, pressed);
      return EM_TRUE;  // no page scroll
    }
    // Keys the game does not use stay with the browser, so its shortcuts go on working.
    return EM_FALSE;
  };
  // The renderer does not rebuild its GL objects: a lost context saves and asks for a reload.
  emscripten_set_webglcontextlost_callback(
      kCanvas, this, EM_TRUE, [](int, const void*, void* p) -> EM_BOOL {
        auto* self = static_cast<WebApp*>(p);
        if (self->contextLost_) return EM_TRUE;
        // The flag also makes SetHidden return at once, so coming back to the tab does not resume
        // a game that cannot draw.
        self->contextLost_ = true;
        Log::Error("web: the WebGL context was lost");
        self->engine_.ApplicationPause(true);
        if (self->audio_) self->audio_->Suspend(true);
        emscripten_cancel_main_loop();
        EM_ASM({
          if (Module.onGameFailed)
            Module.onGameFailed("The browser reset the graphics. Reload the page to go on.");
        });
        return EM_TRUE;
      });
  // Listens on the window, so keys arrive without the canvas having the focus.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, key);
  return true;
}

// Maps browser touch ids to the lowest free slot. Ids 57 and 12 coming down in turn become fingers
// 0 and 1; when 57 lifts, slot 0 is free again and the next finger takes it, while 12 remains
// finger 1.
void WebApp::FeedTouch(int type, const void* event) {
  const auto* e = static_cast<const EmscriptenTouchEvent*>(event);
  Input& in = engine_.input;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The event lists unchanged touches as well; feeding those would repeat input for fingers this
    // event is not about.
    if (!t.isChanged) continue;
    const Vec2 pos{static_cast<float>(t.targetX * dpr_),
                   static_cast<float>(height_ - t.targetY * dpr_)};
    // Browser touch ids are arbitrary; the game counts fingers from 0 in the order they
    // came down, so the first finger is the pointer.
    int finger = -1;
    for (int s = 0; s < 16; ++s)
      if (fingerIds_[s] == static_cast<int>(t.identifier)) finger = s;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      if (finger < 0)
        for (int s = 0; s < 16 && finger < 0; ++s)
          if (fingerIds_[s] < 0) finger = s;
      if (finger < 0) continue;  // more fingers than anyone uses
      fingerIds_[finger] = static_cast<int>(t.identifier);
      in.FeedTouchDown(finger, pos);
    } else if (finger >= 0 && type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
      in.FeedTouchMove(finger, pos);
    } else if (finger >= 0) {
      // The slot is freed after the release has been fed; an id without a slot is ignored.
      in.FeedTouchUp(finger, pos, type == EMSCRIPTEN_EVENT_TOUCHCANCEL);
      fingerIds_[finger] = -1;
    }
  }
}

// Takes the canvas size from the page's layout. A canvas of 360 by 640 CSS pixels at a ratio of 3
// gets a drawing buffer of 1080 by 1920; one collapsed to nothing still gets 1 by 1.
void WebApp::UpdateCanvasSize() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
  dpr_ = emscripten_get_device_pixel_ratio();
  if (dpr_ <= 0) dpr_ = 1;
  // The drawing buffer has the canvas's size in device pixels: sharp on phones.
  const int w = std::max(1, static_cast<int>(std::lround(cssW * dpr_)));
  const int h = std::max(1, static_cast<int>(std::lround(cssH * dpr_)));
  // Setting a canvas's size clears it even when the numbers are the same, so it is done on a
  // change alone.
  if (w != width_ || h != height_) {
    emscripten_set_canvas_element_size(kCanvas, w, h);
    width_ = w;
    height_ = h;
  }
  engine_.screen.width = width_;
  engine_.screen.height = height_;
}

void WebApp::Start() {
  engine_.onRender = [this] {
    if (renderer_ && drawThisFrame_) renderer_->Render(engine_, width_, height_);
  };
  // Set here so that the first Frame does not count the loading time as game time.
  last_ = emscripten_get_now();
  // A rate of 0 ties the loop to the browser's animation frames; the last 0 lets this call return
  // instead of unwinding the stack.
  emscripten_set_main_loop_arg(LoopThunk, this, 0, 0);
}

void WebApp::LoopThunk(void* self) { static_cast<WebApp*>(self)->Frame(); }

void WebApp::Frame() {
  if (hidden_) return;
  if (engine_.quitRequested()) {
    // The back key on the first screen: the game ends as an app would; the page says so.
    emscripten_cancel_main_loop();
    engine_.ApplicationQuit();
    EM_ASM({
      if (Module.onGameQuit) Module.onGameQuit();
    });
    return;
  }
  UpdateCanvasSize();
  const double now = emscripten_get_now();
  // The browser's clock is in milliseconds, the pacer takes seconds. With 0 frames due, nothing is
  // run or drawn this time.
  const int frames = pacer_.Due((now - last_) / 1000.0);
  last_ = now;
  // A quit during these frames stops the rest, and the next call of Frame handles it above.
  for (int i = 0; i < frames && !engine_.quitRequested(); ++i) {
    // With 3 frames due, the first two run undrawn and the third is drawn.
    drawThisFrame_ = i == frames - 1;
    // The script steps before the engine, so what it does is in place when that frame runs.
    if (runner_ && !runner_->error() && !runner_->finished()) runner_->Step(engine_);
    engine_.Frame(FramePacer::kFrameSeconds);
  }
}

void WebApp::SetHidden(bool hidden) {
  // Repeated calls with the same value do nothing, which keeps pauses and resumes in pairs.
  if (hidden == hidden_ || contextLost_) return;
  hidden_ = hidden;
  // Away from the screen as a phone app in the background: paused, saved, silent.
  engine_.ApplicationPause(hidden);
  if (audio_) audio_->Suspend(hidden);
  if (hidden) {
    emscripten_pause_main_loop();
  } else {
    last_ = emscripten_get_now();  // the time away is not game time
    pacer_.Reset();
    emscripten_resume_main_loop();
  }
}

// Replaces a script that is still running and drops its output. A text that does not parse leaves
// no runner, and its message goes to scriptOut_, where ScriptStatus finds it.
bool WebApp::RunScript(const std::string& text) {
  ScriptError error;
  std::optional<Script> script = ParseScript(text, "page", error);
  scriptOut_.str("");
  if (!script) {
    scriptOut_ << error.Message() << "\n";
    runner_.reset();
    return false;
  }
  runner_.emplace(std::move(*script), scriptOut_);
  return true;
}

std::string WebApp::ScriptStatus() const {
  if (!runner_) return "done\n" + scriptOut_.str();
  if (runner_->error()) return "error\n" + scriptOut_.str() + runner_->error()->Message() + "\n";
  return (runner_->finished() ? "done\n" : "running\n") + scriptOut_.str();
}

// Has a runner and an output of its own, so a script playing over the frames is not disturbed.
std::string WebApp::Query(const std::string& text) {
  ScriptError error;
  std::optional<Script> script = ParseScript(text, "query", error);
  if (!script) return error.Message();
  std::ostringstream out;
  ScriptRunner runner(std::move(*script), out);
  // Only commands that take no frames make sense here (print); others stop after a while.
  for (int i = 0; i < 64 && runner.Step(engine_) && !runner.error(); ++i) {
  }
  if (runner.error()) out << runner.error()->Message() << "\n";
  return out.str();
}

}  // namespace zd
