// The new-environment panel: the picture of the environment just reached.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "ui/sprite_look.h"

namespace zd {
class Image;
}

namespace game {

class UnlockEnvi : public zd::Behaviour {
 public:
  std::vector<SpriteLook> listImageMap;  // by environment
  zd::Handle<zd::Image> MapImg;

  void Start() override;
  void PressClose();
};

}  // namespace game
