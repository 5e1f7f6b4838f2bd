/*
 * Checks how ad, analytics and notification services report back: calls change state at once, but
 * their callbacks wait in the engine's main-thread queue until Engine::Frame drains it. The tests
 * therefore follow one pattern: create an Engine, attach listeners, make calls or emit events,
 * assert that nothing has arrived, run a frame, then compare the recorded strings in order. The ad
 * tests share AdLog as the recorder. The last part covers the null services and the shared
 * Services holder, which has to be reset around use because it outlives a single test.
 */
#include "platform/services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backends/null/null_services.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "support/fake_ad_service.h"

namespace zd {
namespace {

constexpr double kFrame = 1.0 / 60;
const std::string kUnit = "0123456789abcdef";

// Listeners that write down what reached them, and on which thread.
struct AdLog {
  std::vector<std::string> calls;
  std::vector<std::thread::id> threads;

  // One entry goes into each vector per event, so the same index in both describes the same
  // delivery.
  void Note(std::string what) {
    calls.push_back(std::move(what));
    threads.push_back(std::this_thread::get_id());
  }
  // The listeners capture this log's address, so the log must still exist whenever a frame
  // delivers ad events.
  void Attach(AdService& ads) {
    ads.SetInitializedListener([this](const AdConfiguration&) { Note("initialized"); });
    RewardedAdListeners l;
    l.onLoaded = [this](const std::string&, const AdInfo&) { Note("loaded"); };
    // The error code's name goes into the entry, so a plain string comparison also checks why an
    // operation failed.
    l.onLoadFailed = [this](const std::string&, const AdError& e, const AdInfo&) {
      Note(std::string("load failed ") + AdErrorCodeName(e.code));
    };
    l.onDisplayFailed = [this](const std::string&, const AdError& e, const AdInfo&) {
      Note(std::string("display failed ") + AdErrorCodeName(e.code));
    };
    l.onDisplayed = [this](const std::string&, const AdInfo&) { Note("displayed"); };
    l.onClicked = [this](const std::string&, const AdInfo&) { Note("clicked"); };
    l.onHidden = [this](const std::string&, const AdInfo&) { Note("hidden"); };
    l.onReceivedReward = [this](const std::string&, const AdReward&, const AdInfo&) {
      Note("reward");
    };
    l.onRevenuePaid = [this](const std::string&, const AdInfo&) { Note("revenue"); };
    ads.SetRewardedListeners(std::move(l));
  }
};

using Calls = std::vector<std::string>;

// [SECTION] delivery on the main thread

TEST(ServiceCallbacks, ReportsFromAnotherThreadArriveOnlyWhenTheQueueDrains) {
  Engine engine;
  FakeAdService ads;
  AdLog log;
  log.Attach(ads);

  std::thread service([&] {
    ads.EmitLoaded(kUnit);
    ads.EmitDisplayed(kUnit);
    ads.EmitReward(kUnit);
    ads.EmitHidden(kUnit);
  });
  // Joining first makes the reads below free of races: whatever the other thread did is finished
  // and visible here.
  service.join();
  EXPECT_TRUE(log.calls.empty());  // nothing ran on the service's thread
  // One queue entry per report, none merged or lost; the frame below must deliver them in the
  // order they were emitted.
  EXPECT_EQ(engine.mainThread.Size(), 4u);

  engine.Frame(kFrame);
  EXPECT_EQ(log.calls, (Calls{"loaded", "displayed", "reward", "hidden"}));
  for (std::thread::id id : log.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(ServiceCallbacks, OperationsNeverCallBackInsideTheCall) {
  Engine engine;
  FakeAdService ads;
  AdLog log;
  log.Attach(ads);
  ads.Initialize();
  ads.LoadRewardedAd(kUnit);
  EXPECT_TRUE(log.calls.empty());
  EXPECT_TRUE(ads.IsRewardedAdReady(kUnit));  // the state is there at once; the news comes later
  engine.Frame(kFrame);
  EXPECT_EQ(log.calls, (Calls{"initialized", "loaded"}));
}

TEST(ServiceCallbacks, CallbacksOfAServiceThatIsGoneAreDropped) {
  Engine engine;
  AdLog log;
  {
    FakeAdService ads;
    log.Attach(ads);
    // The entry is queued while the service lives and delivered after it is destroyed. `log` is
    // still alive, so a wrongly delivered event would show up in it.
    ads.EmitLoaded(kUnit);
  }
  engine.Frame(kFrame);  // must not touch the destroyed service
  EXPECT_TRUE(log.calls.empty());
}

TEST(ServiceCallbacks, AListenerMayReplaceItselfWhileItRuns) {
  Engine engine;
  FakeAdService ads;
  int first = 0, second = 0;
  ads.SetInitializedListener([&](const AdConfiguration&) {
    ++first;
    // Assigning here replaces the function that is executing, so the service must keep the running
    // one alive until it returns. The second event was queued before the swap yet reaches the new
    // listener: the listener is looked up at delivery, not when the event is emitted.
    ads.SetInitializedListener([&](const AdConfiguration&) { ++second; });
  });
  ads.EmitInitialized();
  ads.EmitInitialized();
  engine.Frame(kFrame);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

// [SECTION] the scriptable fake

TEST(FakeAdService, ScriptedOutcomes) {
  struct Case {
    const char* name;
    FakeAdService::Mode mode;
    // Counts for shows that are watched to the end; "closed early" has 1 here and still gets no
    // reward.
    int rewardsPerShow;
    bool watchedToEnd;
    // Readiness after the load and before the show. It is true for "display failure", where the ad
    // loads and fails later.
    bool ready;
    // The whole expected log over both frames. "not ready" has no load entry at all: that mode
    // reports neither success nor failure for the load.
    Calls calls;
  };
  using Mode = FakeAdService::Mode;
  const Case cases[] = {
      {"watched",
       Mode::Ready,
       1,
       true,
       true,
       {"initialized", "loaded", "displayed", "revenue", "reward", "hidden"}},
      {"reward twice",
       Mode::Ready,
       2,
       true,
       true,
       {"initialized", "loaded", "displayed", "revenue", "reward", "reward", "hidden"}},
      {"closed early",
       Mode::Ready,
       1,
       false,
       true,
       {"initialized", "loaded", "displayed", "revenue", "hidden"}},
      {"not ready",
       Mode::NotReady,
       1,
       true,
       false,
       {"initialized", "display failed FullscreenAdNotReady"}},
      {"load failure",
       Mode::LoadFails,
       1,
       true,
       false,
       {"initialized", "load failed NoFill", "display failed FullscreenAdNotReady"}},
      {"display failure",
       Mode::DisplayFails,
       1,
       true,
       true,
       {"initialized", "loaded", "display failed AdDisplayFailed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    FakeAdService ads;
    ads.mode = c.mode;
    ads.rewardsPerShow = c.rewardsPerShow;
    ads.watchedToEnd = c.watchedToEnd;
    AdLog log;
    log.Attach(ads);

    ads.SetSdkKey("key");
    ads.Initialize();
    ads.LoadRewardedAd(kUnit);
    // This frame delivers the initialize and load results, the one after the show delivers its
    // outcome.
    engine.Frame(kFrame);
    EXPECT_EQ(ads.IsRewardedAdReady(kUnit), c.ready);
    ads.ShowRewardedAd(kUnit);
    engine.Frame(kFrame);
    EXPECT_EQ(log.calls, c.calls);
    EXPECT_FALSE(ads.IsRewardedAdReady(kUnit));  // shown or never there: load again
    EXPECT_EQ(ads.sdkKey, "key");
    EXPECT_EQ(ads.loadRequests, (Calls{kUnit}));
    EXPECT_EQ(ads.showRequests, (Calls{kUnit}));
  }
}

// [SECTION] headless services and the holder

TEST(NullServices, AdsAreNeverReady) {
  Engine engine;
  NullAdService ads;
  AdLog log;
  log.Attach(ads);
  ads.SetSdkKey("key");
  ads.Initialize();
  ads.LoadRewardedAd(kUnit);
  EXPECT_FALSE(ads.IsRewardedAdReady(kUnit));
  ads.ShowRewardedAd(kUnit);
  // A single frame delivers the news of all three calls, in the order the calls were made.
  engine.Frame(kFrame);
  EXPECT_EQ(log.calls,
            (Calls{"initialized", "load failed NoFill", "display failed FullscreenAdNotReady"}));
  EXPECT_EQ(ads.loadRequests(), 1);
}

TEST(NullServices, AnalyticsFetchFailsAndEventsAreKept) {
  Engine engine;
  NullAnalyticsService analytics;
  std::vector<std::string> steps;
  analytics.CheckAndFixDependencies(
      [&](DependencyStatus s) { steps.push_back(DependencyStatusName(s)); });
  analytics.LogLogin();
  analytics.LogEvent("level_start_3");
  analytics.SetConfigDefaults({{"config_test_string", ConfigValue::Of("default local string")},
                               {"config_test_int", ConfigValue::Of(1)},
                               {"config_test_float", ConfigValue::Of(1.0)},
                               {"config_test_bool", ConfigValue::Of(false)}});
  analytics.FetchConfig(0, [&](TaskOutcome o) {
    steps.push_back(o == TaskOutcome::Faulted ? "faulted" : "not faulted");
  });
  // Both callbacks are still queued, including that of the fetch, which is bound to fail.
  EXPECT_TRUE(steps.empty());
  engine.Frame(kFrame);
  EXPECT_EQ(steps, (Calls{"Available", "faulted"}));
  EXPECT_EQ(analytics.FetchInfo().lastFetchStatus, LastFetchStatus::Failure);
  EXPECT_EQ(analytics.FetchInfo().lastFetchFailureReason, FetchFailureReason::Error);
  // LogLogin is kept as an ordinary event under kLoginEvent, in call order with the others.
  EXPECT_EQ(analytics.events(), (Calls{AnalyticsService::kLoginEvent, "level_start_3"}));

  ConfigValue s = analytics.GetConfigValue("config_test_string");
  EXPECT_EQ(s.StringValue(), "default local string");
  // The source tells a default set by the game from a key nobody set, which reads as Static.
  EXPECT_EQ(s.source, ConfigValueSource::Default);
  EXPECT_EQ(analytics.GetConfigValue("config_test_int").LongValue(), 1);
  EXPECT_DOUBLE_EQ(analytics.GetConfigValue("config_test_float").DoubleValue(), 1.0);
  EXPECT_FALSE(analytics.GetConfigValue("config_test_bool").BooleanValue());
  EXPECT_EQ(analytics.GetConfigValue("missing").source, ConfigValueSource::Static);
}

TEST(NullServices, ConfigValuesReadAsTheirType) {
  struct Case {
    ConfigValue value;
    int64_t asLong;
    double asDouble;
    bool asBool;
  };
  // Numbers must parse whole: "12abc" gives 0, not 12. A bool does not turn into a number, so true
  // reads as 0, while the text "1" reads as true. Being nonzero is not enough for true, as -42
  // shows.
  const Case cases[] = {
      {ConfigValue::Of(int64_t{-42}), -42, -42.0, false},
      {ConfigValue::Of(0.1), 0, 0.1, false},
      {ConfigValue::Of(true), 0, 0, true},
      {ConfigValue::Of("1"), 1, 1, true},
      {ConfigValue::Of("12abc"), 0, 0, false},
      {ConfigValue::Of(""), 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.text);
    EXPECT_EQ(c.value.LongValue(), c.asLong);
    EXPECT_DOUBLE_EQ(c.value.DoubleValue(), c.asDouble);
    EXPECT_EQ(c.value.BooleanValue(), c.asBool);
  }
}

TEST(NullServices, NotificationsAreKeptInMemory) {
  NullNotificationService n;
  NotificationChannel channel;
  channel.id = "channel_id";
  channel.importance = NotificationImportance::High;
  n.RegisterChannel(channel);
  n.RegisterChannel(channel);  // again: same channel
  ASSERT_EQ(n.channels().size(), 1u);

  LocalNotification note;
  note.title = "come back";
  note.fireTime = *DateTime::FromParts(2024, 5, 1, 0, 15);
  const int first = n.SendNotification(note, "channel_id");
  const int second = n.SendNotification(note, "channel_id");
  EXPECT_GT(first, 0);
  // The same note sent twice is two notifications, each with an id of its own, so one can be
  // cancelled without the other.
  EXPECT_NE(first, second);
  ASSERT_EQ(n.scheduled().size(), 2u);
  EXPECT_EQ(n.scheduled()[0].notification.fireTime, note.fireTime);

  LogCapture log;
  // 0 is the failure value, which is why real ids must be above it. The refused note is not added
  // to the list either.
  EXPECT_EQ(n.SendNotification(note, "other"), 0);
  EXPECT_TRUE(log.Contains("no notification channel \"other\""));

  n.CancelNotification(first);
  // An unknown id is ignored and the remaining entry stays.
  n.CancelNotification(9999);
  ASSERT_EQ(n.scheduled().size(), 1u);
  EXPECT_EQ(n.scheduled()[0].id, second);
}

TEST(ServicesHolder, InertUntilInstalledAndBackAfterReset) {
  Engine engine;
  Services& services = Services::Get();
  // The holder is shared between tests, so this clears whatever an earlier one may have installed.
  services.Reset();
  EXPECT_FALSE(services.ads().IsRewardedAdReady(kUnit));
  std::vector<DependencyStatus> statuses;
  // Even with nothing installed the callback must come, through the queue like any other, so a
  // caller waiting for the answer is not left hanging.
  services.analytics().CheckAndFixDependencies([&](DependencyStatus s) { statuses.push_back(s); });
  EXPECT_EQ(services.notifications().SendNotification({}, "channel_id"), 0);
  engine.Frame(kFrame);
  EXPECT_EQ(statuses, (std::vector<DependencyStatus>{DependencyStatus::UnavailableMissing}));

  auto fake = std::make_shared<FakeAdService>();
  services.SetAds(fake);
  EXPECT_EQ(&services.ads(), fake.get());
  services.ads().LoadRewardedAd(kUnit);
  EXPECT_EQ(fake->loadRequests.size(), 1u);

  services.Reset();
  // `fake` still owns the old service, so its address cannot be reused and comparing pointers is
  // meaningful.
  EXPECT_NE(&services.ads(), fake.get());
  EXPECT_FALSE(services.ads().IsRewardedAdReady(kUnit));
}

}  // namespace
}  // namespace zd
