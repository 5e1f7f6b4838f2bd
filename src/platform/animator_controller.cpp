/*
 * Builds and searches the lists that make up an animation state machine. Builders append to the
 * public lists without checking for duplicate names. AddEvent needs its state to be present
 * already, whereas a transition may name states and parameters added later, since it stores the
 * names as given.
 */
#include "platform/animator_controller.h"

#include "platform/log.h"

namespace zd {

AnimatorController& AnimatorController::AddState(std::string stateName, float length, bool loop,
                                                 float speed) {
  AnimatorState s;
  s.name = std::move(stateName);
  s.length = length;
  s.loop = loop;
  s.speed = speed;
  states.push_back(std::move(s));
  return *this;
}

AnimatorController& AnimatorController::AddEvent(std::string_view stateName, float time,
                                                 std::string operation) {
  int index = FindState(stateName);
  if (index < 0) {
    Log::Error("animator controller \"" + name + "\": no state \"" + std::string(stateName) +
               "\" for event \"" + operation + "\"");
    return *this;
  }
  // The time is not checked against the clip's length here; Animator clamps and sorts its own copy
  // of the events.
  states[static_cast<size_t>(index)].events.push_back({time, std::move(operation)});
  return *this;
}

AnimatorController& AnimatorController::AddBool(std::string parameterName, bool defaultValue) {
  parameters.push_back({std::move(parameterName), defaultValue});
  return *this;
}

AnimatorController& AnimatorController::AddTransition(std::string from, std::string to,
                                                      std::vector<AnimatorCondition> conditions,
                                                      bool hasExitTime) {
  transitions.push_back({std::move(from), std::move(to), std::move(conditions), hasExitTime});
  return *this;
}

AnimatorController& AnimatorController::AddAnyStateTransition(
    std::string to, std::vector<AnimatorCondition> conditions) {
  // An empty source name is what marks a transition as leaving any state. Without an exit time it
  // can be taken in mid-clip.
  return AddTransition("", std::move(to), std::move(conditions), false);
}

int AnimatorController::FindState(std::string_view stateName) const {
  // The first match wins, so a second state of the same name is never found and events added by
  // that name go to the first.
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

}  // namespace zd
