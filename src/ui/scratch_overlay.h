// The claw-scratch overlay: hides itself when its short animation has run.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"

namespace game {

class ScratchOverlay : public zd::Behaviour {
 public:
  float showTime = 0.5f;

  void OnEnable() override {
    Invoke("hideScratch", showTime, [this] { gameObject().SetActive(false); });
  }
};

}  // namespace game
