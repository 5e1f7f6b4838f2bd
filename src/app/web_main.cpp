// Entry point of the browser build. The page calls main as soon as the saved data folder
// is loaded from IndexedDB, behind its "Tap to start" (the tap lets the sound play); main
// sets the game up and hands the frames to the browser's loop.
#include <emscripten/emscripten.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/runtime/app_options.h"
#include "app/runtime/scene_dump.h"
#include "app/runtime/script.h"
#include "backends/local/local_services.h"
#include "backends/web/web_app.h"
#include "backends/web/web_clipboard.h"
#include "content/content.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {

// The game lives as long as the page: main returns while the browser runs its frames.
struct WebGame {
  zd::Engine engine;
  zd::LocalServices services;
  std::shared_ptr<zd::WebClipboard> clipboard;
  std::unique_ptr<zd::WebApp> app;
};
WebGame* game = nullptr;

}  // namespace

extern "C" {

// The page's visibility: hidden pauses (and saves), shown resumes.
EMSCRIPTEN_KEEPALIVE void zd_set_hidden(int hidden) {
  if (zd::WebApp* app = zd::WebApp::Current()) app->SetHidden(hidden != 0);
}

// Test hook: runs script lines such as "print OBJECT" and returns what they print.
EMSCRIPTEN_KEEPALIVE const char* zd_query(const char* text) {
  static std::string result;
  zd::WebApp* app = zd::WebApp::Current();
  result = app ? app->Query(text ? text : "") : std::string("the game has not started\n");
  return result.c_str();
}

// Test hook: the whole scene tree as JSON (what --dump writes).
EMSCRIPTEN_KEEPALIVE const char* zd_dump() {
  static std::string result;
  result = game ? zd::DumpScene(game->engine).dump() : std::string("null");
  return result.c_str();
}

// Test hook: plays a script over the next frames; zd_script_status tells how it went.
EMSCRIPTEN_KEEPALIVE int zd_run_script(const char* text) {
  zd::WebApp* app = zd::WebApp::Current();
  return app && app->RunScript(text ? text : "") ? 1 : 0;
}

// The page's answer to a question for text (a progress code): `given` 0 when cancelled.
EMSCRIPTEN_KEEPALIVE void zd_text_answer(const char* text, int given) {
  zd::WebClipboard* clipboard = zd::WebClipboard::Current();
  if (!clipboard) return;
  if (given && text) {
    clipboard->Answer(std::string(text));
  } else {
    clipboard->Answer(std::nullopt);
  }
}

// Test hook: the screen point of an object or widget ("x y", engine pixels from the
// bottom left), or "" when it is not on the screen.
EMSCRIPTEN_KEEPALIVE const char* zd_screen_point(const char* path) {
  static std::string result;
  result.clear();
  zd::GameObject* g = game && path ? game->engine.scene.Find(path) : nullptr;
  std::optional<zd::Vec2> p = g ? zd::ScriptRunner::ScreenPointOf(*g, false) : std::nullopt;
  if (p) result = std::to_string(p->x) + " " + std::to_string(p->y);
  return result.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* zd_script_status() {
  static std::string result;
  zd::WebApp* app = zd::WebApp::Current();
  result = app ? app->ScriptStatus() : std::string("error\nthe game has not started\n");
  return result.c_str();
}
}

int main(int argc, char** argv) {
  if (game) return 0;  // started once a page
  std::vector<std::string> args(argv + 1, argv + argc);
  zd::LocalServiceOptions serviceOptions;
  zd::LocalOptionsResult local = zd::ParseLocalServiceOptions(args, serviceOptions);
  zd::OptionsResult parsed = zd::ParseOptions(local.rest);
  if (!local.error.empty() || !parsed.error.empty()) {
    zd::Log::Error("zandrove: " + local.error + parsed.error);
    return 2;
  }
  zd::AppOptions& o = parsed.options;
  if (o.dataDir.empty()) o.dataDir = zd::DefaultDataDir();
  std::error_code ec;
  std::filesystem::create_directories(o.dataDir, ec);

  game = new WebGame();
  zd::Engine& engine = game->engine;
  engine.random.Seed(o.seed);
  if (!o.clock.empty()) {
    engine.clock.Set(*zd::ParseIso(o.clock), 0);
  } else {
    engine.clock.SetFromSystem();
  }
  game->services = zd::InstallLocalServices(engine, o.dataDir, serviceOptions);
  game->clipboard = std::make_shared<zd::WebClipboard>();
  zd::Clipboard::Install(game->clipboard);
  // Opened before the scene loads, so the scene lays itself out for the real screen.
  game->app = std::make_unique<zd::WebApp>(engine);
  if (!game->app->Open()) {
    EM_ASM({
      if (Module.onGameFailed)
        Module.onGameFailed("This browser cannot show the game (no WebGL 2).");
    });
    return 1;
  }
  content::RegisterContent(engine, {o.dataDir, o.tuning});
  if (!engine.LoadSceneNow(o.scene.empty() ? content::StartScene() : o.scene)) {
    zd::Log::Error("zandrove: no scene named \"" + o.scene + "\"");
    return 2;
  }
  game->app->Start();
  return 0;
}
