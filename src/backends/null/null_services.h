// Headless outside services: no ads (every load fails with no fill), an analytics suite
// whose fetch always fails (events are kept in memory), and notifications kept in memory.
// Callbacks come through the main-thread queue like any service's.
#pragma once

#include <string>
#include <vector>

#include "platform/ad_service.h"
#include "platform/analytics_service.h"
#include "platform/notification_service.h"

namespace zd {

// An ad service for runs without a display. It keeps the SDK key and a count of load requests, so
// a caller can check that its ad code asked for what it should, including how often it retried
// after a failure.
class NullAdService : public AdService {
 public:
  void SetSdkKey(std::string_view key) override { sdkKey_ = std::string(key); }
  void Initialize() override;
  void LoadRewardedAd(std::string_view unitId) override;
  bool IsRewardedAdReady(std::string_view) const override { return false; }
  void ShowRewardedAd(std::string_view unitId) override;

  const std::string& sdkKey() const { return sdkKey_; }
  int loadRequests() const { return loadRequests_; }

 private:
  std::string sdkKey_;
  int loadRequests_ = 0;
};

// An analytics suite whose config values come from the defaults alone. Calls leave a trace in
// plain members, which the accessors at the end expose.
class NullAnalyticsService : public AnalyticsService {
 public:
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  void UseDefaultApp() override { usingDefaultApp_ = true; }
  void LogEvent(std::string_view name) override { events_.emplace_back(name); }
  // Logins go into the same list as named events, so events() shows both in the order they were
  // logged.
  void LogLogin() override { events_.emplace_back(kLoginEvent); }
  void SetConfigDefaults(ConfigDefaults defaults,
                         std::function<void(TaskOutcome)> done = {}) override;
  // Fails with reason Error; the fetch time stays unset.
  void FetchConfig(double cacheExpirySeconds, std::function<void(TaskOutcome)> done) override;
  void ActivateFetchedConfig(std::function<void(TaskOutcome, bool)> done = {}) override;
  ConfigInfo FetchInfo() const override { return info_; }
  ConfigValue GetConfigValue(std::string_view key) const override;

  const std::vector<std::string>& events() const { return events_; }
  int fetches() const { return fetches_; }
  bool usingDefaultApp() const { return usingDefaultApp_; }

 private:
  std::vector<std::string> events_;
  ConfigDefaults defaults_;
  // Changed by FetchConfig alone; until the first fetch it holds ConfigInfo's own defaults.
  ConfigInfo info_;
  int fetches_ = 0;
  bool usingDefaultApp_ = false;
};

// Follows the same channel and id rules as a real scheduler but has no clock: an entry stays
// listed until it is cancelled, even once its fire time has passed.
class NullNotificationService : public NotificationService {
 public:
  struct Scheduled {
    int id;
    std::string channelId;
    LocalNotification notification;
  };

  void RegisterChannel(const NotificationChannel& channel) override;
  int SendNotification(const LocalNotification& notification, std::string_view channelId) override;
  void CancelNotification(int id) override;
  // Channels and the id counter are left alone: after sending ids 1 and 2 and cancelling all, the
  // next one is 3, so an old id cannot cancel a newer notification.
  void CancelAllNotifications() override { scheduled_.clear(); }

  const std::vector<NotificationChannel>& channels() const { return channels_; }
  // A reference to the live list: sending or cancelling afterwards can invalidate iterators and
  // element references taken from it.
  const std::vector<Scheduled>& scheduled() const { return scheduled_; }

 private:
  std::vector<NotificationChannel> channels_;
  std::vector<Scheduled> scheduled_;
  int nextId_ = 1;
};

}  // namespace zd
