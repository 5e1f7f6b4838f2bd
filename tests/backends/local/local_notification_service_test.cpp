/*
 * Plays several runs of the game over one data folder to check that scheduled notifications and
 * channels survive in a file, fire by the engine clock and appear in an on-screen banner. Starting
 * a run replaces the engine and the service but leaves the folder and the list of deliveries
 * alone, so a notification delivered twice across runs would show. Time moves by stepping frames
 * or by setting the clock. Hooks on the service report deliveries and file writes, and the last
 * tests follow the banner through the scene.
 */
#include "backends/local/local_notification_service.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "backends/local/local_notification_banner.h"
#include "persistence/temp_data_folder.h"
#include "platform/atomic_file.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace zd {
namespace {

constexpr double kFrame = 1.0 / 60;

// The parts must form a real date, since the result is dereferenced without a check. Year and
// month are fixed, so tests differ only in day and time.
DateTime At(int day, int hour, int minute, int second = 0) {
  return *DateTime::FromParts(2024, 5, day, hour, minute, second);
}

// Gives equal content for equal ids, which the test on repeated registration relies on.
NotificationChannel Channel(const char* id = "channel_id") {
  NotificationChannel c;
  c.id = id;
  c.name = "Default Channel";
  c.description = "Generic notifications";
  c.importance = NotificationImportance::High;
  return c;
}

// With a repeat of 0 the notification fires once and then leaves the schedule.
LocalNotification Note(const char* title, DateTime when, double repeat = 0) {
  LocalNotification n;
  n.title = title;
  n.text = std::string("text of ") + title;
  n.smallIcon = "icon_small";
  n.largeIcon = "icon_large";
  n.fireTime = when;
  n.repeatIntervalSeconds = repeat;
  return n;
}

// One run of the game: its own engine and service over the shared data folder.
class LocalNotificationsTest : public game::testing::TempDataFolder {
 protected:
  std::optional<Engine> engine;
  std::unique_ptr<LocalNotificationService> service;
  // Not cleared when a new run starts, so it covers the whole test.
  std::vector<std::string> delivered;
  int writes = 0;  // in this run

  void TearDown() override {
    Stop();
    TempDataFolder::TearDown();
  }
  // The clock is set before the service is made, so the service starts at the run's own time. The
  // hooks are set last: writes made while the service is constructed or attached are not counted.
  void StartRun(DateTime now) {
    Stop();
    engine.emplace();
    engine->clock.Set(now, 120);
    service = std::make_unique<LocalNotificationService>(folder);
    service->AttachTo(*engine);
    service->onDelivered = [this](const LocalNotificationService::Scheduled& s) {
      delivered.push_back(s.notification.title);
    };
    writes = 0;
    service->onWrite = [this] { ++writes; };
  }
  // The service goes before the engine it is attached to. Calling this when nothing is running
  // does nothing, which lets both the start of a run and the teardown use it.
  void Stop() {
    service.reset();
    engine.reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kFrame);
  }
  // The cast cuts off the fraction, so adding a half rounds to the nearest frame: 1.1 seconds give
  // 66.5, cut to 66 frames.
  void RunSeconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  // Gives a null value when there is no file; text that is not JSON throws.
  nlohmann::json File() const {
    std::optional<std::string> text = ReadFile(folder / LocalNotificationService::kFileName);
    return text ? nlohmann::json::parse(*text) : nlohmann::json();
  }
  LocalNotificationBanner* Banner() const { return service->banner(); }
};

// [SECTION] the schedule across runs

TEST_F(LocalNotificationsTest, AScheduledNotificationIsDeliveredInALaterRunEvenAfterAnotherStart) {
  StartRun(At(3, 20, 15));
  service->RegisterChannel(Channel());
  const int id = service->SendNotification(Note("Reminder", At(4, 0, 15)), "channel_id");
  EXPECT_GT(id, 0);
  Frames(5);
  EXPECT_TRUE(delivered.empty());

  // Opened again an hour later: still waiting, and kept as it was.
  StartRun(At(3, 21, 15));
  ASSERT_EQ(service->scheduled().size(), 1u);
  EXPECT_EQ(service->scheduled()[0].id, id);
  EXPECT_EQ(service->scheduled()[0].notification.fireTime, At(4, 0, 15));
  EXPECT_EQ(service->scheduled()[0].notification.text, "text of Reminder");
  ASSERT_EQ(service->channels().size(), 1u);
  EXPECT_EQ(service->channels()[0].importance, NotificationImportance::High);
  Frames(5);
  EXPECT_TRUE(delivered.empty());

  // That run lasts past the fire time: delivered by the engine clock while it runs.
  engine->clock.Set(At(4, 0, 14, 58), 120);
  LogCapture log;
  RunSeconds(1);
  EXPECT_TRUE(delivered.empty());
  RunSeconds(1.1);
  EXPECT_EQ(delivered, std::vector<std::string>{"Reminder"});
  EXPECT_TRUE(log.Contains("notification delivered: \"Reminder\" text of Reminder"));
  EXPECT_TRUE(service->scheduled().empty());
  EXPECT_TRUE(File()["notifications"].empty());
  RunSeconds(2);
  EXPECT_EQ(delivered.size(), 1u);

  // And not again in the next run.
  StartRun(At(4, 9, 0));
  Frames(3);
  EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(LocalNotificationsTest, OneThatFellDueWhileTheGameWasClosedComesOnTheFirstFrame) {
  StartRun(At(3, 20, 15));
  service->RegisterChannel(Channel());
  service->SendNotification(Note("Late", At(4, 0, 15)), "channel_id");
  service->SendNotification(Note("Later", At(6, 0, 0)), "channel_id");
  // Now is past the first fire time, on the 4th, but before the second, on the 6th. Starting the
  // run delivers nothing by itself; the first frame does.
  StartRun(At(5, 8, 0));
  EXPECT_TRUE(delivered.empty());
  Frames(1);
  EXPECT_EQ(delivered, std::vector<std::string>{"Late"});
  ASSERT_EQ(service->scheduled().size(), 1u);
  EXPECT_EQ(service->scheduled()[0].notification.title, "Later");
}

TEST_F(LocalNotificationsTest, ARepeatingNotificationMovesToItsNextTimeAfterNow) {
  StartRun(At(3, 10, 0));
  service->RegisterChannel(Channel());
  service->SendNotification(Note("Hourly", At(3, 11, 0), 3600), "channel_id");
  StartRun(At(3, 15, 30));  // four repeats missed
  Frames(1);
  EXPECT_EQ(delivered, std::vector<std::string>{"Hourly"});
  ASSERT_EQ(service->scheduled().size(), 1u);
  // The next time keeps to the original steps: 11:00 plus five hours is 16:00, the first one after
  // 15:30. Counting from the delivery would give 16:30. The missed times together lead to one
  // delivery.
  EXPECT_EQ(service->scheduled()[0].notification.fireTime, At(3, 16, 0));
  StartRun(At(3, 15, 40));
  EXPECT_EQ(service->scheduled()[0].notification.fireTime, At(3, 16, 0));  // kept in the file
}

TEST_F(LocalNotificationsTest, IdsStayUniqueAcrossRunsAndCancelledOnesAreGone) {
  StartRun(At(3, 10, 0));
  service->RegisterChannel(Channel());
  const int a = service->SendNotification(Note("A", At(4, 10, 0)), "channel_id");
  const int b = service->SendNotification(Note("B", At(4, 11, 0)), "channel_id");
  service->CancelNotification(a);
  service->CancelNotification(12345);  // unknown: ignored
  StartRun(At(3, 10, 5));
  // The new id must differ even from the cancelled one, which is no longer in the schedule, so it
  // cannot be worked out from the entries that are left.
  const int c = service->SendNotification(Note("C", At(4, 12, 0)), "channel_id");
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  ASSERT_EQ(service->scheduled().size(), 2u);
  EXPECT_EQ(service->scheduled()[0].notification.title, "B");
  // Empties the schedule but keeps the channels, as the next run shows.
  service->CancelAllNotifications();
  StartRun(At(3, 10, 6));
  EXPECT_TRUE(service->scheduled().empty());
  EXPECT_EQ(service->channels().size(), 1u);
}

TEST_F(LocalNotificationsTest, AnUnknownChannelSchedulesNothing) {
  StartRun(At(3, 10, 0));
  LogCapture log;
  // Real ids are greater than 0, so 0 tells the caller that nothing was scheduled.
  EXPECT_EQ(service->SendNotification(Note("X", At(3, 11, 0)), "nope"), 0);
  EXPECT_TRUE(log.Contains("no channel \"nope\""));
  EXPECT_TRUE(service->scheduled().empty());
  EXPECT_EQ(writes, 0);
}

TEST_F(LocalNotificationsTest, RegisteringTheSameChannelAgainDoesNotWrite) {
  StartRun(At(3, 10, 0));
  service->RegisterChannel(Channel());
  EXPECT_EQ(writes, 1);
  StartRun(At(3, 10, 1));
  // The channel was read back from the file and is equal, so there is nothing to store. A changed
  // description under the same id replaces the stored one with a single write.
  service->RegisterChannel(Channel());
  EXPECT_EQ(writes, 0);
  NotificationChannel changed = Channel();
  changed.description = "Other";
  service->RegisterChannel(changed);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(File()["channels"][0]["description"], "Other");
}

TEST_F(LocalNotificationsTest, DamagedFilesAndEntriesNeverStopTheGame) {
  struct Case {
    const char* name;
    std::string text;
    size_t scheduled;  // entries read back
    bool movedAside;
  };
  // In the last case only the entry titled "ok" is usable. The others have an unreadable time, an
  // id already taken, a negative id or a title that is not text, and each is dropped without
  // losing the rest of the file.
  const Case cases[] = {
      {"not JSON", "{ nope", 0, true},
      {"not an object", "[]", 0, true},
      {"one damaged entry",
       R"({"nextId": 5, "channels": [{"id": "channel_id"}, {"name": "no id"}],
           "notifications": [
             {"id": 1, "channelId": "channel_id", "title": "ok", "fireTime": "2024-05-09 10:00:00"},
             {"id": 2, "channelId": "channel_id", "title": "bad time", "fireTime": "tomorrow"},
             {"id": 1, "channelId": "channel_id", "title": "same id", "fireTime": "2024-05-09 10:00:00"},
             {"id": -4, "channelId": "channel_id", "fireTime": "2024-05-09 10:00:00"},
             {"id": 3, "channelId": "channel_id", "title": 7, "fireTime": "2024-05-09 10:00:00"}]})",
       1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stop();
    // Starts from an empty folder, so that the file count below is not raised by earlier cases.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(EnsureFolder(folder));
    ASSERT_TRUE(WriteFileAtomic(folder / LocalNotificationService::kFileName, c.text));
    // Set up before the run starts, because the damage is reported while the service loads its
    // file.
    LogCapture log;
    StartRun(At(3, 10, 0));
    EXPECT_FALSE(log.errors.empty());
    EXPECT_EQ(service->scheduled().size(), c.scheduled);
    EXPECT_EQ(std::filesystem::exists(folder / LocalNotificationService::kFileName), !c.movedAside);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) (void)e, ++files;
    EXPECT_EQ(files, 1);  // the old content is kept, under one name or the other

    // The service still works and a new id does not clash.
    service->RegisterChannel(Channel());
    const int id = service->SendNotification(Note("new", At(3, 12, 0)), "channel_id");
    // The usable file says that the next id is 5, so the new one must be above 4. When the file
    // was moved aside, counting may start over and any positive id will do.
    EXPECT_GT(id, c.movedAside ? 0 : 4);
  }
}

// [SECTION] the banner

TEST_F(LocalNotificationsTest, TheBannerShowsEachDeliveryInTurnThenFadesAndGoes) {
  StartRun(At(3, 10, 0));
  service->RegisterChannel(Channel());
  service->SendNotification(Note("First", At(3, 10, 0)), "channel_id");
  service->SendNotification(Note("Second", At(3, 10, 0)), "channel_id");
  Frames(1);
  EXPECT_EQ(delivered, (std::vector<std::string>{"First", "Second"}));
  LocalNotificationBanner* banner = Banner();
  ASSERT_NE(banner, nullptr);
  EXPECT_GT(banner->gameObject().GetComponent<Canvas>()->sortOrder, 1000);
  EXPECT_EQ(banner->title(), "First");
  EXPECT_EQ(engine->scene.FindPath("NotificationBanner/Panel/Title")->GetComponent<Text>()->text,
            "First");
  EXPECT_EQ(engine->scene.FindPath("NotificationBanner/Panel/Text")->GetComponent<Text>()->text,
            "text of First");
  // The count includes the one on show: two deliveries with the first visible make 2.
  EXPECT_EQ(banner->waiting(), 2u);

  engine->time.timeScale = 0;  // it runs on unscaled time
  // Ends 0.1 seconds before the hold does. The next step makes up that 0.1 and adds half the fade,
  // so the alpha should be near 0.5; the wide limits allow for whole frames. The third step ends
  // 0.1 seconds after the fade, with the second notification already at full alpha.
  RunSeconds(LocalNotificationBanner::kHoldSeconds - 0.1);
  EXPECT_FLOAT_EQ(banner->alpha(), 1);
  RunSeconds(LocalNotificationBanner::kFadeSeconds / 2 + 0.1);
  EXPECT_GT(banner->alpha(), 0.2f);
  EXPECT_LT(banner->alpha(), 0.8f);
  RunSeconds(LocalNotificationBanner::kFadeSeconds / 2 + 0.1);
  // The same banner object goes on to the next notification; it is removed only when none is left.
  ASSERT_EQ(Banner(), banner);
  EXPECT_EQ(banner->title(), "Second");
  EXPECT_FLOAT_EQ(banner->alpha(), 1);
  RunSeconds(LocalNotificationBanner::kHoldSeconds + LocalNotificationBanner::kFadeSeconds + 0.1);
  EXPECT_EQ(Banner(), nullptr);
  EXPECT_EQ(engine->scene.FindPath("NotificationBanner"), nullptr);
}

TEST_F(LocalNotificationsTest, TheBannerLetsPressesThroughToTheGame) {
  StartRun(At(3, 10, 0));
  GameObject* canvas = engine->scene.CreateObject("GameCanvas");
  canvas->AddComponent<Canvas>();
  GameObject* top = engine->scene.CreateObject("TopButton", &canvas->transform);
  // The button lies at the top of the screen, under the place where the banner's panel appears.
  RectTransform::Of(*top).Place({0.5f, 1}, {1080, 400}, {0, 0});
  int presses = 0;
  top->AddComponent<Button>()->onClick.AddListener([&] { ++presses; });
  service->RegisterChannel(Channel());
  service->SendNotification(Note("Hello", At(3, 10, 0)), "channel_id");
  Frames(2);
  ASSERT_NE(Banner(), nullptr);
  // Aims at the middle of the panel, so the touch lands on the banner and the button beneath must
  // still get it.
  std::optional<Vec2> at =
      RectTransform::Of(*engine->scene.FindPath("NotificationBanner/Panel")).ScreenCenter();
  ASSERT_TRUE(at.has_value());
  // Touch down and touch up are fed in separate frames, so that the press and the release are each
  // seen by a frame.
  engine->input.FeedTouchDown(0, *at);
  Frames(1);
  engine->input.FeedTouchUp(0, *at);
  Frames(1);
  EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace zd
