// The analytics suite of local builds, with no server:
// - events are appended to "analytics.jsonl" in the data folder, one JSON object a line:
//   {"name": ..., "parameters": {}, "time": "yyyy-MM-dd HH:mm:ss"} (the engine clock);
// - remote configuration is fetched from a JSON file of keys and plain values
//   ("remote_config.json" in the data folder unless another file is named), e.g.
//   {"config_test_int": 3, "config_test_bool": true}. The file is read on a frame after
//   the fetch was asked for and the fetch completes on the frame after that; a missing
//   or unreadable file is a failed fetch (faulted, reason error);
// - the push registration token is made once from the engine's random source, kept in
//   "push_token" in the data folder and reported at each start; no message ever arrives
//   by itself (DeliverMessage stands in for the server).
// The token is never written to the log.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics_service.h"

namespace zd {

class Engine;

using RemoteConfigValues = std::map<std::string, ConfigValue, std::less<>>;

// The values of a remote-configuration file's text; nullopt when it is not a JSON object.
// A value that is not plain (a list, an object, null) is skipped and logged by key.
std::optional<RemoteConfigValues> ParseRemoteConfig(std::string_view text);

struct LocalAnalyticsSettings {
  static constexpr const char* kEventsFileName = "analytics.jsonl";
  static constexpr const char* kRemoteConfigFileName = "remote_config.json";
  static constexpr const char* kPushTokenFileName = "push_token";

  std::filesystem::path dataFolder;
  // Empty: kRemoteConfigFileName in the data folder.
  std::filesystem::path remoteConfigFile;
  // What the dependency check reports (anything but Available: the suite is unusable).
  DependencyStatus dependencyStatus = DependencyStatus::Available;
};

class LocalAnalyticsService : public AnalyticsService {
 public:
  explicit LocalAnalyticsService(LocalAnalyticsSettings settings);
  ~LocalAnalyticsService() override;

  // Runs Tick once a frame for as long as this service lives.
  void AttachTo(Engine& engine);

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  // Reports the push token (made on the first start).
  void UseDefaultApp() override;
  void LogEvent(std::string_view name) override;
  void LogLogin() override { LogEvent(kLoginEvent); }
  void SetConfigDefaults(ConfigDefaults defaults,
                         std::function<void(TaskOutcome)> done = {}) override;
  // A fetch while one is in flight joins it. A positive expiry within which the last
  // successful fetch happened (engine clock) completes without reading the file.
  void FetchConfig(double cacheExpirySeconds, std::function<void(TaskOutcome)> done) override;
  void ActivateFetchedConfig(std::function<void(TaskOutcome, bool)> done = {}) override;
  ConfigInfo FetchInfo() const override { return info_; }
  ConfigValue GetConfigValue(std::string_view key) const override;

  // Reads the remote-configuration file of a fetch in flight.
  void Tick();
  // As if the server pushed a message.
  void DeliverMessage(PushMessage message) { ReportMessageReceived(std::move(message)); }

  const std::filesystem::path& eventsFile() const { return eventsFile_; }
  const std::filesystem::path& remoteConfigFile() const { return remoteConfigFile_; }
  std::filesystem::path pushTokenFile() const;
  bool fetchInFlight() const { return !pendingFetches_.empty(); }

  // Called after each write to the data folder (the browser build syncs its storage).
  std::function<void()> onWrite;

 private:
  using Values = RemoteConfigValues;

  // False (logged) when the file cannot be used.
  bool ReadRemoteFile(Values& out) const;
  std::string LoadOrMakeToken();
  void NoteWrite();

  LocalAnalyticsSettings settings_;
  std::filesystem::path eventsFile_;
  std::filesystem::path remoteConfigFile_;
  ConfigDefaults defaults_;
  Values fetched_;
  Values active_;
  bool fetchedPending_ = false;  // fetched values not yet activated
  bool everFetched_ = false;
  ConfigInfo info_;
  std::vector<std::function<void(TaskOutcome)>> pendingFetches_;
  uint64_t fetchFrame_ = 0;  // the read waits for a frame after the request
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zd
