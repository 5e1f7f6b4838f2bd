// A full-screen pass for the camera on the same object: the rendered view is shown through
// the material mat. The engine has no shader passes of its own, so the material is a tint
// laid over the whole screen on a canvas above everything else; presses go through it.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/ui/ui_types.h"

namespace zd {
class GameObject;
}

namespace game {

struct MaskMaterial {
  zd::Color color{0, 0, 0, 0.35f};
};

class MaskEffect : public zd::Behaviour {
 public:
  static constexpr int kSortOrder = 1000;

  MaskMaterial mat;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

  zd::GameObject* overlay() const { return overlay_.Get(); }

 private:
  zd::Handle<zd::GameObject> overlay_;
};

}  // namespace game
