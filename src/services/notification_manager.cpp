/*
 * Registers the game's channel and schedules one delayed reminder on it when the object starts,
 * both built by static functions that touch no object state.
 */
#include "services/notification_manager.h"

#include "platform/engine.h"
#include "platform/services.h"

namespace game {

void NotificationManager::Start() {
  // The flag belongs to the object, so it stops only a second Start of the same manager.
  if (_checknotification) return;
  zd::NotificationService& service = zd::Services::Get().notifications();
  // The channel comes first because the notification is sent to it by kChannelId.
  service.RegisterChannel(Channel());
  // The returned identifier is not needed: the reminder is never cancelled.
  service.SendNotification(Reminder(zd::Engine::Get().clock.Now()), kChannelId);
  _checknotification = true;
}

zd::NotificationChannel NotificationManager::Channel() {
  zd::NotificationChannel c;
  c.id = kChannelId;
  c.name = "Default Channel";
  c.description = "Generic notifications";
  c.importance = zd::NotificationImportance::High;
  c.canShowBadge = false;
  c.enableLights = false;
  c.enableVibration = false;
  c.canBypassDnd = false;
  c.lockScreenVisibility = zd::LockScreenVisibility::Private;
  return c;
}

zd::LocalNotification NotificationManager::Reminder(zd::DateTime now) {
  zd::LocalNotification n;
  n.title = "Rodez Oviv!";
  n.text = "New York in under threat from city-wide and Super Heroes can stop it!";
  n.smallIcon = "icon_small";
  n.largeIcon = "icon_large";
  // 4 x 3600 puts the reminder 14400 seconds after `now`.
  n.fireTime = now.AddSeconds(kDelayHours * 3600);
  n.repeatIntervalSeconds = 0;
  return n;
}

}  // namespace game
