// Schedules the one reminder notification, four hours after the moment its object first
// becomes active, on the game's one channel. Nothing is cancelled or replaced: each new
// manager object schedules one more.
#pragma once

#include "platform/clock.h"
#include "platform/component.h"
#include "platform/notification_service.h"

namespace game {

class NotificationManager : public zd::Behaviour {
 public:
  static constexpr const char* kChannelId = "channel_id";
  static constexpr double kDelayHours = 4;

  // Set once this object has scheduled its notification.
  bool _checknotification = false;

  void Start() override;

  static zd::NotificationChannel Channel();
  // The reminder for a start at local time `now`.
  static zd::LocalNotification Reminder(zd::DateTime now);
};

}  // namespace game
