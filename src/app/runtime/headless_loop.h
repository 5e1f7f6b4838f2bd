// The frame loop without a window: fixed 1/60 s frames, optional scripted touches, the
// application's quit path at the end and an optional dump of the scene tree.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>

#include "app/runtime/app_options.h"
#include "app/runtime/script.h"

namespace zd {

class Engine;

struct HeadlessResult {
  int exitCode = 0;
  int64_t frames = 0;
};

// Calls a window backend can hang on the loop (the screenshot run renders each frame and
// reads the last one back).
struct HeadlessHooks {
  std::function<void()> beforeFrame;
  std::function<void()> afterFrame;
  // Once, after the last frame and before the quit path.
  std::function<void()> afterLastFrame;
};

// The run ends when --frames are used up, or when the script ends (without --frames), or
// when the game asks to quit; it always leaves through Engine::ApplicationQuit().
HeadlessResult RunHeadless(Engine& engine, const AppOptions& options, std::optional<Script> script,
                           std::ostream& out, std::ostream& err, const HeadlessHooks& hooks = {});

}  // namespace zd
