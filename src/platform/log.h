// Plain log lines: ordinary and error. Tests may capture them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zd {

class Log {
 public:
  enum class Kind { Info, Error };
  using Sink = std::function<void(Kind, std::string_view)>;

  static void Info(std::string_view line);
  static void Error(std::string_view line);
  // Replaces the sink (default: stderr). Returns the previous one.
  static Sink SetSink(Sink sink);
};

// Collects log lines while alive; restores the previous sink afterwards.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::string infos, errors;
  bool Contains(std::string_view text) const;

 private:
  Log::Sink previous_;
};

}  // namespace zd
