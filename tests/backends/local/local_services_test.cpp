/*
 * Checks how the settings of the local services are gathered and put to use. Options are picked
 * out of the command line, advertising settings are read from a file in the data folder, and
 * installing merges them, with the command line winning over the file and the file over the
 * defaults. Installing also registers the services globally and ties them to the engine's frames.
 * Along the way the tests make sure that a secret key does not turn up in error texts, usage or
 * logs.
 */
#include "backends/local/local_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/temp_data_folder.h"
#include "platform/atomic_file.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services.h"

namespace zd {
namespace {

using Args = std::vector<std::string>;

// [SECTION] options

TEST(LocalServiceOptions, OursAreTakenAndTheRestIsHandedBackInOrder) {
  LocalServiceOptions o;
  LocalOptionsResult r = ParseLocalServiceOptions(
      {"--headless", "--ad-fill-rate", "0.25", "--seed", "3", "--remote-config", "rc.json",
       "--ad-load-failures", "-1", "--analytics-unavailable", "--ad-countdown", "2.5", "--frames",
       "10", "--ad-display-failures", "2", "--ad-load-delay", "0"},
      o);
  EXPECT_EQ(r.error, "");
  // Options that belong to others come back with their values and in their old order, although
  // ours stood between them.
  EXPECT_EQ(r.rest, (Args{"--headless", "--seed", "3", "--frames", "10"}));
  EXPECT_EQ(o.ads.fillRate, 0.25);
  EXPECT_EQ(o.ads.loadFailures, -1);
  EXPECT_EQ(o.ads.displayFailures, 2);
  EXPECT_EQ(o.ads.countdownSeconds, 2.5);
  EXPECT_EQ(o.ads.loadDelaySeconds, 0.0);
  // An option that was not given stays unset rather than empty, so that installing can tell it
  // from a given one and leave the file's value alone.
  EXPECT_FALSE(o.ads.sdkKey.has_value());
  EXPECT_EQ(o.remoteConfigFile, std::filesystem::path("rc.json"));
  EXPECT_TRUE(o.analyticsUnavailable);
}

TEST(LocalServiceOptions, BadValuesAreReportedAndSecretsNeverEchoed) {
  struct Case {
    Args args;
    const char* error;  // a part of the first error
  };
  // Two values are easy to let through by mistake: "nan" is a number to many parsers but compares
  // false with everything, so a plain test for less than zero misses it, and 99999999999 is whole
  // but larger than a 32-bit integer can hold (2147483647).
  const Case cases[] = {
      {{"--ad-fill-rate", "1.5"}, "--ad-fill-rate takes a share from 0 to 1, not \"1.5\""},
      {{"--ad-fill-rate", "half"}, "not \"half\""},
      {{"--ad-load-delay", "-1"}, "--ad-load-delay takes seconds >= 0"},
      {{"--ad-countdown", "nan"}, "--ad-countdown takes seconds >= 0"},
      {{"--ad-load-failures", "2.5"}, "--ad-load-failures takes a whole number"},
      {{"--ad-display-failures", "99999999999"}, "--ad-display-failures takes a whole number"},
      {{"--ad-sdk-key"}, "--ad-sdk-key needs a value"},
      {{"--ad-sdk-key", ""}, "--ad-sdk-key needs a key"},
      {{"--ad-unit-id", ""}, "--ad-unit-id needs an identifier"},
      {{"--remote-config"}, "--remote-config needs a file"},
      {{"--remote-config", ""}, "--remote-config needs a file"},
      // The first error wins; later good options still apply.
      {{"--ad-countdown", "x", "--ad-fill-rate", "2"}, "--ad-countdown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    LocalServiceOptions o;
    LocalOptionsResult r = ParseLocalServiceOptions(c.args, o);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    // An option of ours with a bad value is still taken out, together with that value, and is not
    // passed on as if it belonged to someone else.
    EXPECT_TRUE(r.rest.empty());
  }
  LocalServiceOptions o;
  const std::string key = "sdk-key-that-must-stay-private";
  LocalOptionsResult r =
      ParseLocalServiceOptions({"--ad-sdk-key", key, "--ad-unit-id", "abc", "--ad-fill-rate"}, o);
  // Compared in full, so the error cannot also carry the key that was parsed just before it.
  EXPECT_EQ(r.error, "--ad-fill-rate needs a value");
  EXPECT_EQ(o.ads.sdkKey, key);
  EXPECT_EQ(o.ads.rewardedUnitId, "abc");
  EXPECT_EQ(LocalServicesUsage().find(key), std::string::npos);
}

TEST(LocalServiceOptions, TheUsageNamesEveryOption) {
  const std::string usage = LocalServicesUsage();
  // This list is kept by hand: a new option is checked only once it is added here.
  for (const char* option : {"--ad-fill-rate", "--ad-load-delay", "--ad-load-failures",
                             "--ad-display-failures", "--ad-countdown", "--ad-sdk-key",
                             "--ad-unit-id", "--remote-config", "--analytics-unavailable"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// [SECTION] the settings file

class LocalAdSettingsFile : public game::testing::TempDataFolder {
 protected:
  void Write(const std::string& text) {
    ASSERT_TRUE(EnsureFolder(folder));
    ASSERT_TRUE(WriteFileAtomic(folder / LocalAdSettings::kFileName, text));
  }
};

TEST_F(LocalAdSettingsFile, AMissingFileGivesTheDefaults) {
  LogCapture log;
  LocalAdSettings s = LoadAdSettings(folder);
  EXPECT_EQ(s.fillRate, 1);
  EXPECT_EQ(s.loadDelaySeconds, 1);
  EXPECT_EQ(s.countdownSeconds, 5);
  EXPECT_EQ(s.loadFailures, 0);
  EXPECT_EQ(s.displayFailures, 0);
  EXPECT_EQ(s.sdkKey, "");
  // Having no settings file is normal and logs no error.
  EXPECT_EQ(log.errors, "");
}

TEST_F(LocalAdSettingsFile, GoodValuesAreReadAndBadOnesKeepTheirDefaultsUnnamed) {
  const std::string secret = "a-secret-sdk-key";
  // The text is put together around the secret, so the value in the file and the one searched for
  // in the log are the same string. One wrong value does not spoil the others: each setting is
  // judged by itself.
  Write(R"({"fillRate": 0.5, "loadDelaySeconds": 2, "countdownSeconds": -3,
            "loadFailures": 2, "displayFailures": 1.5, "rewardedUnitId": "0011223344556677",
            "sdkKey": ")" +
        secret + R"(", "colour": "blue"})");
  LogCapture log;
  LocalAdSettings s = LoadAdSettings(folder);
  EXPECT_EQ(s.fillRate, 0.5);
  EXPECT_EQ(s.loadDelaySeconds, 2);
  EXPECT_EQ(s.countdownSeconds, 5);  // negative: kept
  EXPECT_EQ(s.loadFailures, 2);
  EXPECT_EQ(s.displayFailures, 0);  // not whole: kept
  EXPECT_EQ(s.sdkKey, secret);
  EXPECT_EQ(s.rewardedUnitId, "0011223344556677");
  EXPECT_TRUE(log.Contains("\"countdownSeconds\" has a wrong value"));
  EXPECT_TRUE(log.Contains("\"displayFailures\" has a wrong value"));
  EXPECT_TRUE(log.Contains("unknown setting \"colour\""));

  // A key of the wrong type is named, its value is not.
  Write(R"({"sdkKey": 12345678901})");
  LogCapture again;
  EXPECT_EQ(LoadAdSettings(folder).sdkKey, "");
  EXPECT_TRUE(again.Contains("\"sdkKey\" has a wrong value"));
  EXPECT_FALSE(again.Contains("12345678901"));
  // The first capture covers the load that really read the secret, so this is where a leaked key
  // would show.
  EXPECT_EQ(log.errors.find(secret), std::string::npos);
}

TEST_F(LocalAdSettingsFile, AnUnreadableFileIsLoggedAndLeftInPlace) {
  Write("{ not json");
  LogCapture log;
  LocalAdSettings s = LoadAdSettings(folder);
  EXPECT_EQ(s.fillRate, 1);
  EXPECT_TRUE(log.Contains("cannot be read"));
  // The file keeps its name and place, so settings written by hand can still be corrected there.
  EXPECT_TRUE(std::filesystem::exists(folder / LocalAdSettings::kFileName));
}

// [SECTION] installing

class InstallLocalServicesTest : public game::testing::TempDataFolder {
 protected:
  // The registry is global and outlives the test, while the services made in the test body are
  // destroyed before this runs. Resetting it keeps the next test from starting with them.
  void TearDown() override {
    Services::Get().Reset();
    TempDataFolder::TearDown();
  }
};

TEST_F(InstallLocalServicesTest, TheCommandLineOverridesTheFileAndTheServicesAreInstalled) {
  ASSERT_TRUE(EnsureFolder(folder));
  ASSERT_TRUE(WriteFileAtomic(folder / LocalAdSettings::kFileName,
                              R"({"fillRate": 0.5, "countdownSeconds": 7, "sdkKey": "file"})"));
  LocalServiceOptions o;
  ASSERT_EQ(ParseLocalServiceOptions({"--ad-countdown", "3", "--ad-sdk-key", "cli"}, o).error, "");

  Engine engine;
  // The countdown is 7 in the file and 3 on the command line, so 3 must come out. The fill rate
  // stands only in the file and is kept.
  LocalServices s = InstallLocalServices(engine, folder, o);
  EXPECT_EQ(s.adSettings.fillRate, 0.5);        // from the file
  EXPECT_EQ(s.adSettings.countdownSeconds, 3);  // the command line wins
  EXPECT_EQ(s.adSettings.sdkKey, "cli");
  EXPECT_EQ(&Services::Get().ads(), s.ads.get());
  EXPECT_EQ(&Services::Get().analytics(), s.analytics.get());
  EXPECT_EQ(&Services::Get().notifications(), s.notifications.get());
  // No remote configuration file was named in the options, so the usual name inside the data
  // folder applies.
  EXPECT_EQ(s.analytics->remoteConfigFile(), folder / "remote_config.json");

  // The pumps run with the engine's frame: a load completes without anyone ticking.
  s.ads->SetSdkKey("cli");
  s.ads->Initialize();
  s.ads->LoadRewardedAd("unit");
  // Ninety frames make 1.5 seconds, more than the default load delay of 1 second, which neither
  // the file nor the command line changes here.
  for (int i = 0; i < 90; ++i) engine.Frame(1.0 / 60);
  EXPECT_TRUE(s.ads->IsRewardedAdReady("unit"));
}

TEST_F(InstallLocalServicesTest, AnEngineMadeLaterPutsInertServicesBack) {
  {
    // Both the services and their engine end with this block, the services first, because locals
    // are destroyed in reverse order.
    Engine first;
    LocalServices s = InstallLocalServices(first, folder, {});
    EXPECT_EQ(&Services::Get().ads(), s.ads.get());
  }
  Engine second;
  EXPECT_FALSE(Services::Get().ads().IsRewardedAdReady("unit"));
  // Tests the type and not the address, since a new object could happen to lie where the old one
  // was. The call before it shows that the replacement can be used and simply has no ad ready.
  EXPECT_EQ(dynamic_cast<LocalAdService*>(&Services::Get().ads()), nullptr);
}

}  // namespace
}  // namespace zd
