// Entry point: parses the command line, registers the game and runs it.
#include <filesystem>
#include <iostream>

#include "backends/null/app_options.h"
#include "backends/null/headless_loop.h"
#include "content/content.h"
#include "platform/engine.h"
#include "platform/log.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  zd::OptionsResult parsed = zd::ParseOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "zandrove: " << parsed.error << "\n" << zd::UsageText();
    return 2;
  }
  zd::AppOptions& o = parsed.options;
  if (o.help) {
    std::cout << zd::UsageText();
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
  content::RegisterContent(engine, {o.dataDir, o.tuning});
  if (!engine.LoadSceneNow(content::StartScene())) return 1;
  if (!o.headless) zd::Log::Info("no window backend in this build yet: running headless");
  zd::HeadlessResult r = zd::RunHeadless(engine, o, std::move(script), std::cout, std::cerr);
  return r.exitCode;
}
