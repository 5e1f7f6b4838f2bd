// The game in the browser: a WebGL 2 context on the page's canvas drawn by the same
// renderer as the desktop window, the browser's touch and mouse events as input, OpenAL
// (Web Audio) for sound, game frames of 1/60 s played from the browser's animation frames
// (drawn once per browser frame). The page hides the game (tab in the background) through
// SetHidden: paused, saved, silent.
#pragma once

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/runtime/script.h"
#include "platform/frame_pacer.h"

namespace zd {

class Engine;
class GlRenderer;
class OpenAlBackend;

class WebApp {
 public:
  explicit WebApp(Engine& engine);
  ~WebApp();
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  // The WebGL 2 context on "#canvas" and the sound; false (logged) without WebGL 2.
  bool Open();
  // Starts the browser's frame loop; returns at once (the loop runs after main returns).
  void Start();
  void SetHidden(bool hidden);
  // Runs a one-line test script (print OBJECT ...) against the running game; its output.
  std::string Query(const std::string& text);
  // Plays a test script over the coming frames, as --script does on the desktop.
  bool RunScript(const std::string& text);
  // "running", "done" or "error" on the first line, then what the script printed.
  std::string ScriptStatus() const;

  static WebApp* Current();

 private:
  static void LoopThunk(void* self);
  void Frame();
  void UpdateCanvasSize();
  void FeedTouch(int type, const void* event);

  Engine& engine_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<OpenAlBackend> audio_;
  int context_ = 0;
  int width_ = 0, height_ = 0;
  double last_ = 0;
  FramePacer pacer_;
  bool drawThisFrame_ = true;
  bool hidden_ = false;
  bool contextLost_ = false;
  int fingerIds_[16];
  double dpr_ = 1;
  std::optional<ScriptRunner> runner_;
  std::ostringstream scriptOut_;
};

}  // namespace zd
