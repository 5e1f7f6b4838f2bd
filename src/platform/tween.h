// Tweens: move, rotate and scale a transform (or drive any float) over time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/block_pool.h"
#include "platform/component.h"
#include "platform/easing.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace zd {

class GameObject;

enum class TweenKind { Move, LocalMove, Rotate, LocalRotate, Scale, Float };
enum class LoopType { Restart, Yoyo, Incremental };
// Fast: shortest way per axis; Beyond360: the raw difference of the angles.
enum class RotateMode { Fast, Beyond360 };

class Tween {
 public:
  // Made and finished many times a second (popups, punches): memory kept by size.
  static void* operator new(std::size_t size) { return BlockPool::Take(size); }
  static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Give(p, size); }

  // Fluent settings; call them right after creating the tween.
  Tween& SetEase(Ease e) {
    ease = e;
    return *this;
  }
  Tween& SetDelay(float d) {
    delay = d;
    delayLeft_ = d;
    return *this;
  }
  Tween& SetRelative(bool r = true) {
    relative = r;
    return *this;
  }
  Tween& SetLoops(int count, LoopType type = LoopType::Restart) {
    loops = count;
    loopType = type;
    return *this;
  }
  // Unscaled tweens run while the time scale is 0 (menus during a pause).
  Tween& SetUpdate(bool useUnscaledTime) {
    unscaled = useUnscaledTime;
    return *this;
  }
  Tween& SetId(std::string i) {
    id = std::move(i);
    return *this;
  }
  Tween& SetRotateMode(RotateMode m) {
    rotateMode = m;
    return *this;
  }
  Tween& From(Vec3 v) {
    fromSet = true;
    from = v;
    return *this;
  }
  Tween& OnComplete(std::function<void()> fn) {
    onComplete = std::move(fn);
    return *this;
  }

  uint64_t serial() const { return serial_; }
  bool active() const { return !killed_ && !done_; }

  TweenKind kind = TweenKind::Move;
  Handle<GameObject> target;
  Vec3 endValue;
  float duration = 1;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  bool relative = false;
  int loops = 1;  // -1: for ever
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  RotateMode rotateMode = RotateMode::Fast;
  std::string id;
  std::function<void()> onComplete;
  // Float tweens.
  std::function<float()> getter;
  std::function<void(float)> setter;
  float floatEnd = 0;

 private:
  friend class TweenService;
  bool Advance(float dt);  // true when finished
  // A tween made for an object ends with it; a float tween made for none runs on its own.
  bool TargetGone() const;
  void Begin();
  void Apply(float eased);
  Vec3 from, to;
  bool fromSet = false;
  float floatFrom = 0;
  bool begun_ = false, killed_ = false, done_ = false;
  float elapsed_ = 0, delayLeft_ = 0;
  int loopsDone_ = 0;
  uint64_t serial_ = 0;
};

class TweenService {
 public:
  Tween& Move(GameObject* target, Vec3 to, float duration);
  Tween& LocalMove(GameObject* target, Vec3 to, float duration);
  Tween& Rotate(GameObject* target, Vec3 eulerTo, float duration);
  Tween& LocalRotate(GameObject* target, Vec3 eulerTo, float duration);
  Tween& Scale(GameObject* target, Vec3 to, float duration);
  Tween& To(std::function<float()> getter, std::function<void(float)> setter, float to,
            float duration, GameObject* target = nullptr);

  // Kills every tween of that target; with complete, it jumps to its end first (and calls
  // the completion callback).
  int Kill(GameObject* target, bool complete = false);
  int KillById(const std::string& id, bool complete = false);
  int CountFor(GameObject* target) const;
  size_t ActiveCount() const;

  void Tick(float scaledDt, float unscaledDt);
  void Clear();

 private:
  Tween& Add(TweenKind kind, GameObject* target, Vec3 to, float duration);
  static void KillOne(Tween& t, bool complete);
  std::vector<std::unique_ptr<Tween>> tweens_;
  uint64_t nextSerial_ = 1;
};

// A tween prepared on an object (as an editor would set it up), restarted by its id.
class TweenAnimation : public Behaviour {
 public:
  std::string animationId;
  TweenKind kind = TweenKind::Scale;
  Vec3 endValue = Vec3::One();
  float duration = 0.5f;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool relative = false;
  bool autoPlay = true;
  bool unscaled = false;

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  // Back to the values at start-up, then play again.
  void DORestart();
  void DOPlay();
  void DOKill();
  bool IsPlaying() const;
  void Describe(nlohmann::ordered_json& out) const override;

  // Restarts every prepared tween with that id on the object and its children.
  static int RestartById(GameObject& root, const std::string& id);

 private:
  Vec3 startPos_, startScale_;
  Quat startRot_;
  uint64_t playing_ = 0;
};

}  // namespace zd
