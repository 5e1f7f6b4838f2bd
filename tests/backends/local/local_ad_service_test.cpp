/*
 * Drives the local ad service inside a real engine, frame by frame, and compares what its
 * listeners hear, in order, with lists of short strings. A test makes and initialises a service,
 * loads a video, shows it and runs frames between the steps, because news waits in the engine's
 * main-thread queue until a frame delivers it. Taking the recorded calls empties the record, so a
 * comparison covers just what came since the last one. The video itself is looked up in the scene
 * by its object path, which tells whether it is on screen.
 */
#include "backends/local/local_ad_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/local/local_ad_overlay.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace zd {
namespace {

constexpr double kFrame = 1.0 / 60;
// The default settings accept this id; a service whose settings name another unit refuses to load
// it.
const std::string kUnit = "0123456789abcdef";

using Calls = std::vector<std::string>;

// What reached the game's listeners, in order.
struct AdRecorder {
  Calls calls;
  // The listeners hold a pointer to this recorder, so it must not move or go away while the
  // service can still report. Failures carry the error code's name, so comparing text tells one
  // failure from another.
  void Attach(AdService& ads) {
    ads.SetInitializedListener([this](const AdConfiguration&) { calls.push_back("initialized"); });
    RewardedAdListeners l;
    l.onLoaded = [this](const std::string&, const AdInfo&) { calls.push_back("loaded"); };
    l.onLoadFailed = [this](const std::string&, const AdError& e, const AdInfo&) {
      calls.push_back(std::string("load failed ") + AdErrorCodeName(e.code));
    };
    l.onDisplayFailed = [this](const std::string&, const AdError& e, const AdInfo&) {
      calls.push_back(std::string("display failed ") + AdErrorCodeName(e.code));
    };
    l.onDisplayed = [this](const std::string&, const AdInfo&) { calls.push_back("displayed"); };
    l.onClicked = [this](const std::string&, const AdInfo&) { calls.push_back("clicked"); };
    l.onHidden = [this](const std::string&, const AdInfo&) { calls.push_back("hidden"); };
    l.onReceivedReward = [this](const std::string&, const AdReward&, const AdInfo&) {
      calls.push_back("reward");
    };
    l.onRevenuePaid = [this](const std::string&, const AdInfo&) { calls.push_back("revenue"); };
    ads.SetRewardedListeners(std::move(l));
  }
  // The calls since the last Take.
  Calls Take() {
    Calls out;
    out.swap(calls);
    return out;
  }
};

class LocalAdServiceTest : public ::testing::Test {
 protected:
  // Declared before the service so that it is destroyed after it: members go in reverse order, and
  // the service is attached to this engine.
  Engine engine;
  std::unique_ptr<LocalAdService> ads;
  AdRecorder recorder;

  void TearDown() override { Services::Get().Reset(); }

  // A second call replaces the service: the new one is built first, then the assignment destroys
  // the old one. The engine and the recorded calls carry over, so callers drop old news with Take.
  void Make(LocalAdSettings settings = {}) {
    ads = std::make_unique<LocalAdService>(std::move(settings));
    ads->AttachTo(engine);
    recorder.Attach(*ads);
  }
  // Made and initialised, with the news delivered.
  void MakeReady(LocalAdSettings settings = {}) {
    Make(std::move(settings));
    ads->Initialize();
    Run(kFrame);
    recorder.Take();
  }
  void Run(double seconds) {
    // Adding 1/60 repeatedly can end a hair below the target, and the 1e-9 keeps that from costing
    // an extra frame. Part frames round up; Run(kFrame) is exactly one frame and Run(0.9) is 54.
    for (double t = 0; t < seconds - 1e-9; t += kFrame) engine.Frame(kFrame);
  }
  void LoadAndWait() {
    ads->LoadRewardedAd(kUnit);
    Run(ads->settings().loadDelaySeconds + 3 * kFrame);
  }
  GameObject* Overlay(const char* part = "") const {
    return engine.scene.FindPath(std::string(LocalAdOverlay::kName) + part);
  }
  void TapAt(Vec2 p) {
    engine.input.FeedTouchDown(0, p);
    engine.Frame(kFrame);
    engine.input.FeedTouchUp(0, p);
    engine.Frame(kFrame);
  }
};

// [SECTION] loading

TEST_F(LocalAdServiceTest, AVideoIsReadyOnlyAfterTheLoadDelay) {
  LocalAdSettings s;
  s.loadDelaySeconds = 1;
  MakeReady(s);
  EXPECT_FALSE(ads->IsRewardedAdReady(kUnit));
  ads->LoadRewardedAd(kUnit);
  ads->LoadRewardedAd(kUnit);  // joins the load in flight
  // 0.9 s falls short of the 1 s delay and the later 0.2 s passes it. The single "loaded" at the
  // end shows that both requests shared one load.
  Run(0.9);
  EXPECT_FALSE(ads->IsRewardedAdReady(kUnit));
  EXPECT_TRUE(recorder.calls.empty());
  Run(0.2);
  EXPECT_TRUE(ads->IsRewardedAdReady(kUnit));
  EXPECT_FALSE(ads->IsRewardedAdReady("fedcba9876543210"));
  EXPECT_EQ(recorder.Take(), Calls{"loaded"});
}

TEST_F(LocalAdServiceTest, LoadOutcomesFollowTheSettings) {
  struct Case {
    const char* name;
    LocalAdSettings settings;
    bool initialise;
    int loads;  // one after the other, each waited for
    Calls calls;
  };
  auto with = [](auto set) {
    LocalAdSettings s;
    s.loadDelaySeconds = 0.5;
    set(s);
    return s;
  };
  const Case cases[] = {
      {"full fill", with([](LocalAdSettings&) {}), true, 1, {"loaded"}},
      {"no fill",
       with([](LocalAdSettings& s) { s.fillRate = 0; }),
       true,
       2,
       {"load failed NoFill", "load failed NoFill"}},
      {"the first load fails",
       with([](LocalAdSettings& s) { s.loadFailures = 1; }),
       true,
       2,
       {"load failed NetworkError", "loaded"}},
      {"every load fails",
       with([](LocalAdSettings& s) { s.loadFailures = -1; }),
       true,
       3,
       {"load failed NetworkError", "load failed NetworkError", "load failed NetworkError"}},
      {"not initialised", with([](LocalAdSettings&) {}), false, 1, {"load failed NotInitialized"}},
      {"another unit than the account's",
       with([](LocalAdSettings& s) { s.rewardedUnitId = "aaaaaaaaaaaaaaaa"; }),
       true,
       1,
       {"load failed InvalidAdUnitId"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new service for each case starts its failure count afresh, so one case cannot use up
    // another's. A loadFailures of 1 is spent by the first load, while -1 still fails the third.
    Make(c.settings);
    if (c.initialise) ads->Initialize();
    Run(kFrame);
    recorder.Take();
    for (int i = 0; i < c.loads; ++i) LoadAndWait();
    EXPECT_EQ(recorder.Take(), c.calls);
    const bool lastLoaded = !c.calls.empty() && c.calls.back() == "loaded";
    EXPECT_EQ(ads->IsRewardedAdReady(kUnit), lastLoaded);
  }
}

TEST_F(LocalAdServiceTest, AFailedLoadIsNotRetriedByTheService) {
  LocalAdSettings s;
  s.loadFailures = 1;
  MakeReady(s);
  LoadAndWait();
  EXPECT_EQ(recorder.Take(), Calls{"load failed NetworkError"});
  Run(30);  // nothing comes by itself
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_FALSE(ads->IsRewardedAdReady(kUnit));
  // Showing with nothing loaded is answered through the listeners with a display failure, and no
  // overlay is created.
  ads->ShowRewardedAd(kUnit);
  Run(kFrame);
  EXPECT_EQ(recorder.Take(), Calls{"display failed FullscreenAdNotReady"});
  EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(LocalAdServiceTest, APartialFillRateDrawsFromTheEngineRandomSource) {
  LocalAdSettings s;
  s.fillRate = 0.5;
  s.loadDelaySeconds = 0;
  s.countdownSeconds = 0.1;
  auto outcomes = [&](uint64_t seed) {
    // The seed is set again and the service made anew for each run, so equal seeds must give the
    // same string of 24 letters.
    engine.random.Seed(seed);
    MakeReady(s);
    std::string out;
    for (int i = 0; i < 24; ++i) {
      LoadAndWait();
      Calls c = recorder.Take();
      out += c == Calls{"loaded"} ? 'L' : 'N';
      // A ready video is spent by showing it; watch it to clear the slot.
      if (ads->IsRewardedAdReady(kUnit)) {
        ads->ShowRewardedAd(kUnit);
        Run(s.countdownSeconds + 0.1);
        recorder.Take();
      }
    }
    return out;
  };
  const std::string first = outcomes(7);
  EXPECT_NE(first.find('L'), std::string::npos);
  EXPECT_NE(first.find('N'), std::string::npos);
  EXPECT_EQ(outcomes(7), first);
}

// [SECTION] showing

TEST_F(LocalAdServiceTest, AWatchedVideoRewardsOnceAtTheEndOfTheCountdownThenHides) {
  MakeReady();
  LoadAndWait();
  recorder.Take();
  ads->ShowRewardedAd(kUnit);
  EXPECT_TRUE(recorder.calls.empty());  // news comes through the queue, never in the call
  EXPECT_GT(engine.mainThread.Size(), 0u);
  EXPECT_FALSE(ads->IsRewardedAdReady(kUnit));  // spent
  Run(kFrame);
  EXPECT_EQ(recorder.Take(), (Calls{"displayed", "revenue"}));

  ASSERT_NE(Overlay(), nullptr);
  ASSERT_NE(Overlay("/Cover"), nullptr);
  ASSERT_NE(Overlay("/CloseButton"), nullptr);
  EXPECT_EQ(Overlay("/Title")->GetComponent<Text>()->text, "Test video");
  EXPECT_EQ(Overlay("/Countdown")->GetComponent<Text>()->text, "Reward in 5");
  const int overlayOrder = Overlay()->GetComponent<Canvas>()->sortOrder;
  EXPECT_GT(overlayOrder, 1000);

  // With the frame already run, about 289 of the 300 frames have passed and some 0.18 s are left.
  // The label still says 1, so seconds are rounded up; the next 0.3 s crosses the 5 s mark.
  Run(4.8);
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_EQ(Overlay("/Countdown")->GetComponent<Text>()->text, "Reward in 1");
  Run(0.3);
  EXPECT_EQ(recorder.Take(), (Calls{"reward", "hidden"}));
  EXPECT_EQ(Overlay(), nullptr);
  Run(10);
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(LocalAdServiceTest, TheCountdownRunsWhileTheGameIsPaused) {
  LocalAdSettings s;
  s.countdownSeconds = 2;
  MakeReady(s);
  LoadAndWait();
  recorder.Take();
  // Scaled time stands still from here, so the 2 s countdown has to run on unscaled time to end
  // within the 2.2 s below.
  engine.time.timeScale = 0;
  ads->ShowRewardedAd(kUnit);
  Run(2.2);
  EXPECT_EQ(recorder.Take(), (Calls{"displayed", "revenue", "reward", "hidden"}));
}

TEST_F(LocalAdServiceTest, ClosingEarlyHidesWithoutARewardAndTheGameBeneathGetsNoPress) {
  // A game button right under the close button.
  GameObject* gameCanvas = engine.scene.CreateObject("GameCanvas");
  gameCanvas->AddComponent<Canvas>()->sortOrder = 100;
  MakeReady();
  LoadAndWait();
  ads->ShowRewardedAd(kUnit);
  Run(kFrame);
  recorder.Take();

  GameObject* close = Overlay("/CloseButton");
  ASSERT_NE(close, nullptr);
  std::optional<Vec2> at = RectTransform::Of(*close).ScreenCenter();
  ASSERT_TRUE(at.has_value());
  GameObject* under = engine.scene.CreateObject("Under", &gameCanvas->transform);
  // Anchored to the top right corner and 400 units on a side, to lie beneath the close button
  // whose screen centre was taken above.
  RectTransform::Of(*under).Place({1, 1}, {400, 400}, {0, 0});
  int gamePresses = 0;
  under->AddComponent<Button>()->onClick.AddListener([&] { ++gamePresses; });
  engine.Frame(kFrame);

  Run(1);
  TapAt(*at);
  Run(kFrame);
  EXPECT_EQ(recorder.Take(), Calls{"hidden"});
  EXPECT_EQ(gamePresses, 0);
  EXPECT_EQ(Overlay(), nullptr);
  Run(6);  // the countdown would have ended by now
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_FALSE(ads->IsRewardedAdReady(kUnit));
}

TEST_F(LocalAdServiceTest, APressOnTheVideoReportsAClick) {
  MakeReady();
  LoadAndWait();
  ads->ShowRewardedAd(kUnit);
  Run(kFrame);
  recorder.Take();
  TapAt({540, 500});
  Run(kFrame);
  EXPECT_EQ(recorder.Take(), Calls{"clicked"});
  ASSERT_NE(Overlay(), nullptr);  // still playing
}

TEST_F(LocalAdServiceTest, ADisplayFailureSpendsTheVideoAndANewLoadShowsAgain) {
  LocalAdSettings s;
  // One failure is budgeted: the first show uses it up and the second plays. The failed show still
  // costs the loaded video, so a new load has to come between them.
  s.displayFailures = 1;
  s.countdownSeconds = 1;
  MakeReady(s);
  LoadAndWait();
  recorder.Take();
  ads->ShowRewardedAd(kUnit);
  Run(kFrame);
  EXPECT_EQ(recorder.Take(), Calls{"display failed AdDisplayFailed"});
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_FALSE(ads->IsRewardedAdReady(kUnit));

  LoadAndWait();  // as the ad controller does after a display failure
  EXPECT_EQ(recorder.Take(), Calls{"loaded"});
  ads->ShowRewardedAd(kUnit);
  Run(1.2);
  EXPECT_EQ(recorder.Take(), (Calls{"displayed", "revenue", "reward", "hidden"}));
}

TEST_F(LocalAdServiceTest, ASecondShowWhileOneIsPlayingFailsAndGrantsNothingMore) {
  MakeReady();
  LoadAndWait();
  ads->ShowRewardedAd(kUnit);
  Run(kFrame);
  recorder.Take();
  LoadAndWait();  // a second video loads while the first plays
  EXPECT_EQ(recorder.Take(), Calls{"loaded"});
  EXPECT_FALSE(ads->IsRewardedAdReady(kUnit));  // not while one is on screen
  // This refusal does not cost the second video. Unlike AdDisplayFailed, it leaves the video
  // loaded, and it becomes ready once the first one has hidden.
  ads->ShowRewardedAd(kUnit);
  Run(kFrame);
  EXPECT_EQ(recorder.Take(), Calls{"display failed FullscreenAdAlreadyShowing"});
  Run(5);
  EXPECT_EQ(recorder.Take(), (Calls{"reward", "hidden"}));
  EXPECT_TRUE(ads->IsRewardedAdReady(kUnit));  // the second one is still there
}

TEST_F(LocalAdServiceTest, AVideoPlaysOnAcrossASceneLoad) {
  int builds = 0;
  engine.scenes.Register("other", [&](Scene& s) {
    ++builds;
    s.CreateObject("Thing");
  });
  MakeReady();
  LoadAndWait();
  recorder.Take();
  ads->ShowRewardedAd(kUnit);
  Run(1);
  // The new scene is built within the next frame, and the overlay outlives the change. The 1 s
  // before and 4.5 s after add up to more than the 5 s countdown.
  engine.LoadScene("other");
  Run(kFrame);
  EXPECT_EQ(builds, 1);
  ASSERT_NE(Overlay(), nullptr);
  Run(4.5);
  EXPECT_EQ(recorder.Take(), (Calls{"displayed", "revenue", "reward", "hidden"}));
}

TEST_F(LocalAdServiceTest, AServiceThatIsGoneLeavesNoVideoAndNoNews) {
  MakeReady();
  LoadAndWait();
  ads->ShowRewardedAd(kUnit);
  Run(kFrame);
  recorder.Take();
  // Destroys the service in mid-video. The 6 s that follow cover the time of the reward and run
  // the queue, and the recorder is still alive, so a late call would show up in it.
  ads.reset();
  Run(6);
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_EQ(Overlay(), nullptr);
}

// [SECTION] the account

TEST_F(LocalAdServiceTest, TheAccountIsCheckedAndNeverLogged) {
  const std::string key(86, 'k');
  const std::string unit = "feedfacefeedface";
  LocalAdSettings s;
  s.sdkKey = key;
  s.rewardedUnitId = unit;
  s.countdownSeconds = 0.5;

  LogCapture log;
  Make(s);
  // A wrong key makes Initialize refuse: the listener hears nothing and the mismatch is logged.
  // The refusal is not final, as the right key and a second Initialize succeed on the same
  // service.
  ads->SetSdkKey("wrong key");
  ads->Initialize();
  Run(kFrame);
  EXPECT_TRUE(recorder.calls.empty());
  EXPECT_FALSE(ads->initialized());
  EXPECT_TRUE(log.Contains("does not match"));

  ads->SetSdkKey(key);
  ads->Initialize();
  ads->LoadRewardedAd(kUnit);  // not the account's unit
  ads->LoadRewardedAd(unit);
  Run(1.2);
  ads->ShowRewardedAd(unit);
  Run(1);
  EXPECT_EQ(recorder.Take(), (Calls{"initialized", "load failed InvalidAdUnitId", "loaded",
                                    "displayed", "revenue", "reward", "hidden"}));
  // Both log streams are searched after a full round of refusal, initialising, loading and
  // showing, so a message from any of those steps that quoted a key or the unit would be found.
  const std::string all = log.infos + log.errors;
  EXPECT_EQ(all.find(key), std::string::npos);
  EXPECT_EQ(all.find(unit), std::string::npos);
  EXPECT_EQ(all.find("wrong key"), std::string::npos);
}

}  // namespace
}  // namespace zd
