/*
 * Answers service calls with fixed outcomes and remembers enough for callers to inspect. Ad and
 * analytics results go out through the base classes' Report and Complete helpers, while
 * notification calls just edit two lists. Nothing here contacts a network, touches a file or
 * delivers a notification.
 */
#include "backends/null/null_services.h"

#include <algorithm>

#include "platform/log.h"

namespace zd {

// [SECTION] ads

void NullAdService::Initialize() { ReportInitialized({}); }

void NullAdService::LoadRewardedAd(std::string_view unitId) {
  ++loadRequests_;
  AdInfo info;
  info.adUnitId = std::string(unitId);
  ReportRewardedLoadFailed(std::string(unitId), {AdErrorCode::NoFill, "no ads when headless"},
                           info);
}

// Fails whether or not a load was requested before, matching IsRewardedAdReady, which returns
// false for every unit.
void NullAdService::ShowRewardedAd(std::string_view unitId) {
  AdInfo info;
  info.adUnitId = std::string(unitId);
  ReportRewardedDisplayFailed(std::string(unitId),
                              {AdErrorCode::FullscreenAdNotReady, "no ads when headless"}, info);
}

// [SECTION] analytics and remote configuration

void NullAnalyticsService::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  Complete(std::move(done), DependencyStatus::Available);
}

void NullAnalyticsService::SetConfigDefaults(ConfigDefaults defaults,
                                             std::function<void(TaskOutcome)> done) {
  defaults_ = std::move(defaults);
  // Overwrites whatever source the caller set, so values read back through GetConfigValue are
  // marked as defaults.
  for (auto& d : defaults_) d.second.source = ConfigValueSource::Default;
  Complete(std::move(done), TaskOutcome::Completed);
}

// The cache expiry is ignored: each call counts and fails, and FetchInfo shows the failure at
// once, whatever the callback's timing.
void NullAnalyticsService::FetchConfig(double, std::function<void(TaskOutcome)> done) {
  ++fetches_;
  info_.lastFetchStatus = LastFetchStatus::Failure;
  info_.lastFetchFailureReason = FetchFailureReason::Error;
  Complete(std::move(done), TaskOutcome::Faulted);
}

void NullAnalyticsService::ActivateFetchedConfig(std::function<void(TaskOutcome, bool)> done) {
  // The task itself succeeds, but the flag is false because no fetch ever brings values to
  // activate.
  Complete(std::move(done), TaskOutcome::Completed, false);
}

// Looks through the defaults in order and returns the first match; an unknown key gives a
// default-constructed value, not an error.
ConfigValue NullAnalyticsService::GetConfigValue(std::string_view key) const {
  for (const auto& d : defaults_)
    if (d.first == key) return d.second;
  return {};
}

// [SECTION] notifications

void NullNotificationService::RegisterChannel(const NotificationChannel& channel) {
  // Registering an id again replaces the channel in place, so ids stay unique and the order of
  // first registration is kept.
  for (NotificationChannel& c : channels_)
    if (c.id == channel.id) {
      c = channel;
      return;
    }
  channels_.push_back(channel);
}

int NullNotificationService::SendNotification(const LocalNotification& notification,
                                              std::string_view channelId) {
  bool known = std::any_of(channels_.begin(), channels_.end(),
                           [&](const NotificationChannel& c) { return c.id == channelId; });
  if (!known) {
    Log::Error("no notification channel \"" + std::string(channelId) + "\"");
    return 0;
  }
  // Ids start at 1, leaving 0 for the unknown-channel failure above. The notification is stored
  // exactly as given, with no rounding of its fire time or repeat.
  const int id = nextId_++;
  scheduled_.push_back({id, std::string(channelId), notification});
  return id;
}

void NullNotificationService::CancelNotification(int id) {
  scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(),
                                  [id](const Scheduled& s) { return s.id == id; }),
                   scheduled_.end());
}

}  // namespace zd
