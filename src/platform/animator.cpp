#include "platform/animator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/log.h"

namespace zd {

namespace {
const std::string kNoState;
// A frame covering more passes than this means a broken clip (tiny length, huge speed).
constexpr double kMaxPassesPerFrame = 100000;
}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  states_.clear();
  transitions_.clear();
  values_.clear();
  defaultState_ = -1;
  if (!controller_) {
    Enter(-1);
    return;
  }
  const AnimatorController& c = *controller_;
  const std::string where = "animator controller \"" + c.name + "\": ";

  for (const AnimatorState& s : c.states) {
    State out;
    out.length = s.length > 0 ? static_cast<double>(s.length) : 0.0;
    out.loop = s.loop;
    out.speed = s.speed > 0 ? static_cast<double>(s.speed) : 0.0;
    if (out.loop && out.length == 0) {
      // A looping clip of no length would pass its end endlessly in one frame.
      Log::Error(where + "state \"" + s.name + "\" loops with no length; played once");
      out.loop = false;
    }
    for (const AnimationEvent& e : s.events)
      out.events.push_back({std::clamp(static_cast<double>(e.time), 0.0, out.length), e.operation});
    std::stable_sort(out.events.begin(), out.events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    states_.push_back(std::move(out));
  }

  for (const AnimatorParameter& p : c.parameters) values_.push_back(p.defaultValue);

  // Any-state transitions are tried first: keep them at the front, each group in order.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : c.transitions) {
      const bool any = t.from.empty();
      if (any != (pass == 0)) continue;
      Transition out;
      out.from = any ? -1 : c.FindState(t.from);
      out.to = c.FindState(t.to);
      out.hasExitTime = t.hasExitTime;
      bool ok = (any || out.from >= 0) && out.to >= 0;
      for (const AnimatorCondition& cond : t.conditions) {
        int id = c.FindParameter(cond.parameter);
        if (id < 0) ok = false;
        out.conditions.push_back({id, cond.value});
      }
      if (!ok) {
        Log::Error(where + "transition \"" + (any ? "(any)" : t.from) + "\" -> \"" + t.to +
                   "\" names an unknown state or parameter; left out");
        continue;
      }
      transitions_.push_back(std::move(out));
    }
  }

  if (!states_.empty()) {
    defaultState_ = c.defaultState.empty() ? 0 : c.FindState(c.defaultState);
    if (defaultState_ < 0) {
      Log::Error(where + "no default state \"" + c.defaultState + "\"; using the first");
      defaultState_ = 0;
    }
  }
  Enter(defaultState_);
}

// [SECTION] parameters

int Animator::ParameterId(std::string_view name) const {
  return controller_ ? controller_->FindParameter(name) : -1;
}

void Animator::SetBool(std::string_view name, bool value) {
  int id = ParameterId(name);
  if (id < 0) {
    ReportOnce("no parameter \"" + std::string(name) + "\"");
    return;
  }
  SetBool(id, value);
}

void Animator::SetBool(int id, bool value) {
  if (id < 0 || static_cast<size_t>(id) >= values_.size()) return;
  values_[static_cast<size_t>(id)] = value;
}

bool Animator::GetBool(std::string_view name) const {
  int id = ParameterId(name);
  if (id < 0) {
    ReportOnce("no parameter \"" + std::string(name) + "\"");
    return false;
  }
  return GetBool(id);
}

bool Animator::GetBool(int id) const {
  if (id < 0 || static_cast<size_t>(id) >= values_.size()) return false;
  return values_[static_cast<size_t>(id)];
}

void Animator::ReportOnce(std::string what) const {
  // Content faults show up every frame; one line per name is enough.
  for (const std::string& r : reported_)
    if (r == what) return;
  Log::Error("animator on \"" + gameObject().name + "\": " + what);
  reported_.push_back(std::move(what));
}

// [SECTION] states

bool Animator::Play(std::string_view stateName) {
  int index = controller_ ? controller_->FindState(stateName) : -1;
  if (index < 0) {
    Log::Error("animator on \"" + gameObject().name + "\": no state \"" + std::string(stateName) +
               "\"");
    return false;
  }
  Enter(index);
  return true;
}

void Animator::Rebind() {
  if (!controller_) return;
  for (size_t i = 0; i < values_.size(); ++i) values_[i] = controller_->parameters[i].defaultValue;
  Enter(defaultState_);
}

void Animator::Enter(int state) {
  state_ = state;
  time_ = 0;
  atStart_ = true;
  passedEnd_ = false;
  ++entries_;
}

const std::string& Animator::currentStateName() const {
  if (state_ < 0) return kNoState;
  return controller_->states[static_cast<size_t>(state_)].name;
}

bool Animator::IsInState(std::string_view stateName) const {
  return state_ >= 0 && currentStateName() == stateName;
}

float Animator::normalizedTime() const {
  if (state_ < 0) return 0;
  const State& s = states_[static_cast<size_t>(state_)];
  if (s.length <= 0) return 1;
  double n = time_ / s.length;
  if (s.loop) n -= std::floor(n);
  return static_cast<float>(std::min(n, 1.0));
}

int64_t Animator::completedLoops() const {
  if (state_ < 0) return 0;
  const State& s = states_[static_cast<size_t>(state_)];
  if (!s.loop) return time_ >= s.length ? 1 : 0;
  return static_cast<int64_t>(std::floor(time_ / s.length));
}

// [SECTION] playback

void Animator::Update() {
  if (state_ < 0) return;
  const double step = static_cast<double>(Engine::Get().time.deltaTime) * speed;
  if (!(step > 0)) return;  // time scale 0 or speed 0 holds the pose
  Advance(step * states_[static_cast<size_t>(state_)].speed);
  // An event may have disabled, deactivated or destroyed us, or dropped the controller.
  if (!Live() || state_ < 0) return;
  TakeTransition();
}

void Animator::Advance(double seconds) {
  const State& s = states_[static_cast<size_t>(state_)];
  const double prev = time_;
  double cur = prev + seconds;
  if (!s.loop) cur = std::min(cur, s.length);
  const bool fromStart = atStart_;
  atStart_ = false;
  time_ = cur;
  passedEnd_ = s.loop ? std::floor(cur / s.length) > std::floor(prev / s.length) : cur >= s.length;
  if (s.events.empty()) return;

  // An event is due when its time lies in (prev, cur]; time 0 of a fresh entry counts too.
  // Consecutive frames share their ends, so each event time falls in exactly one frame.
  auto due = [&](double at) { return (at > prev || (fromStart && at >= prev)) && at <= cur; };
  const uint64_t entry = entries_;
  if (!s.loop) {
    for (const Event& e : s.events)
      if (due(e.time) && !Fire(e, entry)) return;
    return;
  }
  // An event at the clip's end belongs to the pass before, so start one pass early; end
  // one late in case the division rounds down at a pass boundary.
  const double first = std::max(0.0, std::floor(prev / s.length) - 1);
  const double last = std::floor(cur / s.length) + 1;
  if (last - first > kMaxPassesPerFrame) {
    Log::Error("animator on \"" + gameObject().name + "\": too many clip passes in one frame");
    return;
  }
  for (double k = first; k <= last; ++k)
    for (const Event& e : s.events)
      if (due(k * s.length + e.time) && !Fire(e, entry)) return;
}

bool Animator::Fire(const Event& e, uint64_t entry) {
  // Copy: the operation may replace the controller and with it the event list.
  const std::string operation = e.operation;
  if (!gameObject().SendMessage(operation))
    ReportOnce("no operation \"" + operation + "\" for a clip event");
  // Stop when the event left the state or switched us off.
  return entries_ == entry && Live();
}

bool Animator::Live() const {
  if (!isActiveAndEnabled() || destroyed()) return false;
  // Destroying an object marks only its root until the end of the frame.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (t->gameObject().destroying()) return false;
  return true;
}

bool Animator::Passes(const Transition& t) const {
  if (t.from < 0 ? t.to == state_ : t.from != state_) return false;
  if (t.hasExitTime && !passedEnd_) return false;
  for (const Condition& c : t.conditions)
    if (values_[static_cast<size_t>(c.parameter)] != c.value) return false;
  return true;
}

void Animator::TakeTransition() {
  for (const Transition& t : transitions_)
    if (Passes(t)) {
      Enter(t.to);
      return;
    }
}

void Animator::Describe(nlohmann::ordered_json& out) const {
  out["state"] = currentStateName();
  out["normalizedTime"] = std::round(static_cast<double>(normalizedTime()) * 1000) / 1000;
}

}  // namespace zd
