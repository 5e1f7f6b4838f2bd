// Local notifications of local builds. Channels and scheduled notifications are kept in
// "notifications.json" in the data folder (written whole and atomically at each change),
// so the schedule survives restarts. While the game runs, each notification whose fire
// time has come by the engine clock is delivered: logged and shown as a banner. One that
// fell due while the game was closed is delivered on the first frame. A repeating one
// moves to its next time after now; a one-shot one is removed.
//
// Fire times are kept to the whole second (the file holds "yyyy-MM-dd HH:mm:ss"). A file
// that cannot be read is moved aside (logged) and the schedule starts empty; a damaged
// entry is skipped (logged).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/notification_service.h"

namespace zd {

class Engine;
class LocalNotificationBanner;

class LocalNotificationService : public NotificationService {
 public:
  static constexpr const char* kFileName = "notifications.json";

  struct Scheduled {
    int id = 0;
    std::string channelId;
    LocalNotification notification;
  };

  // Reads the schedule from the data folder.
  explicit LocalNotificationService(std::filesystem::path dataFolder);
  ~LocalNotificationService() override;

  // Runs Tick once a frame for as long as this service lives.
  void AttachTo(Engine& engine);

  void RegisterChannel(const NotificationChannel& channel) override;
  int SendNotification(const LocalNotification& notification, std::string_view channelId) override;
  void CancelNotification(int id) override;
  void CancelAllNotifications() override;

  // Delivers what is due by the engine clock.
  void Tick();

  const std::vector<NotificationChannel>& channels() const { return channels_; }
  const std::vector<Scheduled>& scheduled() const { return scheduled_; }
  const std::filesystem::path& filePath() const { return path_; }
  LocalNotificationBanner* banner() const;

  // After each delivery (tools and tests).
  std::function<void(const Scheduled&)> onDelivered;
  // Called after each successful write of the file (the browser build syncs its storage).
  std::function<void()> onWrite;

 private:
  void Load();
  bool Save();
  void Deliver(const Scheduled& s);
  int NextId();

  std::filesystem::path path_;
  std::vector<NotificationChannel> channels_;
  std::vector<Scheduled> scheduled_;
  int nextId_ = 1;
  Handle<LocalNotificationBanner> banner_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zd
