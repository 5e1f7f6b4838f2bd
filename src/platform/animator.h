// Plays one AnimatorController on its object: the current state and its clip time, the
// bool parameters, transitions and clip events. Events call operations of the object's
// components by name (GameObject::SendMessage), so behaviours bind them with
// BindOperation.
//
// Each Update, in scaled time: the clip advances by deltaTime x speed x the state's speed;
// every event the playback passes fires once (once per pass of a looping clip, however
// many passes one frame covers); a non-looping clip holds at its end, where an event at
// exactly its length fires. Then at most one transition is taken; the new state starts at
// time 0 and advances from the next frame. A disabled animator (or speed or time scale 0)
// holds its pose: no time, no events, no transitions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animator_controller.h"
#include "platform/component.h"

namespace zd {

class Animator : public Behaviour {
 public:
  // Enters the default state with every parameter at its default. Unknown names in
  // transitions are logged and those transitions left out.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  float speed = 1;

  // Parameters. Ids are looked up once and kept for per-frame calls; -1 when unknown. An
  // unknown name is logged once per animator and ignored (GetBool reads false).
  int ParameterId(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const;
  bool GetBool(int id) const;

  // Enters the state at time 0 (also when it is already playing). False (logged) when the
  // controller has no such state.
  bool Play(std::string_view stateName);
  // Back to the default state and the parameters' defaults.
  void Rebind();

  // What the renderer draws.
  const std::string& currentStateName() const;  // empty without a controller
  int currentStateIndex() const { return state_; }
  bool IsInState(std::string_view stateName) const;
  // Seconds played in the current state (a non-looping clip stops at its length).
  double stateTime() const { return time_; }
  // Position in the clip: [0, 1) for a looping clip, [0, 1] for a non-looping one.
  float normalizedTime() const;
  // Whole passes of the current looping clip played so far.
  int64_t completedLoops() const;

  void Update() override;
  void Describe(nlohmann::ordered_json& out) const override;

 private:
  struct Event {
    double time;
    std::string operation;
  };
  struct State {
    double length;
    bool loop;
    double speed;
    std::vector<Event> events;  // sorted by time
  };
  struct Condition {
    int parameter;
    bool value;
  };
  struct Transition {
    int from;  // -1: any state
    int to;
    bool hasExitTime;
    std::vector<Condition> conditions;
  };

  void Enter(int state);
  void Advance(double seconds);
  bool Fire(const Event& e, uint64_t entry);
  void TakeTransition();
  // Enabled, active and not being destroyed.
  bool Live() const;
  bool Passes(const Transition& t) const;
  void ReportOnce(std::string what) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;  // any-state ones first
  std::vector<bool> values_;
  int defaultState_ = -1;
  int state_ = -1;
  double time_ = 0;
  bool atStart_ = false;    // events at time 0 still to fire
  bool passedEnd_ = false;  // this frame's advance reached the end of a pass
  uint64_t entries_ = 0;    // counts state entries, so an event can tell it was left
  mutable std::vector<std::string> reported_;
};

}  // namespace zd
