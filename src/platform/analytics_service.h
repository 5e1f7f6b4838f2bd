// The online suite of analytics (named events), remote configuration (key/value settings
// fetched from a server) and push messages (device token, incoming messages). Operations
// are called on the main thread; every continuation and listener runs on the main thread
// at the start of a later frame (see service_callbacks.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"

namespace zd {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};
// "Available", "UnavailableMissing", ...
const char* DependencyStatusName(DependencyStatus status);

// How an asynchronous operation ended.
enum class TaskOutcome { Completed, Canceled, Faulted };

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  DateTime throttledEndTime;
  DateTime fetchTime;
};

enum class ConfigValueSource { Static, Default, Remote };

// A remote-configuration value; kept as text, read as the type the caller wants.
struct ConfigValue {
  std::string text;
  ConfigValueSource source = ConfigValueSource::Static;

  static ConfigValue Of(std::string value);
  static ConfigValue Of(const char* value) { return Of(std::string(value)); }
  static ConfigValue Of(int64_t value);
  static ConfigValue Of(int value) { return Of(static_cast<int64_t>(value)); }
  static ConfigValue Of(double value);
  static ConfigValue Of(bool value);

  const std::string& StringValue() const { return text; }
  // 0 / 0.0 / false when the text is not of that type.
  int64_t LongValue() const;
  double DoubleValue() const;
  // "true", "1", "yes", "on" (any case) are true.
  bool BooleanValue() const;
};

using ConfigDefaults = std::vector<std::pair<std::string, ConfigValue>>;

struct PushMessage {
  std::string from;
  std::string messageId;
  std::string title;
  std::string body;
  std::vector<std::pair<std::string, std::string>> data;
};

class AnalyticsService {
 public:
  // The suite's predefined login event, as LogLogin sends it.
  static constexpr const char* kLoginEvent = "login";

  AnalyticsService();
  virtual ~AnalyticsService();
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  // Asynchronous; Available means the services below can be used.
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  // Takes the default application instance; once the dependencies are available.
  virtual void UseDefaultApp() = 0;

  // Fire and forget.
  virtual void LogEvent(std::string_view name) = 0;
  virtual void LogLogin() = 0;

  // Remote configuration. `done` may be empty (not awaited).
  virtual void SetConfigDefaults(ConfigDefaults defaults,
                                 std::function<void(TaskOutcome)> done = {}) = 0;
  // cacheExpirySeconds 0: always ask the server.
  virtual void FetchConfig(double cacheExpirySeconds, std::function<void(TaskOutcome)> done) = 0;
  // `activated` is false when there was nothing new to activate.
  virtual void ActivateFetchedConfig(
      std::function<void(TaskOutcome, bool activated)> done = {}) = 0;
  virtual ConfigInfo FetchInfo() const = 0;
  // Active remote value, else the default, else an empty Static value.
  virtual ConfigValue GetConfigValue(std::string_view key) const = 0;

  // Push messages. Main thread; a listener of a component must not outlive it.
  void SetTokenReceivedListener(std::function<void(const std::string& token)> listener);
  void SetMessageReceivedListener(std::function<void(const PushMessage&)> listener);

 protected:
  // For implementations, from any thread.
  void ReportTokenReceived(std::string token);
  void ReportMessageReceived(PushMessage message);
  // Runs a continuation given to an operation on the main thread.
  static void Complete(std::function<void(DependencyStatus)> done, DependencyStatus status);
  static void Complete(std::function<void(TaskOutcome)> done, TaskOutcome outcome);
  static void Complete(std::function<void(TaskOutcome, bool)> done, TaskOutcome outcome,
                       bool activated);

 private:
  struct Listeners {
    std::function<void(const std::string&)> onToken;
    std::function<void(const PushMessage&)> onMessage;
  };
  std::shared_ptr<Listeners> listeners_;
};

}  // namespace zd
