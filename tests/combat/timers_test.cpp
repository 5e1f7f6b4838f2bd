// Timer service counts and ids, and effects that remove themselves.
#include <gtest/gtest.h>

#include <vector>

#include "combat/effect_lifetimes.h"
#include "combat/stg3d_time.h"
#include "platform/engine.h"

namespace {

class TimerServiceTest : public ::testing::Test {
 protected:
  zd::Engine engine;
  stg3DTime* service = nullptr;
  void SetUp() override {
    engine.Build([&](zd::Scene& s) {
      auto* g = s.CreateObject("timers");
      service = g->AddComponent<stg3DTime>();
      return g;
    });
  }
  // One host frame: advance the engine, then the service as its host would.
  void HostFrame(double dt) {
    engine.Frame(dt);
    service->Tick();
    service->Remove();
  }
};

TEST_F(TimerServiceTest, CountedTimerFiresItsTicksThenLeavesAtTheNextRemove) {
  std::vector<uint64_t> firedAt;
  int id = service->AddTimer(0.5f, 3, [&](int) { firedAt.push_back(engine.time.frameCount); });
  EXPECT_EQ(id, 1);
  for (int i = 0; i < 20; ++i) {
    engine.Frame(0.1);
    service->Tick();
    if (firedAt.size() == 3) {
      // Queued, not yet removed: still counted until Remove().
      EXPECT_EQ(service->getTimersCount(), 1);
      service->Remove();
      break;
    }
    service->Remove();
  }
  ASSERT_EQ(firedAt.size(), 3u);
  EXPECT_EQ(service->getTimersCount(), 0);
  // 0.5 s accumulate over five 0.1 s frames; the overshoot is dropped each time.
  EXPECT_EQ(firedAt[1] - firedAt[0], 5u);
  EXPECT_EQ(firedAt[2] - firedAt[1], 5u);
}

TEST_F(TimerServiceTest, NonPositiveRateFiresEveryTickAndNegativeTicksMeanForEver) {
  int fired = 0;
  service->AddTimer(-1.0f, -4, [&](int) { ++fired; });
  for (int i = 0; i < 7; ++i) HostFrame(1.0 / 60);
  EXPECT_EQ(fired, 7);
  EXPECT_EQ(service->getTimersCount(), 1);
}

TEST_F(TimerServiceTest, IdsStayUniqueAcrossClearsAndStaleRemovalsRemoveNothing) {
  for (int i = 0; i < 3; ++i) service->AddTimer(1, [](int) {});
  service->clearAllTimers();
  EXPECT_EQ(service->getTimersCount(), 0);
  int next = service->AddTimer(1, [](int) {});
  EXPECT_EQ(next, 4);
  service->RemoveTimer(2);  // cleared already
  service->RemoveTimer(next);
  service->RemoveTimer(next);
  service->Remove();
  EXPECT_EQ(service->getTimersCount(), 0);
}

TEST_F(TimerServiceTest, TimerAddedByACallbackTicksInTheSameWalk) {
  int inner = 0;
  service->AddTimer(0, 1, [&](int) { service->AddTimer(0, 1, [&](int) { ++inner; }); });
  HostFrame(1.0 / 60);
  EXPECT_EQ(inner, 1);
}

TEST(EffectLifetimes, HitTextRisesAndLeavesOnTheFirstFrameAfterItsTime) {
  zd::Engine engine;
  zd::Handle<zd::GameObject> text;
  engine.Build([&](zd::Scene& s) {
    auto* g = s.CreateObject("hit");
    g->AddComponent<stgNormaHitEffect>()->moveTime = 1;
    text = g;
    return g;
  });
  const double dt = 0.125;  // exact in binary, so 8 frames are exactly 1 s
  int frames = 0;
  float lastY = 0;
  while (text && frames < 30) {
    lastY = text->transform.position().y;
    engine.Frame(dt);
    ++frames;
  }
  // Exactly 1 s is not enough; deleted in the 9th frame (1.125 s), at its flush.
  EXPECT_EQ(frames, 9);
  EXPECT_NEAR(lastY, 0.3f, 1e-4f);
}

struct LifetimeCase {
  const char* name;
  int framesAlive;  // at 0.1 s a frame
};

TEST(EffectLifetimes, CommonTimerAndExplosionDeleteTheirObjects) {
  const LifetimeCase cases[] = {{"common", 5}, {"explosion", 21}};
  for (const auto& c : cases) {
    zd::Engine engine;
    zd::Handle<zd::GameObject> fx;
    engine.Build([&](zd::Scene& s) {
      auto* g = s.CreateObject(c.name);
      if (std::string(c.name) == "common")
        g->AddComponent<stgEffectCommonTimer>()->moveTime = 0.5f;
      else
        g->AddComponent<EffectExplosionControl>()->timeDestroy = 2;
      fx = g;
      return g;
    });
    int frames = 0;
    while (fx && frames < 50) {
      engine.Frame(0.1);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesAlive) << c.name;
  }
}

}  // namespace
