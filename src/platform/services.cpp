#include "platform/services.h"

#include "platform/engine.h"

namespace zd {

namespace {

// The inert services used while none is installed. Their continuations still come (on
// the main thread), so game code waiting on one does not hang.

class NoAdService final : public AdService {
 public:
  void SetSdkKey(std::string_view) override {}
  void Initialize() override {}
  void LoadRewardedAd(std::string_view unitId) override {
    // Loading reports failure through the same route as a real service, so listeners can react
    // instead of waiting for an ad.
    ReportRewardedLoadFailed(std::string(unitId), {AdErrorCode::NotInitialized, "no ad service"});
  }
  bool IsRewardedAdReady(std::string_view) const override { return false; }
  void ShowRewardedAd(std::string_view unitId) override {
    ReportRewardedDisplayFailed(std::string(unitId),
                                {AdErrorCode::FullscreenAdNotReady, "no ad service"});
  }
};

class NoAnalyticsService final : public AnalyticsService {
 public:
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
    Complete(std::move(done), DependencyStatus::UnavailableMissing);
  }
  void UseDefaultApp() override {}
  void LogEvent(std::string_view) override {}
  void LogLogin() override {}
  void SetConfigDefaults(ConfigDefaults, std::function<void(TaskOutcome)> done) override {
    Complete(std::move(done), TaskOutcome::Faulted);
  }
  void FetchConfig(double, std::function<void(TaskOutcome)> done) override {
    Complete(std::move(done), TaskOutcome::Faulted);
  }
  void ActivateFetchedConfig(std::function<void(TaskOutcome, bool)> done) override {
    Complete(std::move(done), TaskOutcome::Faulted, false);
  }
  ConfigInfo FetchInfo() const override {
    ConfigInfo info;
    // Reads as a failed fetch, in line with the Faulted outcome that FetchConfig gives.
    info.lastFetchStatus = LastFetchStatus::Failure;
    info.lastFetchFailureReason = FetchFailureReason::Error;
    return info;
  }
  ConfigValue GetConfigValue(std::string_view) const override { return {}; }
};

class NoNotificationService final : public NotificationService {
 public:
  void RegisterChannel(const NotificationChannel&) override {}
  int SendNotification(const LocalNotification&, std::string_view) override { return 0; }
  void CancelNotification(int) override {}
  void CancelAllNotifications() override {}
};

}  // namespace

// The answer changes as an engine comes or goes, so a kept reference may name the wrong set.
// Services installed in the engine-less set do not carry over to an engine.
Services& Services::Get() {
  if (Engine::Exists()) return Engine::Get().services();
  static Services* engineLess = new Services;  // never freed: services may outlive statics
  return *engineLess;
}

Services::Services() { Reset(); }

// Replacing a service gives up this reference to the old one; it lives on only while someone else
// shares it.
void Services::SetAds(std::shared_ptr<AdService> service) {
  ads_ = service ? std::move(service) : std::make_shared<NoAdService>();
}

void Services::SetAnalytics(std::shared_ptr<AnalyticsService> service) {
  analytics_ = service ? std::move(service) : std::make_shared<NoAnalyticsService>();
}

void Services::SetNotifications(std::shared_ptr<NotificationService> service) {
  notifications_ = service ? std::move(service) : std::make_shared<NoNotificationService>();
}

void Services::Reset() {
  SetAds(nullptr);
  SetAnalytics(nullptr);
  SetNotifications(nullptr);
}

}  // namespace zd
