// The data of an animation state machine: states with their clips' lengths and events,
// bool parameters and transitions. One controller is shared by every model of a kind
// (std::shared_ptr<const AnimatorController>); each Animator keeps its own state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zd {

// A named operation called on the animated object when the clip reaches `time` seconds.
struct AnimationEvent {
  float time = 0;
  std::string operation;
};

struct AnimatorState {
  std::string name;
  float length = 1;  // seconds of the clip at speed 1
  bool loop = true;
  float speed = 1;  // negative is taken as 0
  std::vector<AnimationEvent> events;
};

struct AnimatorParameter {
  std::string name;
  bool defaultValue = false;
};

struct AnimatorCondition {
  std::string parameter;
  bool value = true;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state (never into the state already playing)
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  // Waits for the clip's end: a looping clip at the end of a pass, a non-looping one
  // from the moment it reaches its end.
  bool hasExitTime = false;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorState> states;
  std::vector<AnimatorParameter> parameters;
  // Transitions out of any state are tried first, then those of the current state; in
  // each group the first in this list whose conditions hold wins.
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first state

  // Builders for content code; each returns the controller for chaining.
  AnimatorController& AddState(std::string stateName, float length, bool loop, float speed = 1);
  // Logs an error when the state does not exist yet.
  AnimatorController& AddEvent(std::string_view stateName, float time, std::string operation);
  AnimatorController& AddBool(std::string parameterName, bool defaultValue = false);
  AnimatorController& AddTransition(std::string from, std::string to,
                                    std::vector<AnimatorCondition> conditions,
                                    bool hasExitTime = false);
  AnimatorController& AddAnyStateTransition(std::string to,
                                            std::vector<AnimatorCondition> conditions);

  // Index, or -1.
  int FindState(std::string_view stateName) const;
  int FindParameter(std::string_view parameterName) const;
};

}  // namespace zd
