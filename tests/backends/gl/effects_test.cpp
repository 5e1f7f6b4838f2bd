// Particles as billboards (pure functions of the effect's play and time) and the ribbons of
// trails and lines.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "backends/gl/particle_simulator.h"
#include "backends/gl/ribbon_builder.h"
#include "platform/engine.h"
#include "platform/ui/particle_effect.h"
#include "platform/ui/poly_line.h"
#include "platform/ui/trail_effect.h"

namespace zd {
namespace {

constexpr double kFrame = 1.0 / 60;

class Particles : public ::testing::Test {
 protected:
  ParticleEffect* MakeEffect() {
    GameObject* g = engine.scene.CreateObject("fx");
    return g->AddComponent<ParticleEffect>();
  }
  // Runs n frames, drawing the effect each frame as the renderer does.
  std::vector<Billboard> Run(ParticleSimulator& sim, const ParticleEffect& fx, int n) {
    std::vector<Billboard> out;
    for (int i = 0; i < n; ++i) {
      engine.Frame(kFrame);
      out.clear();
      sim.BeginFrame(engine.time.frameCount);
      sim.Emit(fx, 7, {1, 2, 3}, static_cast<float>(kFrame), out);
      sim.EndFrame();
    }
    return out;
  }
  Engine engine;
};

TEST_F(Particles, AStreamKeepsItsRateAndLifetime) {
  ParticleEffect* fx = MakeEffect();
  fx->loop = true;
  fx->emissionRate = 10;
  fx->startLifetime = 1;
  ParticleSimulator sim;
  EXPECT_EQ(Run(sim, *fx, 33).size(), 6u);   // 0.55 s in: born at 0, 0.1, ... 0.5 s
  EXPECT_EQ(Run(sim, *fx, 90).size(), 10u);  // a steady ten once the first have died
  fx->maxParticles = 4;
  EXPECT_EQ(Run(sim, *fx, 1).size(), 4u);
}

TEST_F(Particles, TheSamePlayLooksTheSameAndStartsFromTheEffect) {
  ParticleEffect* fx = MakeEffect();
  fx->burstCount = 12;
  fx->emissionRate = 0;
  fx->shapeRadius = 0.5f;
  fx->startSpeed = 0;
  ParticleSimulator a, b;
  const std::vector<Billboard> first = Run(a, *fx, 3);
  engine.Frame(kFrame);  // b sees the same play a frame later (still, as they do not move)
  ASSERT_EQ(first.size(), 12u);
  for (const Billboard& p : first) {
    const Vec3 at{p.position[0], p.position[1], p.position[2]};
    EXPECT_LE(Distance(at, {1, 2, 3}), 0.5f + 1e-4f);  // within the emitter's sphere
  }
  std::vector<Billboard> again;
  b.BeginFrame(1);
  b.Emit(*fx, 7, {1, 2, 3}, 0, again);
  ASSERT_EQ(again.size(), first.size());
  EXPECT_EQ(again[5].position[0], first[5].position[0]);
  // Another play of the effect scatters differently.
  fx->Play();
  const std::vector<Billboard> replay = Run(a, *fx, 3);
  ASSERT_EQ(replay.size(), first.size());
  EXPECT_NE(replay[5].position[0], first[5].position[0]);
}

TEST_F(Particles, AStoppedEffectFadesOutAndForgottenOnesAreDropped) {
  ParticleEffect* fx = MakeEffect();
  fx->duration = 0.5f;
  fx->emissionRate = 20;
  fx->startLifetime = 0.5f;
  ParticleSimulator sim;
  EXPECT_FALSE(Run(sim, *fx, 35).empty());
  EXPECT_FALSE(fx->isPlaying());           // played its half second
  EXPECT_FALSE(Run(sim, *fx, 6).empty());  // the last ones still live
  EXPECT_TRUE(Run(sim, *fx, 40).empty());  // then none, and none are born
  EXPECT_EQ(sim.trackedEffects(), 1u);
  sim.BeginFrame(999);
  sim.EndFrame();  // not seen this frame (destroyed or hidden)
  EXPECT_EQ(sim.trackedEffects(), 0u);
  // An effect that never played while seen draws nothing.
  std::vector<Billboard> out;
  sim.Emit(*fx, 8, {}, static_cast<float>(kFrame), out);
  EXPECT_TRUE(out.empty());
}

// [SECTION] ribbons

float Width(const RibbonVertex& a, const RibbonVertex& b) {
  return std::hypot(a.position[0] - b.position[0], a.position[1] - b.position[1],
                    a.position[2] - b.position[2]);
}

TEST(Ribbons, AStripIsTwoTrianglesASegmentAcrossItsWidth) {
  std::vector<RibbonBuilder::Point> pts = {{{0, 0, 0}, 0.4f, Color::White()},
                                           {{1, 0, 0}, 0.2f, Color::White()},
                                           {{2, 0, 0}, 0.1f, {1, 0, 0, 0.5f}}};
  std::vector<RibbonVertex> out;
  RibbonBuilder::Strip(pts, {1, 0, -10}, out);
  ASSERT_EQ(out.size(), 12u);
  // Seen from -z the ribbon spreads along y, as wide as asked at each point.
  EXPECT_NEAR(Width(out[0], out[1]), 0.4f, 1e-5f);
  EXPECT_NEAR(Width(out[6], out[7]), 0.2f, 1e-5f);
  EXPECT_NEAR(Width(out[8], out[11]), 0.1f, 1e-5f);
  EXPECT_NEAR(std::fabs(out[0].position[1]), 0.2f, 1e-5f);
  EXPECT_FLOAT_EQ(out[11].color[3], 0.5f);
  out.clear();
  RibbonBuilder::Strip({pts[0]}, {}, out);
  EXPECT_TRUE(out.empty());
}

TEST(Ribbons, LinesJoinTheirPointsAndCloseWhenLooped) {
  Engine engine;
  GameObject* g = engine.scene.CreateObject("line");
  g->transform.localPosition = {0, 5, 0};
  auto* line = g->AddComponent<PolyLine>();
  line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
  RenderList list;
  const Mat4 world = g->transform.localToWorldMatrix();
  RibbonBuilder::Line(*line, world, {0, 0, -10}, list);
  EXPECT_EQ(list.ribbons.size(), 2u * 6);
  EXPECT_EQ(list.billboards.size(), 3u);               // round joints
  EXPECT_FLOAT_EQ(list.billboards[0].position[1], 0);  // world points as given
  line->loop = true;
  line->useWorldSpace = false;
  list = {};
  RibbonBuilder::Line(*line, world, {0, 0, -10}, list);
  EXPECT_EQ(list.ribbons.size(), 3u * 6);
  EXPECT_FLOAT_EQ(list.billboards[0].position[1], 5);  // local points follow the object
}

TEST(Ribbons, TrailsReachTheirObjectAndFadeTowardsTheTail) {
  Engine engine;
  GameObject* g = engine.scene.CreateObject("comet");
  auto* trail = g->AddComponent<TrailEffect>();
  trail->time = 1;
  trail->startColor = {1, 1, 1, 1};
  trail->endColor = {1, 1, 1, 0};
  for (int i = 0; i < 5; ++i) {
    g->transform.localPosition = {static_cast<float>(i), 0, 0};
    engine.Frame(kFrame);
  }
  RenderList list;
  RibbonBuilder::Trail(*trail, {4.5f, 0, 0}, {0, 0, -10}, list);
  // Five kept points and the head where the object is now.
  ASSERT_EQ(list.ribbons.size(), 5u * 6);
  EXPECT_LT(list.ribbons.front().color[3], list.ribbons.back().color[3]);
  EXPECT_NEAR(list.ribbons.back().position[0], 4.5f, 1e-5f);
  trail->Clear();
  list = {};
  RibbonBuilder::Trail(*trail, {4.5f, 0, 0}, {0, 0, -10}, list);
  EXPECT_TRUE(list.ribbons.empty());
}

}  // namespace
}  // namespace zd
