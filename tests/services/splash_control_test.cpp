#include "services/splash_control.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/splash_scene.h"
#include "persistence/pref_keys.h"
#include "persistence/temp_data_folder.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/services.h"
#include "services/analytics_control.h"
#include "services/constance_game.h"
#include "services/notification_manager.h"

namespace game {
namespace {

// RunSeconds counts 60 frames to the second, so the two must change together.
constexpr double kFrame = 1.0 / 60;

class SplashTest : public testing::TempDataFolder {
 protected:
  std::optional<zd::Engine> engine;
  std::optional<zd::PrefStore> prefs;
  int gameSceneBuilds = 0;
  std::vector<double> gameSceneBuiltAt;  // seconds after the splash started

  void TearDown() override {
    // The engine goes first, since its scene was registered with a reference to the store. The
    // services and the ConstanceGame state are shared by the whole process and would otherwise
    // leak into the next test.
    engine.reset();
    zd::Services::Get().Reset();
    ConstanceGame::ResetForNewRun();
    TempDataFolder::TearDown();
  }
  // One application start: a new engine and store over the data folder, on the splash.
  void StartApp() {
    // The old engine is dropped before its store is replaced, so no controller is left with a
    // store that is gone.
    engine.reset();
    engine.emplace();
    prefs.emplace(folder);
    gameSceneBuilds = 0;
    gameSceneBuiltAt.clear();
    content::RegisterSplashScene(*engine, *prefs);
    // The real game scene belongs to the session; a stand-in counts its loads.
    engine->scenes.Register(SplashControl::kGameScene, [this](zd::Scene& s) {
      ++gameSceneBuilds;
      gameSceneBuiltAt.push_back(engine->time.time);
      s.CreateObject("GameStandIn");
    });
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(engine->LoadSceneNow(content::kSplashScene));
  }
  void RunSeconds(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product that falls just under a whole number
    // does not lose one: 0.1 seconds is 6 frames.
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) engine->Frame(kFrame);
  }
  int32_t Pref(const IntPref& p) const { return prefs->GetInt(p.key, p.defaultValue); }
};

TEST_F(SplashTest, TheFirstStartCountsOneAndLeavesTheTutorialAlone) {
  StartApp();
  RunSeconds(0.1);
  EXPECT_EQ(Pref(PrefKeys::CountOpenAds), 1);
  EXPECT_EQ(Pref(PrefKeys::Tutorial1), 0);
  // The 0 above is therefore the default value and not something the start wrote.
  EXPECT_FALSE(prefs->HasKey(PrefKeys::Tutorial1.key));
  // Written at once: a fresh store over the folder reads it.
  EXPECT_EQ(zd::PrefStore(folder).GetInt(PrefKeys::CountOpenAds.key, 0), 1);
}

TEST_F(SplashTest, ALaterStartClosesAnUnfinishedTutorial) {
  struct Case {
    int32_t startsBefore;
    std::optional<int32_t> tutorial;  // none: never written
    int32_t tutorialAfter;
  };
  // With one earlier start and the tutorial at 1, the count becomes 2 and the tutorial 3. The
  // missing key and the 0 are closed the same way. In the last row there was no earlier start, so
  // the 2 stays.
  const Case cases[] = {
      {1, 1, 3}, {1, 2, 3}, {1, std::nullopt, 3}, {1, 0, 3}, {4, 3, 3}, {0, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "starts " << c.startsBefore << ", tutorial "
                                      << (c.tutorial ? std::to_string(*c.tutorial) : "none"));
    // Engine and store from the case before are let go before the folder is wiped, so each case
    // starts from its seed alone.
    engine.reset();
    prefs.reset();
    std::filesystem::remove_all(folder);
    {
      // The seeding store lives only in this block and is gone before StartApp opens its own.
      zd::PrefStore seed(folder);
      // For no earlier starts the key stays absent, as on a new installation.
      if (c.startsBefore > 0) seed.SetInt(PrefKeys::CountOpenAds.key, c.startsBefore);
      if (c.tutorial) seed.SetInt(PrefKeys::Tutorial1.key, *c.tutorial);
    }
    StartApp();
    RunSeconds(0.1);
    EXPECT_EQ(Pref(PrefKeys::CountOpenAds), c.startsBefore + 1);
    EXPECT_EQ(Pref(PrefKeys::Tutorial1), c.tutorialAfter);
  }
}

TEST_F(SplashTest, TwoStartsInARow) {
  StartApp();
  RunSeconds(0.1);
  prefs->SetInt(PrefKeys::Tutorial1.key, 2);  // left during the lesson
  StartApp();
  RunSeconds(0.1);
  EXPECT_EQ(Pref(PrefKeys::CountOpenAds), 2);
  EXPECT_EQ(Pref(PrefKeys::Tutorial1), 3);
}

TEST_F(SplashTest, TheGameSceneIsRequestedOnceSixSecondsAfterTheSplashStarted) {
  StartApp();
  const double started = engine->time.time;
  // 5.9 seconds and then 0.2 more put one check on each side of the six-second mark.
  RunSeconds(5.9);
  EXPECT_EQ(gameSceneBuilds, 0);
  EXPECT_EQ(engine->activeSceneName(), content::kSplashScene);
  RunSeconds(0.2);
  EXPECT_EQ(gameSceneBuilds, 1);
  EXPECT_EQ(engine->activeSceneName(), SplashControl::kGameScene);
  ASSERT_EQ(gameSceneBuiltAt.size(), 1u);
  // The load can only happen on a frame, so two frames, about 0.033 seconds, are allowed.
  EXPECT_NEAR(gameSceneBuiltAt[0] - started, 6.0, 2 * kFrame);
  // A long further run shows that the request is not repeated once the splash is gone.
  RunSeconds(20);
  EXPECT_EQ(gameSceneBuilds, 1);
  EXPECT_EQ(engine->scene.FindPath("SplashControl"), nullptr);
}

TEST_F(SplashTest, TheWaitDoesNotDependOnTheServices) {
  // With the inert services nothing ever becomes ready; the splash still moves on.
  StartApp();
  RunSeconds(6.1);
  EXPECT_FALSE(ConstanceGame::IS_COMPLETE_ANALYTICS);
  EXPECT_EQ(gameSceneBuilds, 1);
}

TEST_F(SplashTest, TheSplashSceneHoldsItsControllersAndWhatTheAppAdds) {
  engine.emplace();
  prefs.emplace(folder);
  // StartApp passes no callback, so this test registers the scene itself to try the hook through
  // which the application adds objects.
  content::RegisterSplashScene(*engine, *prefs, [](zd::Scene& s) {
    s.CreateObject("AdsController")->dontDestroyOnLoad = true;
  });
  ASSERT_TRUE(engine->LoadSceneNow(content::kSplashScene));
  EXPECT_NE(engine->scene.FindPath("AdsController"), nullptr);
  for (const char* name : {"Main Camera", "SplashCanvas", "SplashCanvas/Title", "SplashControl",
                           "AnalyticsControl", "NotificationManager"})
    EXPECT_NE(engine->scene.FindPath(name), nullptr) << name;
  EXPECT_NE(engine->scene.FindPath("SplashControl")->GetComponent<SplashControl>(), nullptr);
  EXPECT_NE(engine->scene.FindPath("AnalyticsControl")->GetComponent<AnalyticsControl>(), nullptr);
  EXPECT_NE(engine->scene.FindPath("NotificationManager")->GetComponent<NotificationManager>(),
            nullptr);
}

TEST(SplashControl, WithoutAStoreItLogsAndStillLoadsTheGame) {
  zd::Engine engine;
  int builds = 0;
  engine.scenes.Register(SplashControl::kGameScene, [&](zd::Scene&) { ++builds; });
  zd::LogCapture log;
  engine.scene.CreateObject("SplashControl")->AddComponent<SplashControl>();
  // 365 frames are about 6.08 seconds, just past the wait.
  for (int i = 0; i < 6 * 60 + 5; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(log.Contains("no preference store"));
  EXPECT_EQ(builds, 1);
}

}  // namespace
}  // namespace game
