/*
 * Builds sequences step by step and keeps three queues of delayed work, which Tick runs in a fixed
 * order: due calls, then sequences, then delayed destroys. Due times are absolute, worked out from
 * the clocks that SetClock stored last. Callbacks may add or cancel work while Tick walks the
 * queues, so cancelling only sets a flag, and Tick erases flagged calls and sequences after their
 * own loop. Owner pointers are read when work is accepted and afterwards only compared.
 */
#include "platform/scheduler.h"

#include <algorithm>

#include "platform/component.h"
#include "platform/scene.h"

namespace zd {

Sequence& Sequence::Wait(float s) {
  steps_.push_back({Kind::Wait, s, {}, {}});
  return *this;
}
Sequence& Sequence::WaitRealtime(float s) {
  steps_.push_back({Kind::WaitRealtime, s, {}, {}});
  return *this;
}
Sequence& Sequence::WaitFrames(int frames) {
  steps_.push_back({Kind::WaitFrames, static_cast<double>(frames), {}, {}});
  return *this;
}
Sequence& Sequence::WaitUntil(std::function<bool()> c) {
  steps_.push_back({Kind::WaitUntil, 0, std::move(c), {}});
  return *this;
}
Sequence& Sequence::Do(std::function<void()> a) {
  steps_.push_back({Kind::Do, 0, {}, std::move(a)});
  return *this;
}

// An object that is not active, or on its way out, takes no delayed work: its teardown
// hooks would otherwise leave calls behind that run after it is freed.
static bool TakesWork(const Component* owner) {
  return owner && !owner->destroyed() && !owner->gameObject().destroying() &&
         owner->gameObject().activeInHierarchy();
}

void Scheduler::SetClock(double scaledTime, double unscaledTime, uint64_t frame) {
  scaledNow_ = scaledTime;
  unscaledNow_ = unscaledTime;
  frame_ = frame;
}

// A negative delay counts as zero, and a repeat of zero or less means one call. At scaled time 10,
// delay 2 and repeat 0.5 give a first call due at 12.
void Scheduler::Invoke(Component* owner, std::string name, float delay, float repeat,
                       std::function<void()> fn) {
  if (!TakesWork(owner)) return;
  invokes_.push_back({owner, std::move(name), scaledNow_ + std::max(0.0f, delay), repeat,
                      nextOrder_++, std::move(fn)});
}

// Entries are flagged, not erased, because Tick may be holding indices into invokes_.
void Scheduler::CancelInvoke(const Component* owner, std::string_view name) {
  for (auto& e : invokes_)
    if (e.owner == owner && (name.empty() || e.name == name)) e.alive = false;
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view name) const {
  for (const auto& e : invokes_)
    if (e.alive && e.owner == owner && (name.empty() || e.name == name)) return true;
  return false;
}

// A refused owner still gets a sequence, already stopped, so chained step calls have something to
// work on. The reference lasts until the Tick that finds the sequence stopped or finished, and a
// sequence without steps counts as finished.
Sequence& Scheduler::StartSequence(Component* owner) {
  auto s = std::make_unique<Sequence>();
  s->owner_ = owner;
  if (!TakesWork(owner)) s->stopped_ = true;
  sequences_.push_back(std::move(s));
  return *sequences_.back();
}

void Scheduler::StopSequences(const Component* owner) {
  for (auto& s : sequences_)
    if (s->owner_ == owner) s->stopped_ = true;
}

// Delayed destroys stay queued: they are tied to their target object, not to an owner.
void Scheduler::CancelOwner(const Component* owner) {
  CancelInvoke(owner, {});
  StopSequences(owner);
}

void Scheduler::DestroyAfter(GameObject* object, float delay) {
  destroys_.push_back({Handle<GameObject>(object), scaledNow_ + std::max(0.0f, delay)});
}

void Scheduler::Tick(double scaledTime, double unscaledTime, uint64_t frame, Scene& scene) {
  SetClock(scaledTime, unscaledTime, frame);
  ticking_ = true;

  // Delayed calls due now, earliest first; calls added while running wait a frame.
  std::vector<size_t> due = std::move(due_);  // kept between frames
  due.clear();
  for (size_t i = 0; i < invokes_.size(); ++i)
    if (invokes_[i].alive && invokes_[i].due <= scaledNow_) due.push_back(i);
  std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
    const auto &x = invokes_[a], &y = invokes_[b];
    return x.due != y.due ? x.due < y.due : x.order < y.order;
  });
  for (size_t i : due) {
    // An earlier call in this same pass may have cancelled this one.
    if (!invokes_[i].alive) continue;
    // Run a copy: fn may add an invoke, and growing invokes_ would move the stored function while
    // it runs.
    std::function<void()> fn = invokes_[i].fn;
    if (invokes_[i].repeat > 0) {
      invokes_[i].due += invokes_[i].repeat;
      // Missed repeats are skipped, not caught up. Due 1.0 with repeat 0.5 becomes 1.5; if the
      // time is already 3.0, the next call is due at 3.5.
      if (invokes_[i].due <= scaledNow_) invokes_[i].due = scaledNow_ + invokes_[i].repeat;
    } else {
      invokes_[i].alive = false;
    }
    fn();  // may add invokes: index access stays valid, references would not
  }
  due_ = std::move(due);
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [](const InvokeEntry& e) { return !e.alive; }),
                 invokes_.end());

  // Sequences, in the order they were started.
  const size_t n = sequences_.size();
  // Sequences started by a step lie past n and wait for the next Tick. The vector may grow
  // meanwhile, but s stays valid because each sequence is allocated separately.
  for (size_t i = 0; i < n; ++i) {
    Sequence* s = sequences_[i].get();
    while (!s->stopped_ && s->pc_ < s->steps_.size()) {
      Sequence::Step& step = s->steps_[s->pc_];
      bool advance = false;
      switch (step.kind) {
        case Sequence::Kind::Wait:
        case Sequence::Kind::WaitRealtime: {
          double now = step.kind == Sequence::Kind::Wait ? scaledNow_ : unscaledNow_;
          // A wait is measured from the tick that first reaches it: Wait(1) reached at 10.2 ends
          // at 11.2.
          if (!s->waiting_) {
            s->waiting_ = true;
            s->waitTarget_ = now + step.amount;
          }
          // The small tolerance keeps rounding in the sum from costing an extra frame.
          advance = now >= s->waitTarget_ - 1e-9;
          break;
        }
        case Sequence::Kind::WaitFrames:
          if (!s->waiting_) {
            s->waiting_ = true;
            s->waitTarget_ = static_cast<double>(frame_) + step.amount;
          }
          // WaitFrames(2) reached in frame 10 lets go in frame 12; zero frames passes at once.
          advance = static_cast<double>(frame_) >= s->waitTarget_;
          break;
        case Sequence::Kind::WaitUntil:
          advance = step.condition && step.condition();
          break;
        case Sequence::Kind::Do: {
          auto action = step.action;
          // Step past the action before running it, and run a copy, since the action may append
          // steps to its own sequence and so move steps_.
          ++s->pc_;
          if (action) action();
          // Goes back to the while test, so an action that stops its sequence ends it here, and
          // consecutive actions run in one tick.
          continue;
        }
      }
      if (!advance) break;
      s->waiting_ = false;
      ++s->pc_;
    }
  }
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                  [](const std::unique_ptr<Sequence>& s) {
                                    return s->stopped_ || s->pc_ >= s->steps_.size();
                                  }),
                   sequences_.end());

  // Destroy after a delay.
  for (size_t i = 0; i < destroys_.size();) {
    if (destroys_[i].due <= scaledNow_) {
      // The handle gives null if the object has already gone; the entry is dropped either way.
      if (GameObject* g = destroys_[i].target.Get()) scene.Destroy(g);
      destroys_.erase(destroys_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  ticking_ = false;
}

void Scheduler::Clear() {
  invokes_.clear();
  sequences_.clear();
  destroys_.clear();
}

}  // namespace zd
