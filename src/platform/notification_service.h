// The device's local notifications: channels and notifications scheduled at a local time.
// Nothing in the game reacts to a notification being shown, so there are no callbacks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace zd {

enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };
enum class LockScreenVisibility { Secret = -1, Private = 0, Public = 1 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  bool canBypassDnd = false;
  LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;
};

struct LocalNotification {
  std::string title;
  std::string text;
  std::string smallIcon;  // names of icon resources of the application
  std::string largeIcon;
  DateTime fireTime;                 // device local time
  double repeatIntervalSeconds = 0;  // 0: once
  int style = 0;
  int number = 0;
  bool shouldAutoCancel = false;
  std::string group;
  uint32_t color = 0;  // 0xRRGGBBAA; 0: the service's own
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;

  // Registering a channel again with the same id updates it.
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // The notification's id (> 0), or 0 (logged) when the channel is not registered.
  virtual int SendNotification(const LocalNotification& notification,
                               std::string_view channelId) = 0;
  // Unknown ids are ignored.
  virtual void CancelNotification(int id) = 0;
  virtual void CancelAllNotifications() = 0;
};

}  // namespace zd
