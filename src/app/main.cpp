// Entry point: parses the command line, registers the game and runs it in a window, off
// screen for a screenshot, or headless.
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/runtime/app_options.h"
#include "app/runtime/autoplay.h"
#include "app/runtime/headless_loop.h"
#include "backends/local/local_services.h"
#include "content/content.h"
#include "content/fight_run.h"
#include "platform/engine.h"
#include "platform/log.h"

#ifdef ZANDROVE_HAVE_WINDOW
#include "backends/glfw/desktop_app.h"
#endif

namespace {

// Exit code of a screenshot run that could not render (no display or GL): the run went on
// headless, but there is no picture.
constexpr int kNoScreenshot = 3;

// Game time a --fight run may take before it gives up (the splash, the menu, the fight and
// the result panel).
constexpr int64_t kFightFrameLimit = 60 * 60 * 20;

// Plays one fight of the saved level through its result panel; exit code 1 when the level
// was not left within the limit.
int RunFight(zd::Engine& engine, zd::AppOptions o, std::optional<zd::Script> script) {
  content::FightRun fight;
  if (!o.frames) o.frames = kFightFrameLimit;
  zd::HeadlessHooks hooks;
  hooks.afterFrame = [&] { fight.AfterFrame(engine); };
  zd::HeadlessResult r = zd::RunHeadless(engine, o, std::move(script), std::cout, std::cerr, hooks);
  std::cout << fight.ResultLine() << "\n";
  if (!fight.finished()) {
    std::cerr << "zandrove: the fight was not "
              << (fight.decided() ? "taken through its result panel" : "decided") << " within "
              << *o.frames << " frames\n";
    return r.exitCode ? r.exitCode : 1;
  }
  return r.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The window's own option: state lines for a driver playing through the real window.
  [[maybe_unused]] bool stateLines = false;
  for (auto it = args.begin(); it != args.end();) {
    if (*it == "--state-lines") {
      stateLines = true;
      it = args.erase(it);
    } else {
      ++it;
    }
  }
  // The local services take their own options first; the rest is the app's.
  zd::LocalServiceOptions serviceOptions;
  zd::LocalOptionsResult local = zd::ParseLocalServiceOptions(args, serviceOptions);
  const std::string usage =
      zd::UsageText() + zd::LocalServicesUsage() +
      "  --state-lines         in a window: print a line \"state: {...}\" as the screen changes\n"
      "                        (what shows, where its controls are, in window coordinates)\n";
  if (!local.error.empty()) {
    std::cerr << "zandrove: " << local.error << "\n" << usage;
    return 2;
  }
  zd::OptionsResult parsed = zd::ParseOptions(local.rest);
  if (!parsed.error.empty()) {
    std::cerr << "zandrove: " << parsed.error << "\n" << usage;
    return 2;
  }
  zd::AppOptions& o = parsed.options;
  if (o.help) {
    std::cout << usage;
    return 0;
  }
  std::optional<zd::Script> script;
  if (!o.script.empty()) {
    zd::ScriptError error;
    script = zd::LoadScript(o.script, error);
    if (!script) {
      std::cerr << error.Message() << "\n";
      return 1;
    }
  }
  if (o.dataDir.empty()) o.dataDir = zd::DefaultDataDir();
  std::error_code ec;
  std::filesystem::create_directories(o.dataDir, ec);

  zd::Engine engine;
  engine.random.Seed(o.seed);
  if (!o.clock.empty()) {
    engine.clock.Set(*zd::ParseIso(o.clock), 0);
  } else {
    engine.clock.SetFromSystem();
  }
  // After the engine: a new engine puts inert services back.
  zd::LocalServices services = zd::InstallLocalServices(engine, o.dataDir, serviceOptions);
  const bool wantsScreenshot = !o.screenshot.empty();
  const bool wantsWindow = !o.headless && !wantsScreenshot;
  std::string noWindow = "this build has no window backend";
#ifdef ZANDROVE_HAVE_WINDOW
  // Opened before the scene loads, so the scene lays itself out for the real screen.
  std::unique_ptr<zd::DesktopApp> desktop;
  if (wantsWindow || wantsScreenshot) {
    desktop = std::make_unique<zd::DesktopApp>(engine);
    desktop->SetStateLines(stateLines);
    const bool open = wantsScreenshot ? desktop->OpenOffscreen(o) : desktop->OpenWindow(o);
    if (!open) {
      noWindow = desktop->failure();
      desktop.reset();
    }
  }
  const bool rendering = desktop != nullptr;
#else
  const bool rendering = false;
#endif
  // An open window or target has set the screen already; headless takes --size as given.
  if (o.sizeSet && !rendering) {
    engine.screen.width = o.width;
    engine.screen.height = o.height;
  }
  content::RegisterContent(engine, {o.dataDir, o.tuning, services.adSettings.sdkKey,
                                    services.adSettings.rewardedUnitId});
  const std::string firstScene = o.scene.empty() ? content::StartScene() : o.scene;
  if (!engine.LoadSceneNow(firstScene)) {
    std::cerr << "zandrove: no scene named \"" << firstScene << "\"\n";
    return o.scene.empty() ? 1 : 2;
  }

#ifdef ZANDROVE_HAVE_WINDOW
  if (desktop) {
    return wantsScreenshot ? desktop->RunScreenshot(o, std::move(script), std::cout, std::cerr)
                           : desktop->RunWindow(o, std::move(script), std::cout, std::cerr);
  }
#endif
  if (wantsScreenshot) {
    zd::Log::Info(noWindow + ": running headless, no screenshot");
  } else if (wantsWindow) {
    zd::Log::Info(noWindow + ": running headless");
  }
  if (o.autoplay > 0) return zd::RunAutoplay(engine, o, std::cout, std::cerr).exitCode;
  if (o.fight) return RunFight(engine, o, std::move(script));
  zd::HeadlessResult r = zd::RunHeadless(engine, o, std::move(script), std::cout, std::cerr);
  if (wantsScreenshot && r.exitCode == 0) return kNoScreenshot;
  return r.exitCode;
}
