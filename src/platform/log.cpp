/*
 * Passes each line to one replaceable sink shared by the whole process, stderr by default.
 * LogCapture swaps in its own sink and puts the earlier one back when destroyed, so nested
 * captures must end in reverse order.
 */
#include "platform/log.h"

#include <cstdio>

namespace zd {

namespace {
void DefaultSink(Log::Kind kind, std::string_view line) {
  std::fprintf(stderr, "%s%.*s\n", kind == Log::Kind::Error ? "error: " : "",
               static_cast<int>(line.size()), line.data());
}
Log::Sink& CurrentSink() {
  // Made on first use, so logging also works during static initialisation.
  static Log::Sink sink = DefaultSink;
  return sink;
}
}  // namespace

void Log::Info(std::string_view line) { CurrentSink()(Kind::Info, line); }
void Log::Error(std::string_view line) { CurrentSink()(Kind::Error, line); }
Log::Sink Log::SetSink(Sink sink) {
  Sink old = std::move(CurrentSink());
  // An empty sink selects the default, so there is always something to call.
  CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
  return old;
}

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](Log::Kind kind, std::string_view line) {
    std::string& out = kind == Log::Kind::Error ? errors : infos;
    out.append(line);
    out.push_back('\n');
  });
}
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }
bool LogCapture::Contains(std::string_view text) const {
  return infos.find(text) != std::string::npos || errors.find(text) != std::string::npos;
}

}  // namespace zd
