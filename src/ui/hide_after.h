// Hides its object a set time after each showing: the claw-scratch overlay once its short
// animation has run, the boss banner once it has told of the boss.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"

namespace game {

class HideAfter : public zd::Behaviour {
 public:
  float showTime = 0.5f;

  void OnEnable() override {
    Invoke("hideAfter", showTime, [this] { gameObject().SetActive(false); });
  }
};

}  // namespace game
