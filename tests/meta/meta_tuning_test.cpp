// The "meta" section of the tuning file.
#include "content/meta_tuning.h"

#include <gtest/gtest.h>

#include "content/scene_tuning.h"
#include "platform/log.h"

namespace content {
namespace {

using nlohmann::json;

// Checks how MetaTuning is read from JSON: first that the built-in tuning file and the defaults in
// the code agree, then how single values are accepted or refused. A LogCapture collects the
// errors, so a test can tell a quiet fallback from a reported one. A refused value must leave the
// default in place, and an absent section is no error.
TEST(MetaTuningTest, TheBuiltInFileHoldsTheDefaults) {
  zd::LogCapture log;
  MetaTuning built = MetaTuning::FromJson(LoadTuningJson(""));
  MetaTuning defaults;
  EXPECT_EQ(log.errors, "");
  EXPECT_EQ(built.multiplierSegments, defaults.multiplierSegments);
  EXPECT_EQ(built.gunNames, defaults.gunNames);
  EXPECT_EQ(built.priceUnlockGun, defaults.priceUnlockGun);
  EXPECT_EQ(built.heroNamesNear, defaults.heroNamesNear);
  EXPECT_EQ(built.heroNamesFar, defaults.heroNamesFar);
  EXPECT_EQ(built.heroNamesPhep, defaults.heroNamesPhep);
  // Written out as numbers because the comparison above would still pass if the file and the
  // defaults were changed together.
  EXPECT_EQ(built.priceUnlockGun,
            (std::vector<int32_t>{0, 1000, 1500, 2000, 2500, 3000, 3500, 4000}));
}

TEST(MetaTuningTest, WellFormedValuesAreTakenAndMalformedOnesLoggedAndIgnored) {
  struct Case {
    const char* text;
    bool logged;
  };
  const Case cases[] = {
      {R"({"meta": {"multiplierSegments": [2, 10]}})", false},
      {R"({"meta": {"multiplierSegments": [2]}})", true},        // one wedge is a disc
      {R"({"meta": {"multiplierSegments": [2, 0, 3]}})", true},  // a multiplier of 0
      {R"({"meta": {"multiplierSegments": [1,2,3,4,5,6,7,8,9,1,2,3,4]}})", true},
      {R"({"meta": {"priceUnlockGun": [0, 1, 2, 3, 4, 5, 6]}})", true},  // seven guns
      {R"({"meta": {"priceUnlockGun": [0, 1, 2, 3, 4, 5, 6, -7]}})", true},
      {R"({"meta": {"gunNames": ["a", "b", "c", "d", "e", "f", "g", 8]}})", true},
      {R"({"meta": {"ringRadius": -4}})", true},
      {R"({"meta": {"unlockedHeroModelScale": 2.5}})", false},
      {R"({"meta": 3})", true},
      {R"({})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh capture for each case, so an error logged by an earlier one is not counted again.
    zd::LogCapture log;
    MetaTuning t = MetaTuning::FromJson(json::parse(c.text));
    EXPECT_EQ(!log.errors.empty(), c.logged) << log.errors;
    // Only refused cases are compared with the defaults; a list with one bad entry is dropped
    // whole, so its good entries do not get through either.
    if (c.logged) {
      MetaTuning d;
      EXPECT_EQ(t.multiplierSegments, d.multiplierSegments);
      EXPECT_EQ(t.priceUnlockGun, d.priceUnlockGun);
      EXPECT_EQ(t.gunNames, d.gunNames);
      EXPECT_EQ(t.ringRadius, d.ringRadius);
    }
  }
  // The loop only proves that good input logs nothing. This checks that the value is really used.
  EXPECT_EQ(MetaTuning::FromJson(json::parse(R"({"meta": {"multiplierSegments": [2, 10]}})"))
                .multiplierSegments,
            (std::vector<int32_t>{2, 10}));
}

}  // namespace
}  // namespace content
