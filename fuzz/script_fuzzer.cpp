// Feeds arbitrary text to the parser of scripted touches (--script FILE). Beyond "no
// crash, no hang": a refusal names a line of the text, and an accepted script holds only
// commands the runner can play: finite numbers, times and frame counts in range, lines
// in order.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/runtime/script.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int lines = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' || i + 1 == text.size()) ++lines;

  zd::ScriptError error;
  std::optional<zd::Script> script = zd::ParseScript(text, "fuzz.txt", error);
  if (!script) {
    if (error.line < 1 || error.line > lines || error.reason.empty())
      fuzz::ScratchFolder::Fail("a refusal that names no line of the text");
    return 0;
  }
  int last = 0;
  for (const zd::ScriptCommand& c : script->commands) {
    if (c.line < last || c.line > lines) fuzz::ScratchFolder::Fail("a command out of line order");
    last = c.line;
    for (float v : c.numbers)
      if (!std::isfinite(v)) fuzz::ScratchFolder::Fail("a number that is not finite");
    using Op = zd::ScriptCommand::Op;
    if ((c.op == Op::Wait || c.op == Op::Drag || c.op == Op::DragObject) &&
        !(c.numbers.back() >= 0 && c.numbers.back() <= 1000000))
      fuzz::ScratchFolder::Fail("seconds out of range");
    if (c.op == Op::Frames && !(c.numbers[0] >= 0 && c.numbers[0] == std::floor(c.numbers[0])))
      fuzz::ScratchFolder::Fail("frames not a whole number");
  }
  return 0;
}
