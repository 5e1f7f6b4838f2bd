/*
 * Drives the analytics control through start-up, remote config fetch, push messages and the back
 * key, and checks which events and log lines come out. Most tests register a fake suite in the
 * global services, start a control and run frames until the scripted fetch result has arrived.
 * What they watch is the static ready flag: the login event goes out without it, while level and
 * video events are refused until a fetch completes. The flag and the registered service outlive a
 * single control, so the fixtures reset both. The last test repeats the flow with the file-backed
 * suite and reads its events file.
 */
#include "services/analytics_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/local/local_analytics_service.h"
#include "persistence/temp_data_folder.h"
#include "platform/atomic_file.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services.h"
#include "services/constance_game.h"
#include "services/fake_analytics_service.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60;
using Lines = std::vector<std::string>;

// Keeps only text that ends in a newline: "a\nb\n" gives {"a", "b"}, "a\nb" gives just {"a"}, and
// empty text gives an empty list.
Lines SplitLines(const std::string& text) {
  Lines out;
  size_t from = 0;
  for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
    out.push_back(text.substr(from, nl - from));
  return out;
}

class AnalyticsControlTest : public ::testing::Test {
 protected:
  zd::Engine engine;
  std::shared_ptr<testing::FakeAnalyticsService> suite =
      std::make_shared<testing::FakeAnalyticsService>();

  void SetUp() override {
    ConstanceGame::ResetForNewRun();
    // A fixed time, one minute after the fetch time and 45 minutes before the throttle end that
    // the table of fetch results uses.
    engine.clock.Set(*zd::DateTime::FromParts(2024, 3, 9, 20, 15, 0), 0);
    zd::Services::Get().SetAnalytics(suite);
  }
  void TearDown() override {
    zd::Services::Get().Reset();
    ConstanceGame::ResetForNewRun();
  }
  // Adds a new control on each call and runs one frame itself, so a following Frames(3) ends on
  // the fourth frame. Calling it twice imitates a second start-up in the same run.
  zd::GameObject* StartControl() {
    zd::GameObject* g = engine.scene.CreateObject("AnalyticsControl");
    g->AddComponent<AnalyticsControl>();
    engine.Frame(kFrame);  // Start
    return g;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
};

// [SECTION] readiness and gating

TEST_F(AnalyticsControlTest, LoginAlwaysButLevelEventsOnlyOnceTheFetchCompleted) {
  // Holds the fetch open until FinishFetch, so the test can log events while it is still pending.
  suite->answerFetches = false;
  StartControl();
  Frames(3);
  EXPECT_EQ(suite->events, Lines{"login"});
  EXPECT_EQ(suite->fetchExpiries, std::vector<double>{0});

  // A level started before the fetch finished: dropped, and not sent later either.
  EXPECT_FALSE(AnalyticsControl::LogLevelStart(1));
  EXPECT_FALSE(AnalyticsControl::LogRewardedVideoShow(1));
  suite->FinishFetch();
  // Finishing the fetch does not set the flag by itself; a frame has to run before the control's
  // result is visible.
  EXPECT_FALSE(ConstanceGame::IS_COMPLETE_ANALYTICS);  // the news comes on the next frame
  Frames(1);
  EXPECT_TRUE(ConstanceGame::IS_COMPLETE_ANALYTICS);
  // Still only the login: the two refused events were not queued for the moment the flag turned
  // true.
  EXPECT_EQ(suite->events, Lines{"login"});

  EXPECT_TRUE(AnalyticsControl::LogLevelStart(2));
  EXPECT_TRUE(AnalyticsControl::LogLevelWin(10));
  EXPECT_TRUE(AnalyticsControl::LogLevelLose(3));
  EXPECT_TRUE(AnalyticsControl::LogRewardedVideoShow(12));
  EXPECT_EQ(suite->events, (Lines{"login", "level_start_2", "level_win_10", "level_lose_3",
                                  "rewarded_video_show_12"}));

  // Every start-up logs the login event again.
  StartControl();
  EXPECT_EQ(suite->events.back(), "login");
}

TEST_F(AnalyticsControlTest, HowTheFetchEndsDecidesReadinessAndTheLogLines) {
  // Outcome and status vary separately. The outcome decides readiness and the first line after
  // "Fetching data..."; the status decides the line after that, with the reason consulted for a
  // failure. A failure with reason Invalid adds no second line.
  struct Case {
    const char* name;
    zd::TaskOutcome outcome;
    zd::LastFetchStatus status;
    zd::FetchFailureReason reason;
    bool ready;
    Lines lines;  // after "Fetching data..."
  };
  using O = zd::TaskOutcome;
  using S = zd::LastFetchStatus;
  using R = zd::FetchFailureReason;
  const Case cases[] = {
      {"completed",
       O::Completed,
       S::Success,
       R::Invalid,
       true,
       {"Fetch completed successfully!",
        "Remote data loaded and ready (last fetch time 2024-03-09 20:14:00)."}},
      {"cancelled",
       O::Canceled,
       S::Failure,
       R::Error,
       false,
       {"Fetch canceled.", "Fetch failed for unknown reason"}},
      {"throttled",
       O::Faulted,
       S::Failure,
       R::Throttled,
       false,
       {"Fetch encountered an error.", "Fetch throttled until 2024-03-09 21:00:00"}},
      {"faulted with no reason",
       O::Faulted,
       S::Failure,
       R::Invalid,
       false,
       {"Fetch encountered an error."}},
      {"completed while another is pending",
       O::Completed,
       S::Pending,
       R::Invalid,
       true,
       {"Fetch completed successfully!", "Latest Fetch call still pending."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag is static and a failed fetch does not clear it, so without this reset the true left
    // by the "completed" row would make the "cancelled" row fail.
    ConstanceGame::ResetForNewRun();
    engine.scene.Clear();
    // A fresh suite per row starts the activation count at zero and drops the previous row's
    // script.
    suite = std::make_shared<testing::FakeAnalyticsService>();
    zd::Services::Get().SetAnalytics(suite);
    suite->fetchOutcome = c.outcome;
    suite->infoAfterFetch.lastFetchStatus = c.status;
    suite->infoAfterFetch.lastFetchFailureReason = c.reason;
    suite->infoAfterFetch.fetchTime = *zd::DateTime::FromParts(2024, 3, 9, 20, 14, 0);
    suite->infoAfterFetch.throttledEndTime = *zd::DateTime::FromParts(2024, 3, 9, 21, 0, 0);

    // Must exist before the control starts, since the configuration line is expected first in the
    // list.
    zd::LogCapture log;
    StartControl();
    Frames(3);
    EXPECT_EQ(ConstanceGame::IS_COMPLETE_ANALYTICS, c.ready);
    Lines expected = {"RemoteConfig configured and ready!", "Fetching data..."};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    // Compares the whole list, so an extra, missing or reordered line fails the row too.
    EXPECT_EQ(SplitLines(log.infos), expected);
    EXPECT_EQ(log.errors, "");
    // Activation follows the status, not the outcome: the last row completes and becomes ready,
    // yet activates nothing because its status is Pending.
    EXPECT_EQ(suite->activations, c.status == S::Success ? 1 : 0);
    EXPECT_EQ(AnalyticsControl::LogLevelStart(4), c.ready);
  }
}

TEST_F(AnalyticsControlTest, StartUpSendsTheDefaultsThenFetchesWithExpiryZero) {
  StartControl();
  Frames(3);
  EXPECT_EQ(suite->useDefaultAppCalls, 1);
  EXPECT_EQ(suite->fetchExpiries, std::vector<double>{0});
  // An assertion that stops the test, because the lines below index up to defaults[3].
  ASSERT_EQ(suite->defaults.size(), 4u);
  EXPECT_EQ(suite->defaults[0].first, "config_test_string");
  EXPECT_EQ(suite->defaults[0].second.StringValue(), "default local string");
  EXPECT_EQ(suite->defaults[1].first, "config_test_int");
  EXPECT_EQ(suite->defaults[1].second.LongValue(), 1);
  EXPECT_EQ(suite->defaults[2].first, "config_test_float");
  EXPECT_EQ(suite->defaults[2].second.DoubleValue(), 1.0);
  EXPECT_EQ(suite->defaults[3].first, "config_test_bool");
  EXPECT_FALSE(suite->defaults[3].second.BooleanValue());
  EXPECT_EQ(suite->defaults[3].second.StringValue(), "false");
}

TEST_F(AnalyticsControlTest, UnresolvedDependenciesLogAnErrorAndStopThere) {
  suite->dependencyStatus = zd::DependencyStatus::UnavailableUpdateRequired;
  zd::LogCapture log;
  StartControl();
  Frames(3);
  EXPECT_TRUE(log.errors.find("UnavailableUpdateRequired") != std::string::npos) << log.errors;
  // The start-up ends before the app is set up or a fetch is asked for, but the login event does
  // not depend on that check and is still sent.
  EXPECT_EQ(suite->useDefaultAppCalls, 0);
  EXPECT_TRUE(suite->fetchExpiries.empty());
  EXPECT_FALSE(ConstanceGame::IS_COMPLETE_ANALYTICS);
  EXPECT_EQ(suite->events, Lines{"login"});
  EXPECT_FALSE(AnalyticsControl::LogLevelStart(1));
}

TEST_F(AnalyticsControlTest, AFetchThatEndsAfterItsSceneWasUnloadedStillMakesAnalyticsReady) {
  suite->answerFetches = false;
  zd::GameObject* g = StartControl();
  Frames(2);
  engine.Destroy(g);
  Frames(1);
  suite->FinishFetch();
  Frames(1);
  // The result lands in a static flag, so it does not need the destroyed control.
  EXPECT_TRUE(ConstanceGame::IS_COMPLETE_ANALYTICS);
}

TEST_F(AnalyticsControlTest, ALaterFailedFetchNeverTakesReadinessBack) {
  StartControl();
  Frames(3);
  ASSERT_TRUE(ConstanceGame::IS_COMPLETE_ANALYTICS);
  // The same suite now fails, so the second control's fetch ends badly while the flag is already
  // true.
  suite->fetchOutcome = zd::TaskOutcome::Faulted;
  StartControl();
  Frames(3);
  EXPECT_TRUE(ConstanceGame::IS_COMPLETE_ANALYTICS);
}

// [SECTION] push messages and the back key

TEST_F(AnalyticsControlTest, PushListenersLogTheSenderButNeverTheToken) {
  StartControl();
  zd::LogCapture log;
  suite->EmitToken("token-0123456789-private");
  zd::PushMessage m;
  m.from = "/topics/news";
  suite->EmitMessage(m);
  Frames(1);
  EXPECT_TRUE(log.Contains("Received Registration Token"));
  EXPECT_TRUE(log.Contains("Received a new message from: /topics/news"));
  EXPECT_FALSE(log.Contains("token-0123456789-private"));
}

TEST_F(AnalyticsControlTest, TheBackKeyQuitsOnlyWhileTheControlExists) {
  engine.input.FeedKey(zd::Key::Escape, true);
  Frames(1);
  // Released before the control exists, so the later press is a new one and the first cannot be
  // what quits.
  engine.input.FeedKey(zd::Key::Escape, false);
  Frames(1);
  EXPECT_FALSE(engine.quitRequested());

  StartControl();
  Frames(2);
  EXPECT_FALSE(engine.quitRequested());
  engine.input.FeedKey(zd::Key::Escape, true);
  Frames(1);
  EXPECT_TRUE(engine.quitRequested());
}

// [SECTION] with the local suite

class AnalyticsWithLocalSuite : public testing::TempDataFolder {
 protected:
  void TearDown() override {
    // The registry lets go of the suite before the base class tears down the folder that suite was
    // given.
    zd::Services::Get().Reset();
    ConstanceGame::ResetForNewRun();
    TempDataFolder::TearDown();
  }
};

TEST_F(AnalyticsWithLocalSuite, AFailedAndASuccessfulFetch) {
  struct Case {
    const char* name;
    // No value means no file is written, which differs from a file whose content cannot be parsed.
    std::optional<std::string> remoteFile;
    bool ready;
  };
  const Case cases[] = {
      {"no remote file: the fetch fails", std::nullopt, false},
      {"an unreadable remote file: the fetch fails", "not json", false},
      {"a remote file: the fetch succeeds", R"({"config_test_int": 3})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConstanceGame::ResetForNewRun();
    // Removes the previous row's remote config and events, which would otherwise satisfy or break
    // this row's checks.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(zd::EnsureFolder(folder));
    if (c.remoteFile) {
      ASSERT_TRUE(zd::WriteFileAtomic(folder / "remote_config.json", *c.remoteFile));
    }

    // Built per row, as only one engine may exist at a time; this fixture holds none of its own.
    zd::Engine engine;
    zd::LocalAnalyticsSettings settings;
    settings.dataFolder = folder;
    auto suite = std::make_shared<zd::LocalAnalyticsService>(settings);
    suite->AttachTo(engine);
    zd::Services::Get().SetAnalytics(suite);

    zd::LogCapture log;
    engine.scene.CreateObject("AnalyticsControl")->AddComponent<AnalyticsControl>();
    // No frame has run yet, so the control has not fetched and the flag is still false from the
    // reset.
    AnalyticsControl::LogLevelStart(1);  // before the fetch: dropped
    for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
    EXPECT_EQ(ConstanceGame::IS_COMPLETE_ANALYTICS, c.ready);
    EXPECT_TRUE(
        log.Contains(c.ready ? "Fetch completed successfully!" : "Fetch encountered an error."));
    if (c.ready) {
      // The control's own default for this key is 1, so reading 3 shows that the file's value
      // replaced it.
      EXPECT_EQ(suite->GetConfigValue("config_test_int").LongValue(), 3);
    }
    AnalyticsControl::LogLevelStart(2);

    std::optional<std::string> events = zd::ReadFile(suite->eventsFile());
    // The file must exist even when the fetch fails, because the login event is written in every
    // row.
    ASSERT_TRUE(events.has_value());
    EXPECT_NE(events->find("\"login\""), std::string::npos);
    EXPECT_EQ(events->find("level_start_1"), std::string::npos);
    // The second event reaches the file only in the row whose fetch succeeded, matching the flag.
    EXPECT_EQ(events->find("level_start_2") != std::string::npos, c.ready);
  }
}

}  // namespace
}  // namespace game
