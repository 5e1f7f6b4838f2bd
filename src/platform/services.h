// Which outside services the game is using: the app (or a test) installs them, game code
// reaches them as Services::Get().ads() and so on. Main thread only.
//
// With nothing installed each reference is an inert service: ads are never ready,
// analytics dependencies read as missing (events dropped), notifications are dropped.
// Each engine owns its services and starts with inert ones; Get() is the running engine's
// (with no engine running, an engine-less set that tests may still install into).
#pragma once

#include <memory>

#include "platform/ad_service.h"
#include "platform/analytics_service.h"
#include "platform/notification_service.h"

namespace zd {

class Services {
 public:
  // Engines make their own; Get() is how everyone else reaches them.
  Services();
  static Services& Get();

  AdService& ads() const { return *ads_; }
  AnalyticsService& analytics() const { return *analytics_; }
  NotificationService& notifications() const { return *notifications_; }

  // nullptr puts the inert service back. Callbacks already posted by a replaced service
  // are dropped once it is gone.
  void SetAds(std::shared_ptr<AdService> service);
  void SetAnalytics(std::shared_ptr<AnalyticsService> service);
  void SetNotifications(std::shared_ptr<NotificationService> service);

  // Inert services everywhere.
  void Reset();

 private:
  std::shared_ptr<AdService> ads_;
  std::shared_ptr<AnalyticsService> analytics_;
  std::shared_ptr<NotificationService> notifications_;
};

}  // namespace zd
