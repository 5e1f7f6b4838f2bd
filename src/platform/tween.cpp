/*
 * Runs tweens and the components that prepare them. TweenService::Add makes a tween, the caller
 * sets it up, and it waits: Begin reads the start value once the delay is over, Advance turns
 * elapsed time into an eased fraction, and Apply writes the result to the transform or the setter.
 * Tick drives this; Kill and KillById only mark tweens, and the next Tick frees them, so a walk by
 * index holds while callbacks add more. TweenAnimation plays one such tween on its own object and
 * keeps the local values to restart from.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/game_object.h"

namespace zd {

// [SECTION] tween

static float ShortAngle(float d) {
  // fmod keeps the sign and leaves a value between -360 and 360, so one turn added or taken away
  // is enough: 350 becomes -10, -190 becomes 170.
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

bool Tween::TargetGone() const {
  // A float tween whose target was never set has nothing to outlive; one whose target was set and
  // then destroyed does count as gone.
  if (kind == TweenKind::Float && target.id().IsNone()) return false;
  return !target;
}

// Runs when the delay is over, not at creation, so the start is the value the object has at that
// moment. Chained or delayed tweens rely on this.
void Tween::Begin() {
  begun_ = true;
  if (kind == TweenKind::Float) {
    floatFrom = getter ? getter() : 0;
    return;
  }
  GameObject* g = target.Get();
  if (!g) return;
  Transform& t = g->transform;
  Vec3 current;
  switch (kind) {
    case TweenKind::Move:
      current = t.position();
      break;
    case TweenKind::LocalMove:
      current = t.localPosition;
      break;
    case TweenKind::Rotate:
      current = t.eulerAngles();
      break;
    case TweenKind::LocalRotate:
      current = t.localEulerAngles();
      break;
    case TweenKind::Scale:
      current = t.localScale;
      break;
    case TweenKind::Float:
      break;
  }
  // A relative end counts from the start in use, which From may have set: from 5 with an end value
  // of 2 runs to 7.
  if (!fromSet) from = current;
  to = relative ? from + endValue : endValue;
  if ((kind == TweenKind::Rotate || kind == TweenKind::LocalRotate) && !relative &&
      rotateMode == RotateMode::Fast) {
    // The end moves to the equivalent angle nearest the start. From 350 to 10 the difference is
    // -340, shortened to 20, so the tween runs 350 to 370 and not back through 180.
    Vec3 d = to - from;
    to = from + Vec3{ShortAngle(d.x), ShortAngle(d.y), ShortAngle(d.z)};
  }
}

void Tween::Apply(float e) {
  if (kind == TweenKind::Float) {
    if (setter) setter(Lerp(floatFrom, floatEnd, e));
    return;
  }
  GameObject* g = target.Get();
  if (!g) return;
  Transform& t = g->transform;
  Vec3 v = Lerp(from, to, e);
  switch (kind) {
    case TweenKind::Move:
      t.SetPosition(v);
      break;
    case TweenKind::LocalMove:
      t.localPosition = v;
      break;
    case TweenKind::Rotate:
      t.SetRotation(Quat::Euler(v));
      break;
    case TweenKind::LocalRotate:
      t.localRotation = Quat::Euler(v);
      break;
    case TweenKind::Scale:
      t.localScale = v;
      break;
    case TweenKind::Float:
      break;
  }
}

bool Tween::Advance(float dt) {
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return false;
    // Time beyond the delay goes into the tween: 0.1 s left and a step of 0.25 s start it 0.15 s
    // in.
    dt = -delayLeft_;
    delayLeft_ = 0;
  }
  if (!begun_) Begin();
  if (TargetGone()) return true;
  elapsed_ += dt;
  // One long step may cross several loops, so passes are finished here until the rest falls inside
  // one.
  for (;;) {
    float p = duration > 0 ? elapsed_ / duration : 1.0f;
    bool backwards = loopType == LoopType::Yoyo && (loopsDone_ % 2 == 1);
    if (p < 1.0f) {
      float e = Evaluate(ease, p);
      // The return pass mirrors the eased value, so it retraces the same curve in reverse.
      Apply(backwards ? 1 - e : e);
      return false;
    }
    // Lands exactly on the end of the pass, whatever the overshoot.
    Apply(backwards ? 0.0f : 1.0f);
    ++loopsDone_;
    // A negative count never ends here; 0 counts as one pass.
    if (loops >= 0 && loopsDone_ >= std::max(1, loops)) return true;
    // The overshoot carries into the next pass: 1.25 s into a 1 s loop leaves 0.25 s.
    elapsed_ -= duration > 0 ? duration : elapsed_;
    if (loopType == LoopType::Incremental) {
      // The next pass covers the same distance from where this one ended: 0 to 2, then 2 to 4.
      Vec3 d = to - from;
      from = to;
      to = to + d;
      floatFrom = floatEnd;
    }
    if (duration <= 0) return true;  // an endless zero-length loop would spin
  }
}

// [SECTION] service

Tween& TweenService::Add(TweenKind kind, GameObject* target, Vec3 to, float duration) {
  // Each tween has its own heap block, so the reference returned stays good when the vector grows.
  // It ends when Tick removes the tween or Clear is called.
  auto t = std::make_unique<Tween>();
  t->kind = kind;
  t->target = target;
  t->endValue = to;
  t->duration = duration;
  t->serial_ = nextSerial_++;
  tweens_.push_back(std::move(t));
  return *tweens_.back();
}

Tween& TweenService::Move(GameObject* g, Vec3 to, float d) {
  return Add(TweenKind::Move, g, to, d);
}
Tween& TweenService::LocalMove(GameObject* g, Vec3 to, float d) {
  return Add(TweenKind::LocalMove, g, to, d);
}
Tween& TweenService::Rotate(GameObject* g, Vec3 to, float d) {
  return Add(TweenKind::Rotate, g, to, d);
}
Tween& TweenService::LocalRotate(GameObject* g, Vec3 to, float d) {
  return Add(TweenKind::LocalRotate, g, to, d);
}
Tween& TweenService::Scale(GameObject* g, Vec3 to, float d) {
  return Add(TweenKind::Scale, g, to, d);
}
Tween& TweenService::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                        float d, GameObject* target) {
  Tween& t = Add(TweenKind::Float, target, {}, d);
  t.getter = std::move(getter);
  t.setter = std::move(setter);
  t.floatEnd = to;
  return t;
}

void TweenService::KillOne(Tween& t, bool complete) {
  // Marked before the callback runs, so a callback that kills the same target or id does not come
  // back to this tween.
  t.killed_ = true;
  if (!complete) return;
  // from and to are only worked out in Begin, so a tween still in its delay needs it before the
  // jump.
  if (!t.begun_) t.Begin();
  // An even number of yoyo loops comes back to the start.
  t.Apply(t.loopType == LoopType::Yoyo && std::max(1, t.loops) % 2 == 0 ? 0.0f : 1.0f);
  if (t.onComplete && !t.TargetGone()) {
    auto fn = t.onComplete;
    fn();
  }
}

// Only the tweens there at the call: a completion callback that starts the next tween of
// a chain keeps it.
int TweenService::Kill(GameObject* target, bool complete) {
  // Without this, null would match the float tweens that have no target.
  if (!target) return 0;
  int n = 0;
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween& t = *tweens_[i];
    if (!t.active() || t.target.Get() != target) continue;
    ++n;
    KillOne(t, complete);
  }
  return n;
}

int TweenService::KillById(const std::string& id, bool complete) {
  int n = 0;
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween& t = *tweens_[i];
    if (!t.active() || t.id != id) continue;
    ++n;
    KillOne(t, complete);
  }
  return n;
}

int TweenService::CountFor(GameObject* target) const {
  int n = 0;
  for (const auto& t : tweens_)
    if (t->active() && t->target.Get() == target) ++n;
  return n;
}

size_t TweenService::ActiveCount() const {
  size_t n = 0;
  for (const auto& t : tweens_)
    if (t->active()) ++n;
  return n;
}

void TweenService::Tick(float scaledDt, float unscaledDt) {
  const size_t n = tweens_.size();  // tweens made by callbacks start next frame
  for (size_t i = 0; i < n; ++i) {
    Tween* t = tweens_[i].get();
    if (!t->active()) continue;
    if (t->Advance(t->unscaled ? unscaledDt : scaledDt)) {
      // Set before the callback, so CountFor no longer counts this tween and a callback can call
      // DOPlay on the same object.
      t->done_ = true;
      if (t->onComplete && !t->TargetGone()) {
        // A copy is called, so the running function survives if the callback replaces onComplete.
        auto fn = t->onComplete;
        fn();
      }
    }
  }
  // Removal waits until the loop is over, since the indices must not shift. The rest keep their
  // order of creation, so of two tweens driving one value the later has the last word.
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const std::unique_ptr<Tween>& t) { return !t->active(); }),
                tweens_.end());
}

// Drops the tweens where they stand, without completion callbacks.
void TweenService::Clear() { tweens_.clear(); }

// [SECTION] prepared tween animation

void TweenAnimation::Awake() {
  startPos_ = transform().localPosition;
  startRot_ = transform().localRotation;
  startScale_ = transform().localScale;
}

void TweenAnimation::Start() {
  if (autoPlay) DOPlay();
}

void TweenAnimation::OnDisable() { DOKill(); }

void TweenAnimation::DOKill() {
  // Stops every tween on the object, including those started by other code, and without their
  // completion callbacks.
  Engine::Get().tweens.Kill(&gameObject());
  playing_ = 0;
}

bool TweenAnimation::IsPlaying() const { return Engine::Get().tweens.CountFor(&gameObject()) > 0; }

void TweenAnimation::DOPlay() {
  // A tween from elsewhere on this object also counts as playing and holds this one back.
  if (IsPlaying()) return;
  auto& ts = Engine::Get().tweens;
  Tween* t = nullptr;
  GameObject* g = &gameObject();
  switch (kind) {
    case TweenKind::Move:
      t = &ts.Move(g, endValue, duration);
      break;
    case TweenKind::LocalMove:
      t = &ts.LocalMove(g, endValue, duration);
      break;
    case TweenKind::Rotate:
      t = &ts.Rotate(g, endValue, duration);
      break;
    case TweenKind::LocalRotate:
      t = &ts.LocalRotate(g, endValue, duration);
      break;
    case TweenKind::Scale:
      t = &ts.Scale(g, endValue, duration);
      break;
    case TweenKind::Float:
      // There is no getter or setter here for a float tween to drive.
      return;
  }
  t->SetDelay(delay).SetEase(ease).SetLoops(loops, loopType).SetRelative(relative);
  t->SetUpdate(unscaled).SetId(animationId);
  playing_ = t->serial();
}

void TweenAnimation::DORestart() {
  // Must come first: DOPlay does nothing while a tween is left. The start values must also be back
  // before playing, or a relative tween would add up, such as scale 1 to 1.2 and then to 1.4.
  DOKill();
  transform().localPosition = startPos_;
  transform().localRotation = startRot_;
  transform().localScale = startScale_;
  // On an inactive object only the values are reset.
  if (gameObject().activeInHierarchy()) DOPlay();
}

void TweenAnimation::Describe(nlohmann::ordered_json& out) const {
  out["id"] = animationId;
  out["playing"] = IsPlaying();
}

int TweenAnimation::RestartById(GameObject& root, const std::string& id) {
  int n = 0;
  for (TweenAnimation* a : root.GetComponentsInChildren<TweenAnimation>(true))
    if (a->animationId == id) {
      a->DORestart();
      ++n;
    }
  return n;
}

}  // namespace zd
