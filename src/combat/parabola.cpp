/*
 * Computes and draws a dashed arc in the physics tick and flies a test capsule along it. Update
 * only notes the Space key; FixedUpdate consumes it, moves the capsule and then calls DrawArc.
 * DrawArc refreshes arcSpeed, which PointAt and MoveCapsule read, and asks HitTest where the arc
 * ends before it places the dashes.
 */
#include "combat/parabola.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine.h"
#include "platform/model.h"
#include "platform/ui/poly_line.h"

namespace game {

// Shared by all instances: the last HitTest to run decides it.
bool parabola::Pointer = false;

namespace {

float Now() { return static_cast<float>(zd::Engine::Get().time.time); }

}  // namespace

// Launch point plus speed times t plus half of gravity times t squared. With gravity off the arc
// is a straight line: speed 10 puts t = 0.5 five units ahead.
zd::Vec3 parabola::PointAt(float t) const {
  const zd::GameObject* p = player.Get();
  const zd::Vec3 origin = p ? p->transform.position() : transform().position();
  const zd::Vec3 g = IsUseGravity ? zd::Engine::Get().physics.world().Gravity() : zd::Vec3{};
  return origin + arcSpeed * t + g * (0.5f * t * t);
}

void parabola::Start() {
  // The scene lookup runs only without a preset target, and then it replaces Bullseye as well.
  if (!target) {
    zd::GameObject* t = zd::Engine::Get().scene.FindByName("Target", true);
    target = t;
    Bullseye = t;
  }
  if (zd::GameObject* b = Bullseye.Get()) b->SetActive(false);
  CreateSegments();
  currentAngle = {};
}

// Makes the line objects once, all hidden; DrawArc later only moves, shows and hides them.
void parabola::CreateSegments() {
  zd::GameObject* p = player.Get();
  zd::Transform* arc = p ? p->transform.Find("Arc") : nullptr;
  auto& scene = zd::Engine::Get().scene;
  segments.clear();
  for (int i = 0; i < segmentCount; ++i) {
    zd::GameObject* s = scene.CreateObject("Arc_" + std::to_string(i), arc);
    auto* line = s->AddComponent<zd::PolyLine>();
    line->SetWidth(segmentwidth);
    line->SetColor(LineMaterial);
    line->useWorldSpace = true;
    line->SetPositionCount(2);
    s->SetActive(false);
    segments.emplace_back(s);
  }
}

void parabola::ShowSegment(int index, zd::Vec3 from, zd::Vec3 to) {
  zd::GameObject* s = segments[static_cast<size_t>(index)].Get();
  if (!s) return;
  if (auto* line = s->GetComponent<zd::PolyLine>()) {
    line->SetPosition(0, from);
    line->SetPosition(1, to);
  }
  s->SetActive(true);
}

void parabola::HideSegment(int index) {
  if (zd::GameObject* s = segments[static_cast<size_t>(index)].Get()) s->SetActive(false);
}

// Walks the arc as segmentCount straight chords and stops at the first one that hits. The defaults
// give 3 / 40 = 0.075 arc seconds a chord; fewer segments make a coarser test.
float parabola::HitTest() {
  const float d = arcDuration / static_cast<float>(segmentCount);
  float t = 0;
  for (int i = 0; i < segmentCount; ++i) {
    const zd::Vec3 a = PointAt(t), b = PointAt(t + d);
    auto hit = zd::Engine::Get().physics.Linecast(a, b, HitLayer);
    if (hit) {
      hitInfo = hit;
      if (zd::GameObject* eye = Bullseye.Get()) {
        eye->transform.SetPosition(hit->point + zd::Vec3{0, 0.1f, 0});
        eye->SetActive(true);
      }
      Pointer = true;
      const float length = (b - a).Length();
      // Turns the hit distance into time by its share of the chord: a hit halfway along the chord
      // that starts at 0.75 gives 0.75 + 0.075 * 0.5 = 0.7875. The length check avoids dividing by
      // zero when the arc has no speed.
      return t + (length > 0 ? d * (hit->distance / length) : 0);
    }
    t += d;
  }
  Pointer = false;
  return kNoHit;
}

void parabola::DrawArc() {
  arcSpeed = transform().forward() * startVelocity;
  const float d = arcDuration / static_cast<float>(segmentCount);
  const float now = Now();
  // The dashes crawl along the arc and start over once they moved one dash and gap.
  float t0 = (now - arcTimeOffset) * 0.2f;
  // The offset grows by 0.2 arc seconds per second, so with the default 0.075 dash and no gap the
  // pattern repeats about every 0.375 s.
  if (t0 > d + segmentBreak) {
    t0 = 0;
    arcTimeOffset = now;
  }
  currentTimeOffset = t0;
  hitTime = HitTest();
  // segmentCount is public and may change after Start, so the loop also stays within the objects
  // that exist.
  const int count = std::min(segmentCount, static_cast<int>(segments.size()));
  for (int k = 0; k < count; ++k) {
    const float t = t0 + static_cast<float>(k) * (d + segmentBreak);
    ShowSegment(k, PointAt(t), PointAt(t + d));
    if (k + 1 >= count) break;  // a full loop hides nothing
    // Looks one dash ahead. With 0.075 dashes, no gap, t0 = 0 and a hit at 0.2, dash 2 is hidden
    // because dash 3 would start at 0.225; dashes 0 and 1 stay. kNoHit is never exceeded, so a
    // free arc shows in full.
    if (t0 + static_cast<float>(k + 1) * (d + segmentBreak) > hitTime) {
      // Stopped by the hit: the dash across it and everything beyond stay hidden.
      for (int j = k; j < count; ++j) HideSegment(j);
      break;
    }
  }
}

void parabola::Update() {
  // Kept in a flag because frames and physics ticks do not run one to one; reading the key in
  // FixedUpdate could miss a press.
  if (zd::Engine::Get().input.GetKeyDown(zd::Key::Space)) spacePressed_ = true;
}

void parabola::FixedUpdate() {
  if (spacePressed_) {
    spacePressed_ = false;
    auto& engine = zd::Engine::Get();
    if (zd::GameObject* old = bullet.Get()) engine.Destroy(old);
    currentTime = Now();
    zd::GameObject* capsule = engine.scene.CreateObject("ArcTestCapsule");
    capsule->AddComponent<zd::Model>()->Add(zd::PrimitiveType::Capsule, {}, zd::Vec3::One(),
                                            zd::Color{0.9f, 0.9f, 0.9f});
    capsule->transform.localScale = zd::Vec3::One() * 0.3f;
    if (zd::GameObject* p = player.Get()) {
      capsule->transform.SetPosition(p->transform.position());
      capsule->transform.SetRotation(p->transform.rotation());
      float x = p->transform.eulerAngles().x;
      // Folds angles above 180 back to a positive pitch: 330 becomes 30.
      launchAngle = x > 180 ? 360 - x : x;
    }
    bullet = capsule;
    IsMove = !IsMove;
  }
  if (IsMove) MoveCapsule();
  DrawArc();
}

void parabola::MoveCapsule() {
  zd::GameObject* capsule = bullet.Get();
  if (!capsule) return;
  auto& engine = zd::Engine::Get();
  const float s = engine.time.fixedDeltaTime;
  velocityX = arcSpeed.Length();
  // Vertical launch speed plus gravity over the flight time: speed 10 at 30 degrees with gravity y
  // of -10 leaves 5 - 2 = 3 after 0.2 s.
  velocityY = startVelocity * std::sin(launchAngle * zd::kDeg2Rad) +
              (Now() - currentTime) * engine.physics.world().Gravity().y;
  const zd::Vec3 f = transform().forward();
  const zd::Vec3 step{f.x * velocityX * s, velocityY * s, f.z * velocityX * s};
  capsule->transform.Translate(step, zd::Space::World);
  const float horizontal = zd::Vec3{f.x * velocityX, 0, f.z * velocityX}.Length();
  zd::Vec3 e = capsule->transform.eulerAngles();
  // Tilt measured from the vertical, in degrees: equal horizontal and vertical speeds give 45.
  e.x = std::atan(horizontal / velocityY) * 57.29578f;
  capsule->transform.SetEulerAngles(e);
  if (const zd::GameObject* eye = Bullseye.Get())
    if (zd::Distance(capsule->transform.position(), eye->transform.position()) < 0.1f)
      IsMove = !IsMove;
}

void parabola::Describe(nlohmann::ordered_json& out) const {
  out["segments"] = segments.size();
  out["hitTime"] = hitTime;
  out["IsMove"] = IsMove;
}

}  // namespace game
