// The ad controller over a scripted ad service: start-up, requests, the callbacks' log
// lines and the reward dispatch (one reward per video shown).
#include "services/ads_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services.h"
#include "services/analytics_control.h"
#include "services/constance_game.h"
#include "services/fake_analytics_service.h"
#include "session/idle_hero_game_manager.h"
#include "support/fake_ad_service.h"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr const char* kUnit = "0123456789abcdef";
using Mode = zd::FakeAdService::Mode;

class AdsControllerTest : public ::testing::Test {
 protected:
  std::unique_ptr<zd::Engine> engine = std::make_unique<zd::Engine>();
  std::shared_ptr<zd::FakeAdService> service = std::make_shared<zd::FakeAdService>();
  std::shared_ptr<testing::FakeAnalyticsService> analytics =
      std::make_shared<testing::FakeAnalyticsService>();
  // Every purpose's grants, in order.
  std::vector<TYPEREWARDVIDEO> granted;

  void SetUp() override {
    ConstanceGame::ResetForNewRun();
    zd::Services::Get().SetAds(service);
    zd::Services::Get().SetAnalytics(analytics);
  }
  void TearDown() override {
    engine.reset();
    zd::Services::Get().Reset();
    ConstanceGame::ResetForNewRun();
  }

  // A started controller whose every purpose records its grant; the service has answered
  // the initialisation and the first load.
  AdsController& Start(bool recordAll = true) {
    zd::GameObject* g = engine->scene.CreateObject("AdsController");
    g->SetActive(false);
    auto* ads = g->AddComponent<AdsController>();
    ads->sdkKey = "key-of-this-build";
    ads->rewardedAdUnitId = kUnit;
    g->SetActive(true);
    if (recordAll)
      for (int p = 1; p < kRewardVideoPurposes; ++p) {
        auto purpose = static_cast<TYPEREWARDVIDEO>(p);
        ads->SetRewardHandler(purpose, [this, purpose] { granted.push_back(purpose); });
      }
    Frames(3);  // start, initialised, loaded
    return *ads;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kFrame);
  }
  // A session with a record at `level`, not started (no scene of its own).
  void SessionAtLevel(int32_t level) {
    zd::GameObject* g = engine->scene.CreateObject("idleHeroGameManager");
    g->SetActive(false);
    auto* s = g->AddComponent<idleHeroGameManager>();
    s->gameStutasData = std::make_unique<gameSaveData>();
    s->gameStutasData->gameData.gameLevel = level;
    idleHeroGameManager::Instance = s;
  }
};

TEST_F(AdsControllerTest, StartsTheServiceOnceAndLoadsAVideoWhenItIsReady) {
  zd::LogCapture log;
  AdsController& ads = Start();
  EXPECT_EQ(AdsController::instance.Get(), &ads);
  EXPECT_EQ(service->initializeCalls, 1);
  EXPECT_EQ(service->sdkKey, "key-of-this-build");
  EXPECT_EQ(service->loadRequests, std::vector<std::string>{kUnit});
  EXPECT_TRUE(ads.serviceInitialized());
  EXPECT_TRUE(log.Contains("Ad service initialized"));
  EXPECT_TRUE(log.Contains("Rewarded ad loaded"));
  // The account's key never reaches the log.
  EXPECT_FALSE(log.Contains("key-of-this-build"));
  // Survives scene loads.
  EXPECT_TRUE(ads.gameObject().dontDestroyOnLoad);
  EXPECT_EQ(ads.transform().parent(), nullptr);
}

TEST_F(AdsControllerTest, ASecondControllerStaysIdleAndTheFirstKeepsItsRewards) {
  AdsController& first = Start();
  zd::GameObject* g = engine->scene.CreateObject("AdsController2");
  g->AddComponent<AdsController>();
  Frames(3);
  EXPECT_EQ(AdsController::instance.Get(), &first);
  EXPECT_EQ(service->initializeCalls, 1);
  // The listeners still lead to the first controller.
  ASSERT_TRUE(AdsController::RequestRewardedVideo(TYPEREWARDVIDEO::SPIN));
  Frames(1);
  EXPECT_EQ(granted, std::vector<TYPEREWARDVIDEO>{TYPEREWARDVIDEO::SPIN});
}

TEST_F(AdsControllerTest, EachPurposeCallsItsOwnHandlerOnce) {
  Start();
  for (int p = 1; p < kRewardVideoPurposes; ++p) {
    auto purpose = static_cast<TYPEREWARDVIDEO>(p);
    SCOPED_TRACE(TypeRewardVideoName(purpose));
    granted.clear();
    ASSERT_TRUE(AdsController::RequestRewardedVideo(purpose));
    Frames(2);  // the reward, then the next video loaded after the close
    EXPECT_EQ(granted, std::vector<TYPEREWARDVIDEO>{purpose});
    EXPECT_EQ(AdsController::instance->currentTYPEREWARDVIDEO, purpose);  // kept
  }
}

TEST_F(AdsControllerTest, WhatTheServiceDoesDecidesTheGrant) {
  struct Case {
    const char* name;
    Mode mode;
    int rewardsPerShow;
    bool watchedToEnd;
    size_t grants;
    size_t shows;
    bool pendingAfter;  // closed early: a late reward would still count
    const char* logLine;
  };
  const Case cases[] = {
      {"watched", Mode::Ready, 1, true, 1, 1, false, "Rewarded ad received reward"},
      {"rewarded twice", Mode::Ready, 2, true, 1, 1, false, "a reward without a video shown"},
      {"closed early", Mode::Ready, 1, false, 0, 1, true, "Rewarded ad dismissed"},
      {"not ready", Mode::NotReady, 1, true, 0, 0, false, "Rewarded Ad not ready"},
      {"load fails", Mode::LoadFails, 1, true, 0, 0, false,
       "Rewarded ad failed to load with error code: NoFill"},
      {"display fails", Mode::DisplayFails, 1, true, 0, 1, false,
       "Rewarded ad failed to display with error code: AdDisplayFailed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.reset();  // one engine at a time
    engine = std::make_unique<zd::Engine>();
    service = std::make_shared<zd::FakeAdService>();
    service->mode = c.mode;
    service->rewardsPerShow = c.rewardsPerShow;
    service->watchedToEnd = c.watchedToEnd;
    zd::Services::Get().SetAds(service);
    granted.clear();
    zd::LogCapture log;
    AdsController& ads = Start();
    ASSERT_TRUE(AdsController::RequestRewardedVideo(TYPEREWARDVIDEO::BUY_DAMAGE));
    Frames(3);
    EXPECT_EQ(granted.size(), c.grants);
    EXPECT_EQ(service->showRequests.size(), c.shows);
    EXPECT_TRUE(log.Contains(c.logLine)) << log.infos;
    EXPECT_EQ(ads.rewardPending(), c.pendingAfter);
  }
}

TEST_F(AdsControllerTest, LoadsAgainAfterACloseOrADisplayFailureButNotAfterALoadFailure) {
  struct Case {
    Mode mode;
    bool watchedToEnd;
    size_t loadsAfterOneRequest;
  };
  const Case cases[] = {
      {Mode::Ready, true, 2},         // hidden: load again
      {Mode::Ready, false, 2},        // closed early: hidden, load again
      {Mode::DisplayFails, true, 2},  // display failed: load again
      {Mode::LoadFails, true, 1},     // no retry for the rest of the run
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    engine.reset();  // one engine at a time
    engine = std::make_unique<zd::Engine>();
    service = std::make_shared<zd::FakeAdService>();
    service->mode = c.mode;
    service->watchedToEnd = c.watchedToEnd;
    zd::Services::Get().SetAds(service);
    Start();
    AdsController::RequestRewardedVideo(TYPEREWARDVIDEO::SPIN);
    Frames(3);
    EXPECT_EQ(service->loadRequests.size(), c.loadsAfterOneRequest);
  }
}

TEST_F(AdsControllerTest, TheRewardGoesToThePurposeRequestedLast) {
  Start();
  // The second request comes while the first video is on: it is not ready, but it takes
  // over the purpose.
  AdsController::RequestRewardedVideo(TYPEREWARDVIDEO::SPIN);
  AdsController::RequestRewardedVideo(TYPEREWARDVIDEO::BUY_BULLET);
  Frames(2);
  EXPECT_EQ(granted, std::vector<TYPEREWARDVIDEO>{TYPEREWARDVIDEO::BUY_BULLET});
  EXPECT_EQ(service->showRequests.size(), 1u);
}

TEST_F(AdsControllerTest, ARewardWithoutAVideoOrWithoutAPurposeGrantsNothing) {
  AdsController& ads = Start();
  // No request since start: the purpose is still NONE.
  service->EmitReward(kUnit);
  Frames(1);
  EXPECT_TRUE(granted.empty());
  EXPECT_EQ(ads.currentTYPEREWARDVIDEO, TYPEREWARDVIDEO::NONE);

  // A video for no purpose.
  AdsController::RequestRewardedVideo(TYPEREWARDVIDEO::NONE);
  Frames(2);
  EXPECT_TRUE(granted.empty());

  // A reward long after its video was granted already.
  AdsController::RequestRewardedVideo(TYPEREWARDVIDEO::SKILL_ROBOT);
  Frames(2);
  service->EmitReward(kUnit);
  Frames(1);
  EXPECT_EQ(granted, std::vector<TYPEREWARDVIDEO>{TYPEREWARDVIDEO::SKILL_ROBOT});
}

TEST_F(AdsControllerTest, OutOfRangePurposesAndMissingHandlersDispatchNothing) {
  AdsController& ads = Start(false);
  EXPECT_FALSE(ads.DispatchReward(TYPEREWARDVIDEO::NONE));
  EXPECT_FALSE(ads.DispatchReward(static_cast<TYPEREWARDVIDEO>(17)));
  EXPECT_FALSE(ads.DispatchReward(static_cast<TYPEREWARDVIDEO>(-3)));
  // The display's own purposes wait for the display to connect them.
  for (TYPEREWARDVIDEO p : {TYPEREWARDVIDEO::GET_PLAYER, TYPEREWARDVIDEO::SKILL_ROBOT,
                            TYPEREWARDVIDEO::SKILL_MAYBAY, TYPEREWARDVIDEO::SKILL_DONGBANG}) {
    zd::LogCapture log;
    EXPECT_FALSE(ads.HasRewardHandler(p));
    EXPECT_FALSE(ads.DispatchReward(p));
    EXPECT_TRUE(log.Contains("no handler is connected")) << TypeRewardVideoName(p);
  }
  // The panels' purposes are wired; with no panel in the scene they do nothing.
  for (int p = 1; p < kRewardVideoPurposes; ++p) {
    auto purpose = static_cast<TYPEREWARDVIDEO>(p);
    if (!ads.HasRewardHandler(purpose)) continue;
    if (purpose == TYPEREWARDVIDEO::BONUS_LEVEL) continue;  // loads a scene
    EXPECT_TRUE(ads.DispatchReward(purpose)) << TypeRewardVideoName(purpose);
  }
}

TEST_F(AdsControllerTest, TheBonusRewardLoadsTheBonusScene) {
  int built = 0;
  engine->scenes.Register(AdsController::kBonusScene, [&built](zd::Scene&) { ++built; });
  Start(false);
  AdsController::RequestRewardedVideo(TYPEREWARDVIDEO::BONUS_LEVEL);
  Frames(2);  // the reward asks for the scene, the next frame loads it
  EXPECT_EQ(built, 1);
  EXPECT_EQ(engine->activeSceneName(), AdsController::kBonusScene);
  // The controller came along.
  EXPECT_TRUE(AdsController::instance);
}

TEST_F(AdsControllerTest, TheShowEventCarriesTheLevelOnlyWhenAVideoIsShownAndAnalyticsIsReady) {
  SessionAtLevel(7);
  Start();
  ConstanceGame::IS_COMPLETE_ANALYTICS = false;
  AdsController::RequestRewardedVideo(TYPEREWARDVIDEO::SPIN);
  Frames(2);
  EXPECT_TRUE(analytics->events.empty());

  ConstanceGame::IS_COMPLETE_ANALYTICS = true;
  AdsController::RequestRewardedVideo(TYPEREWARDVIDEO::SPIN);
  Frames(2);
  EXPECT_EQ(analytics->events, std::vector<std::string>{"rewarded_video_show_7"});

  service->mode = Mode::NotReady;
  service->SetLoaded("");
  AdsController::RequestRewardedVideo(TYPEREWARDVIDEO::SPIN);
  Frames(2);
  EXPECT_EQ(analytics->events.size(), 1u);
}

TEST_F(AdsControllerTest, NoControllerMeansARequestDoesNothing) {
  EXPECT_FALSE(AdsController::RequestRewardedVideo(TYPEREWARDVIDEO::SPIN));
  EXPECT_TRUE(service->showRequests.empty());
}

TEST_F(AdsControllerTest, TheControllerGoneItsListenersAreCleared) {
  AdsController& ads = Start();
  engine->Destroy(&ads.gameObject());
  Frames(1);
  EXPECT_FALSE(AdsController::instance);
  service->EmitReward(kUnit);
  Frames(1);  // no crash, nothing granted
  EXPECT_TRUE(granted.empty());
}

}  // namespace
}  // namespace game
