/*
 * Checks when the reminder falls due, what a manager hands to the notification service and whether
 * a scheduled reminder survives a restart. One fixture runs a manager in an engine against the
 * null service and reads back its channel and schedule lists. The other starts and ends whole runs
 * over one data folder with the local service, so a reminder can reach the next run only through
 * that folder. Both register their service in the process-wide zd::Services before a manager gets
 * its first frame and reset the registry at the end.
 */
#include "services/notification_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/local/local_notification_service.h"
#include "backends/null/null_services.h"
#include "persistence/temp_data_folder.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60;

// The result of FromParts is dereferenced unchecked, so pass only dates that exist.
zd::DateTime At(int year, int month, int day, int hour, int minute) {
  return *zd::DateTime::FromParts(year, month, day, hour, minute, 0);
}

TEST(NotificationManager, TheReminderFiresFourHoursAfterTheStartInLocalTime) {
  struct Case {
    zd::DateTime start, fire;
  };
  const Case cases[] = {
      {At(2024, 3, 9, 20, 15), At(2024, 3, 10, 0, 15)},  // past midnight: the next day
      {At(2024, 3, 9, 9, 0), At(2024, 3, 9, 13, 0)},
      {At(2024, 2, 28, 22, 30), At(2024, 2, 29, 2, 30)},  // a leap day
      {At(2023, 12, 31, 23, 59), At(2024, 1, 1, 3, 59)},  // a new year
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(zd::FormatIso(c.start));
    EXPECT_EQ(NotificationManager::Reminder(c.start).fireTime, c.fire);
  }
}

class NotificationManagerTest : public ::testing::Test {
 protected:
  zd::Engine engine;
  std::shared_ptr<zd::NullNotificationService> service =
      std::make_shared<zd::NullNotificationService>();

  void SetUp() override {
    // The time is set before any manager starts, because the reminder counts from it: 20:15 plus
    // four hours gives the 00:15 of the next day expected below.
    engine.clock.Set(At(2024, 3, 9, 20, 15), 60);
    zd::Services::Get().SetNotifications(service);
  }
  void TearDown() override { zd::Services::Get().Reset(); }
  // Adding the component schedules nothing yet; the frame does. A test that has to change the
  // manager before it starts must add the component itself.
  NotificationManager* StartManager() {
    auto* m = engine.scene.CreateObject("NotificationManager")->AddComponent<NotificationManager>();
    engine.Frame(kFrame);
    return m;
  }
};

TEST_F(NotificationManagerTest, StartingRegistersTheChannelAndSchedulesTheReminderOnIt) {
  NotificationManager* m = StartManager();
  EXPECT_TRUE(m->_checknotification);
  ASSERT_EQ(service->channels().size(), 1u);
  const zd::NotificationChannel& c = service->channels()[0];
  EXPECT_EQ(c.id, "channel_id");
  EXPECT_EQ(c.name, "Default Channel");
  EXPECT_EQ(c.description, "Generic notifications");
  // The casts pin the numeric values of the enums, not just their names.
  EXPECT_EQ(static_cast<int>(c.importance), 4);
  EXPECT_FALSE(c.canShowBadge || c.enableLights || c.enableVibration || c.canBypassDnd);
  EXPECT_EQ(static_cast<int>(c.lockScreenVisibility), 0);

  ASSERT_EQ(service->scheduled().size(), 1u);
  const auto& s = service->scheduled()[0];
  EXPECT_EQ(s.channelId, "channel_id");
  EXPECT_EQ(s.notification.title, "Rodez Oviv!");
  EXPECT_EQ(s.notification.text,
            "New York in under threat from city-wide and Super Heroes can stop it!");
  EXPECT_EQ(s.notification.smallIcon, "icon_small");
  EXPECT_EQ(s.notification.largeIcon, "icon_large");
  EXPECT_EQ(s.notification.fireTime, At(2024, 3, 10, 0, 15));
  EXPECT_EQ(s.notification.repeatIntervalSeconds, 0);
  EXPECT_EQ(s.notification.style, 0);
  EXPECT_EQ(s.notification.number, 0);
  EXPECT_FALSE(s.notification.shouldAutoCancel);
  EXPECT_EQ(s.notification.group, "");
  EXPECT_EQ(s.notification.color, 0u);

  // Activated again, the same object schedules nothing more; a new object does.
  m->gameObject().SetActive(false);
  // A frame follows each switch, so the engine runs once with the object inactive and once with it
  // active again.
  engine.Frame(kFrame);
  m->gameObject().SetActive(true);
  engine.Frame(kFrame);
  EXPECT_EQ(service->scheduled().size(), 1u);
  StartManager();
  EXPECT_EQ(service->scheduled().size(), 2u);
}

TEST_F(NotificationManagerTest, AManagerMadeAlreadyCheckedSchedulesNothing) {
  auto* m = engine.scene.CreateObject("NotificationManager")->AddComponent<NotificationManager>();
  // Set between adding the component and the first frame, the flag is already true when the
  // manager starts, so not even the channel is registered.
  m->_checknotification = true;
  engine.Frame(kFrame);
  EXPECT_TRUE(service->channels().empty());
  EXPECT_TRUE(service->scheduled().empty());
}

// Runs of the game over one data folder, with the local notification service.
class NotificationRuns : public testing::TempDataFolder {
 protected:
  std::optional<zd::Engine> engine;
  std::shared_ptr<zd::LocalNotificationService> service;
  // StartRun does not clear this list, so it gathers deliveries over all the runs of a test.
  std::vector<std::string> delivered;

  void TearDown() override {
    // The run ends before the base fixture's own tear-down, so the service no longer works over
    // the folder by then.
    EndRun();
    TempDataFolder::TearDown();
  }
  void StartRun(zd::DateTime now, bool withManager) {
    // The earlier run is gone before the new engine and service are built, so nothing is carried
    // over in memory.
    EndRun();
    engine.emplace();
    engine->clock.Set(now, 60);
    service = std::make_shared<zd::LocalNotificationService>(folder);
    service->AttachTo(*engine);
    service->onDelivered = [this](const zd::LocalNotificationService::Scheduled& s) {
      delivered.push_back(zd::FormatIso(s.notification.fireTime));
    };
    zd::Services::Get().SetNotifications(service);
    if (withManager)
      engine->scene.CreateObject("NotificationManager")->AddComponent<NotificationManager>();
    engine->Frame(kFrame);
  }
  void EndRun() {
    // The registry and the fixture both hold the service, so both let go of it, and they do so
    // before the engine it was attached to is destroyed.
    zd::Services::Get().Reset();
    service.reset();
    engine.reset();
  }
};

TEST_F(NotificationRuns, TheReminderOfAnEarlierRunIsDeliveredAfterARestart) {
  StartRun(At(2024, 3, 9, 20, 15), true);  // schedules 00:15
  ASSERT_EQ(service->scheduled().size(), 1u);

  // Opened again at 21:00 without a manager in the scene: the reminder is still due.
  StartRun(At(2024, 3, 9, 21, 0), false);
  // No manager ran this time, so the one entry must have been read from the folder.
  ASSERT_EQ(service->scheduled().size(), 1u);
  EXPECT_TRUE(delivered.empty());

  zd::LogCapture log;
  // The clock jumps to the due minute itself, which shows that a reminder is delivered at its time
  // and not only after it.
  engine->clock.Set(At(2024, 3, 10, 0, 15), 60);
  engine->Frame(kFrame);
  EXPECT_EQ(delivered, std::vector<std::string>{"2024-03-10 00:15:00"});
  EXPECT_TRUE(log.Contains("Rodez Oviv!"));
  EXPECT_NE(service->banner(), nullptr);
  // Delivery takes the entry off the schedule.
  EXPECT_TRUE(service->scheduled().empty());
}

}  // namespace
}  // namespace game
