/*
 * Brings the analytics suite up as a chain of callbacks. Start requests the dependency check,
 * OnDependencies selects the default app, InitializeServices hands over the config defaults and
 * starts a fetch, and OnFetchDone evaluates the result. The steps after Start are static and share
 * no member state. What they leave behind is ConstanceGame::IS_COMPLETE_ANALYTICS, which
 * LogGameEvent tests before it sends anything.
 */
#include "services/analytics_control.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services.h"
#include "services/constance_game.h"

namespace game {

namespace {
zd::AnalyticsService& Suite() { return zd::Services::Get().analytics(); }
}  // namespace

void AnalyticsControl::Start() {
  zd::AnalyticsService& suite = Suite();
  suite.CheckAndFixDependencies(&AnalyticsControl::OnDependencies);
  // Goes straight to the suite: on a first start the readiness flag is still false here, and
  // LogGameEvent would drop the event.
  suite.LogLogin();
  // The listeners only log, so they may outlive this object.
  suite.SetTokenReceivedListener(
      [](const std::string&) { zd::Log::Info("Received Registration Token"); });
  suite.SetMessageReceivedListener([](const zd::PushMessage& message) {
    zd::Log::Info("Received a new message from: " + message.from);
  });
}

void AnalyticsControl::Update() {
  zd::Engine& engine = zd::Engine::Get();
  // Saving on quit is the session's: the quit path runs it.
  if (engine.input.GetKeyDown(zd::Key::Escape)) engine.RequestQuit();
}

void AnalyticsControl::OnDependencies(zd::DependencyStatus status) {
  // Any other status ends the chain here: no defaults are set and no fetch starts, so this path
  // leaves the readiness flag as it was.
  if (status != zd::DependencyStatus::Available) {
    zd::Log::Error(std::string("Could not resolve all analytics suite dependencies: ") +
                   zd::DependencyStatusName(status));
    return;
  }
  Suite().UseDefaultApp();
  InitializeServices();
}

zd::ConfigDefaults AnalyticsControl::RemoteConfigDefaults() {
  return {
      {"config_test_string", zd::ConfigValue::Of("default local string")},
      {"config_test_int", zd::ConfigValue::Of(1)},
      {"config_test_float", zd::ConfigValue::Of(1.0)},
      {"config_test_bool", zd::ConfigValue::Of(false)},
  };
}

void AnalyticsControl::InitializeServices() {
  zd::AnalyticsService& suite = Suite();
  // The defaults go in before the fetch starts, so they are in place whatever its outcome.
  suite.SetConfigDefaults(RemoteConfigDefaults());
  zd::Log::Info("RemoteConfig configured and ready!");
  zd::Log::Info("Fetching data...");
  suite.FetchConfig(0, &AnalyticsControl::OnFetchDone);
}

void AnalyticsControl::OnFetchDone(zd::TaskOutcome outcome) {
  switch (outcome) {
    case zd::TaskOutcome::Canceled:
      zd::Log::Info("Fetch canceled.");
      break;
    case zd::TaskOutcome::Faulted:
      zd::Log::Info("Fetch encountered an error.");
      break;
    case zd::TaskOutcome::Completed:
      zd::Log::Info("Fetch completed successfully!");
      // The other two outcomes leave the flag alone rather than clearing it, so a true from an
      // earlier fetch survives a later failure.
      ConstanceGame::IS_COMPLETE_ANALYTICS = true;
      break;
  }
  // Runs for every outcome, the cancelled one included, and goes by the service's own record of
  // the last fetch instead of `outcome`.
  zd::AnalyticsService& suite = Suite();
  const zd::ConfigInfo info = suite.FetchInfo();
  switch (info.lastFetchStatus) {
    case zd::LastFetchStatus::Success:
      suite.ActivateFetchedConfig();
      zd::Log::Info("Remote data loaded and ready (last fetch time " +
                    zd::FormatIso(info.fetchTime) + ").");
      break;
    case zd::LastFetchStatus::Failure:
      switch (info.lastFetchFailureReason) {
        case zd::FetchFailureReason::Throttled:
          zd::Log::Info("Fetch throttled until " + zd::FormatIso(info.throttledEndTime));
          break;
        case zd::FetchFailureReason::Error:
          zd::Log::Info("Fetch failed for unknown reason");
          break;
        case zd::FetchFailureReason::Invalid:
          break;
      }
      break;
    case zd::LastFetchStatus::Pending:
      zd::Log::Info("Latest Fetch call still pending.");
      break;
  }
}

bool AnalyticsControl::LogGameEvent(std::string_view prefix, int32_t level) {
  // Dropped, not queued, until the first fetch completed.
  if (!ConstanceGame::IS_COMPLETE_ANALYTICS) return false;
  // Prefix "level_start_" with level 7 is sent as "level_start_7".
  Suite().LogEvent(std::string(prefix) + std::to_string(level));
  return true;
}

}  // namespace game
