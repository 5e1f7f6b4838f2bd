// Keeps the whole reference area of a screen canvas on screen whatever the shape of the
// screen: a screen taller than the reference (a 9:21 phone) follows its width and gains
// height, a wider one (a desktop window) follows its height and gains width. Widgets
// anchored to the edges then never leave the screen or run into each other.
#pragma once

#include "platform/component.h"

namespace game {

class CanvasFit : public zd::Behaviour {
 public:
  void Awake() override { Fit(); }
  void Update() override { Fit(); }
  void Fit();
};

}  // namespace game
