/*
 * Drives the engine at a fixed 1/60 s step until a frame limit, the script or the game itself ends
 * the run, then takes the quit path and reports. In each frame the script feeds its touches before
 * the engine runs, so that same frame sees them. The dump is written after ApplicationQuit, so it
 * shows the scene as the quit path left it.
 */
#include "app/runtime/headless_loop.h"

#include <fstream>
#include <ostream>

#include "app/runtime/scene_dump.h"
#include "app/runtime/ui_script_resolver.h"
#include "platform/engine.h"

namespace zd {

HeadlessResult RunHeadless(Engine& engine, const AppOptions& options, std::optional<Script> script,
                           std::ostream& out, std::ostream& err, const HeadlessHooks& hooks) {
  HeadlessResult result;
  // Scripts click widgets by their rects; register that once per process.
  static const bool uiResolver = (RegisterUiScriptResolver(), true);
  (void)uiResolver;
  std::optional<ScriptRunner> runner;
  if (script) runner.emplace(std::move(*script), out);
  const double dt = 1.0 / 60.0;
  // Without frames or a script a headless run shows one second of the game.
  const int64_t limit = options.frames ? *options.frames : (runner ? -1 : 60);
  while (!engine.quitRequested()) {
    if (limit >= 0 && result.frames >= limit) break;
    if (runner) {
      // A failed script breaks out before its frame runs. One that merely ends under a frame limit
      // lets the game run on to that limit.
      bool more = runner->Step(engine);
      if (runner->error()) break;
      if (!more && runner->finished() && limit < 0) break;
    }
    if (hooks.beforeFrame) hooks.beforeFrame();
    engine.Frame(dt);
    if (hooks.afterFrame) hooks.afterFrame();
    ++result.frames;
  }
  if (hooks.afterLastFrame) hooks.afterLastFrame();
  engine.ApplicationQuit();
  if (runner && runner->error()) {
    err << runner->error()->Message() << "\n";
    result.exitCode = 1;
  }
  if (!options.dump.empty()) {
    std::ofstream f(options.dump, std::ios::binary | std::ios::trunc);
    if (!f) {
      err << "cannot write the dump to " << options.dump << "\n";
      result.exitCode = result.exitCode ? result.exitCode : 1;
    } else {
      f << DumpScene(engine).dump(1) << "\n";
    }
  }
  return result;
}

}  // namespace zd
