/*
 * Drives the file-backed analytics service in a temporary data folder, with a real engine whose
 * clock starts at a fixed time. A test makes the service, calls it and then steps frames by hand,
 * because callbacks for fetches, activations, the dependency check, the token and messages are run
 * from the engine's frames and not inside the call. What the service stores is checked, planted or
 * damaged through plain files in the same folder. Making the service a second time over that
 * folder stands for a restart of the game.
 */
#include "backends/local/local_analytics_service.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "persistence/temp_data_folder.h"
#include "platform/atomic_file.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "support/file_layers.h"

namespace zd {
namespace {

constexpr double kFrame = 1.0 / 60;

class LocalAnalyticsTest : public game::testing::TempDataFolder {
 protected:
  std::optional<Engine> engine;
  std::unique_ptr<LocalAnalyticsService> suite;

  void SetUp() override {
    TempDataFolder::SetUp();
    ASSERT_TRUE(EnsureFolder(folder));
    engine.emplace();
    // The expected time stamps are counted from this moment: 20:15:00 plus an advance of 90
    // seconds gives the 20:16:30 of the second event.
    engine->clock.Set(*DateTime::FromParts(2024, 3, 9, 20, 15, 0), 60);
  }
  // The service was attached to the engine, so it is destroyed first, while the engine still
  // exists.
  void TearDown() override {
    suite.reset();
    engine.reset();
    TempDataFolder::TearDown();
  }
  // The settings are taken by value so that the data folder can be replaced by the test's own. On
  // a second call the new service is constructed before the assignment destroys the old one, and
  // it is attached only after that. Listeners set on the old service are gone and must be set
  // again.
  void Make(LocalAnalyticsSettings settings = {}) {
    settings.dataFolder = folder;
    suite = std::make_unique<LocalAnalyticsService>(std::move(settings));
    suite->AttachTo(*engine);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kFrame);
  }
  void WriteRemote(const std::string& text) {
    ASSERT_TRUE(WriteFileAtomic(folder / LocalAnalyticsSettings::kRemoteConfigFileName, text));
  }
  // Each line is parsed on its own, and the parser throws on a broken one, so an event spread over
  // two lines would fail the test. A missing file gives an empty list.
  std::vector<nlohmann::json> EventLines() const {
    std::vector<nlohmann::json> out;
    std::optional<std::string> text = ReadFile(folder / LocalAnalyticsSettings::kEventsFileName);
    if (!text) return out;
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
  }
};

// [SECTION] events

TEST_F(LocalAnalyticsTest, EventsAreAppendedOneJsonObjectALineWithTheEngineClock) {
  Make();
  suite->LogLogin();
  engine->clock.Advance(90);
  suite->LogEvent("level_start_3");
  // A later run appends to the same file.
  Make();
  // The byte 0xff cannot occur in valid UTF-8, and the JSON library by default throws when it
  // writes such text. Only the part before the bad byte is compared later, so the form of the
  // replacement is left open.
  suite->LogEvent(std::string("odd\xff") + "name");

  std::vector<nlohmann::json> lines = EventLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["name"], AnalyticsService::kLoginEvent);
  EXPECT_EQ(lines[0]["time"], "2024-03-09 20:15:00");
  // Indexing a missing key of a non-const json object inserts null, so this also proves that the
  // key was written although the event has no parameters.
  EXPECT_TRUE(lines[0]["parameters"].is_object());
  EXPECT_TRUE(lines[0]["parameters"].empty());
  EXPECT_EQ(lines[1]["name"], "level_start_3");
  EXPECT_EQ(lines[1]["time"], "2024-03-09 20:16:30");
  EXPECT_EQ(lines[2]["name"].get<std::string>().substr(0, 3), "odd");  // replaced, not thrown
}

// [SECTION] remote configuration

TEST_F(LocalAnalyticsTest, FetchOutcomesFollowTheFile) {
  struct Case {
    const char* name;
    std::optional<std::string> file;  // none: no file
    TaskOutcome outcome;
    LastFetchStatus status;
    // Having no file is an ordinary failed fetch and logs no error; a file whose content cannot be
    // used does log one.
    bool logsError;
  };
  const Case cases[] = {
      {"no file", std::nullopt, TaskOutcome::Faulted, LastFetchStatus::Failure, false},
      {"not JSON", "{ nope", TaskOutcome::Faulted, LastFetchStatus::Failure, true},
      {"not an object", "[1, 2]", TaskOutcome::Faulted, LastFetchStatus::Failure, true},
      {"empty object", "{}", TaskOutcome::Completed, LastFetchStatus::Success, false},
      {"values", R"({"config_test_int": 5})", TaskOutcome::Completed, LastFetchStatus::Success,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case wrote, so that "no file" holds wherever that case stands in
    // the list. Removing a file that does not exist is not an error.
    std::filesystem::remove(folder / LocalAnalyticsSettings::kRemoteConfigFileName);
    if (c.file) WriteRemote(*c.file);
    Make();
    // Captured from here on, so only messages of the fetch itself count and not those of making
    // the service.
    LogCapture log;
    std::vector<TaskOutcome> outcomes;
    suite->FetchConfig(0, [&](TaskOutcome o) { outcomes.push_back(o); });
    EXPECT_EQ(suite->FetchInfo().lastFetchStatus, LastFetchStatus::Pending);
    // After one frame nothing may have arrived; after three there must be exactly one outcome. The
    // fetch may therefore finish in the second or the third frame.
    Frames(1);
    EXPECT_TRUE(outcomes.empty());  // never within the frame of the request
    Frames(2);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0], c.outcome);
    const ConfigInfo info = suite->FetchInfo();
    EXPECT_EQ(info.lastFetchStatus, c.status);
    if (c.status == LastFetchStatus::Failure) {
      EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Error);
    } else {
      // Three frames are only 0.05 seconds, so the time still shows the starting second.
      EXPECT_EQ(FormatIso(info.fetchTime), "2024-03-09 20:15:00");
    }
    EXPECT_EQ(!log.errors.empty(), c.logsError) << log.errors;
  }
}

TEST_F(LocalAnalyticsTest, FetchedValuesShowOnlyAfterActivationOverTheDefaults) {
  WriteRemote(R"({"config_test_int": 7, "config_test_bool": true, "config_test_float": 2.5,
                  "config_test_string": "remote", "nested": {"a": 1}})");
  Make();
  suite->SetConfigDefaults({{"config_test_int", ConfigValue::Of(1)},
                            {"config_test_string", ConfigValue::Of("default local string")},
                            {"only_default", ConfigValue::Of(true)}});
  LogCapture log;
  // The fetch is given an empty callback and must still run to its end.
  suite->FetchConfig(0, {});
  Frames(3);
  EXPECT_TRUE(log.Contains("\"nested\" is not a plain value"));
  // The fetched 7 is held back: until activation the default 1 is what readers get.
  EXPECT_EQ(suite->GetConfigValue("config_test_int").LongValue(), 1);
  EXPECT_EQ(suite->GetConfigValue("config_test_int").source, ConfigValueSource::Default);

  std::vector<bool> activated;
  // Both calls are answered in the same frame and in order. The first takes over the fetched
  // values and reports true; the second finds nothing new and reports false.
  suite->ActivateFetchedConfig([&](TaskOutcome, bool a) { activated.push_back(a); });
  suite->ActivateFetchedConfig([&](TaskOutcome, bool a) { activated.push_back(a); });
  Frames(1);
  EXPECT_EQ(activated, (std::vector<bool>{true, false}));
  EXPECT_EQ(suite->GetConfigValue("config_test_int").LongValue(), 7);
  EXPECT_EQ(suite->GetConfigValue("config_test_int").source, ConfigValueSource::Remote);
  EXPECT_TRUE(suite->GetConfigValue("config_test_bool").BooleanValue());
  EXPECT_EQ(suite->GetConfigValue("config_test_float").DoubleValue(), 2.5);
  EXPECT_EQ(suite->GetConfigValue("config_test_string").StringValue(), "remote");
  EXPECT_TRUE(suite->GetConfigValue("only_default").BooleanValue());
  EXPECT_EQ(suite->GetConfigValue("unknown").source, ConfigValueSource::Static);
  // The object was refused when the file was fetched, so its key reads like one that is unknown.
  EXPECT_EQ(suite->GetConfigValue("nested").source, ConfigValueSource::Static);
}

TEST_F(LocalAnalyticsTest, FetchesJoinTheOneInFlightAndExpiryZeroAlwaysReadsTheFile) {
  WriteRemote(R"({"k": 1})");
  Make();
  int done = 0;
  // Adds one for a completed fetch and nothing for a fault, so a total of 2 means that both
  // callers were answered with success.
  suite->FetchConfig(0, [&](TaskOutcome o) { done += o == TaskOutcome::Completed; });
  suite->FetchConfig(0, [&](TaskOutcome o) { done += o == TaskOutcome::Completed; });
  Frames(3);
  EXPECT_EQ(done, 2);

  // The file changes: a fetch with expiry 0 sees it, one within the expiry does not.
  std::filesystem::remove(folder / LocalAnalyticsSettings::kRemoteConfigFileName);
  std::vector<TaskOutcome> outcomes;
  // Only a few frames have passed since the last good fetch, far less than 3600 seconds, so this
  // completes although the file is gone. The next one, with expiry 0, has to read it and faults.
  suite->FetchConfig(3600, [&](TaskOutcome o) { outcomes.push_back(o); });
  Frames(3);
  suite->FetchConfig(0, [&](TaskOutcome o) { outcomes.push_back(o); });
  Frames(3);
  EXPECT_EQ(outcomes, (std::vector<TaskOutcome>{TaskOutcome::Completed, TaskOutcome::Faulted}));
}

TEST_F(LocalAnalyticsTest, AnotherRemoteFileCanBeNamed) {
  const std::filesystem::path other = folder / "elsewhere.json";
  ASSERT_TRUE(WriteFileAtomic(other, R"({"k": "v"})"));
  LocalAnalyticsSettings s;
  // The folder holds no file under the usual name, so a completed fetch shows that this one was
  // read.
  s.remoteConfigFile = other;
  Make(s);
  std::vector<TaskOutcome> outcomes;
  suite->FetchConfig(0, [&](TaskOutcome o) { outcomes.push_back(o); });
  Frames(3);
  EXPECT_EQ(outcomes, std::vector<TaskOutcome>{TaskOutcome::Completed});
}

TEST_F(LocalAnalyticsTest, TheDependencyCheckReportsTheConfiguredStatusLater) {
  LocalAnalyticsSettings s;
  s.dependencyStatus = DependencyStatus::UnavailableMissing;
  Make(s);
  std::vector<DependencyStatus> got;
  suite->CheckAndFixDependencies([&](DependencyStatus d) { got.push_back(d); });
  EXPECT_TRUE(got.empty());
  Frames(1);
  EXPECT_EQ(got, std::vector<DependencyStatus>{DependencyStatus::UnavailableMissing});
}

// [SECTION] push token

TEST_F(LocalAnalyticsTest, ThePushTokenIsMadeOnceKeptAndNeverLogged) {
  LogCapture log;
  std::vector<std::string> tokens;
  // One run of the game up to its token. The listener is set before the default app is used, and
  // the frame that follows delivers the token to it.
  auto start = [&] {
    Make();
    suite->SetTokenReceivedListener([&](const std::string& t) { tokens.push_back(t); });
    suite->UseDefaultApp();
    Frames(1);
  };
  engine->random.Seed(11);
  start();
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].size(), 64u);
  EXPECT_EQ(tokens[0].find_first_not_of("0123456789abcdef"), std::string::npos);

  // A restart with another seed reads the kept token.
  engine->random.Seed(99);
  start();
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[1], tokens[0]);
  EXPECT_EQ(log.infos.find(tokens[0]), std::string::npos);
  EXPECT_EQ(log.errors.find(tokens[0]), std::string::npos);

  // A damaged file is moved aside and a new token made.
  ASSERT_TRUE(WriteFileAtomic(folder / LocalAnalyticsSettings::kPushTokenFileName, "garbage"));
  start();
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_NE(tokens[2], tokens[0]);
  EXPECT_EQ(tokens[2].size(), 64u);
  EXPECT_TRUE(log.Contains("damaged"));
  EXPECT_EQ(log.errors.find("garbage"), std::string::npos);
}

TEST_F(LocalAnalyticsTest, ThePushTokenIsReadableByItsOwnerOnlyFromItsFirstByte) {
  testfs::ModeRecordingLayer layer;
  {
    // The recording layer is in place only within this block, which therefore has to include the
    // frame that ends with the token stored.
    testfs::ScopedFileLayer scoped(layer);
    Make();
    suite->UseDefaultApp();
    Frames(1);
  }
  // Looks at the mode the temporary file was created with. Checking the finished file alone would
  // miss a moment in which others could read the token.
  const mode_t created =
      layer.ModeOf(std::string(LocalAnalyticsSettings::kPushTokenFileName) + ".tmp-");
  EXPECT_EQ(created, 0600u) << "the temporary file holds the token too";
  // The mask drops the set-user, set-group and sticky bits, leaving the nine read, write and
  // execute bits to compare.
  EXPECT_EQ(
      std::filesystem::status(suite->pushTokenFile()).permissions() & std::filesystem::perms::all,
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(LocalAnalyticsTest, EventsAreNeverAppendedThroughALink) {
  ASSERT_TRUE(WriteFileAtomic(folder / "victim.txt", "precious\n"));
  // The link's target is relative, so it is resolved from the link's own folder and leads to the
  // file just written.
  std::filesystem::create_symlink("victim.txt", folder / LocalAnalyticsSettings::kEventsFileName);
  LogCapture log;
  Make();
  suite->LogLogin();
  EXPECT_EQ(ReadFile(folder / "victim.txt"), "precious\n");
  EXPECT_TRUE(log.Contains("cannot append")) << log.errors;
}

TEST_F(LocalAnalyticsTest, PushMessagesReachTheListenerOnALaterFrame) {
  Make();
  std::vector<std::string> from;
  suite->SetMessageReceivedListener([&](const PushMessage& m) { from.push_back(m.from); });
  PushMessage m;
  m.from = "sender-1";
  suite->DeliverMessage(m);
  EXPECT_TRUE(from.empty());
  Frames(1);
  EXPECT_EQ(from, std::vector<std::string>{"sender-1"});
}

}  // namespace
}  // namespace zd
