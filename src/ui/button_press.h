// Press feedback for a button on the same object: its image swells by a fifth while the
// button is held down and eases back when it is let go.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace zd {
class GameObject;
}

namespace game {

class ButtonPress : public zd::Behaviour {
 public:
  static constexpr float kPressedScale = 1.2f;
  static constexpr float kEaseRate = 20;

  zd::Handle<zd::GameObject> buttonImage;  // this object when unset
  zd::Vec3 start;                          // the image's scale when the component starts
  zd::Vec3 dest;                           // the scale it moves towards

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void PointerDown();
  void PointerUp();

 private:
  bool started_ = false;
};

}  // namespace game
