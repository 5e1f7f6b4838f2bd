// Implemented by the behaviour of the hero unlock panel: the display calls it right after
// it has shown the panel for a hero level owned for the first time.
#pragma once

#include <cstdint>

#include "persistence/type_player.h"

namespace game {

class IUnlockedPlayerPanel {
 public:
  virtual ~IUnlockedPlayerPanel() = default;
  // Sets the panel's kind and 0-based level and loads its view.
  virtual void OpenFor(TYPE_PLAYER typePlayer, int32_t indexLevel) = 0;
};

}  // namespace game
