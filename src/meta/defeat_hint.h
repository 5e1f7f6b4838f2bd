// One line under DEFEAT on what to do next: the cheapest step the player can pay for now
// (a hero to merge, a gun upgrade, a new area), or merging when nothing is affordable.
#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {
class Text;
}

namespace game {

struct DefeatHintPrices {
  int32_t hero = 0;  // the cheapest of the three kinds
  int32_t magazine = 0, reload = 0, damage = 0;
  int32_t area = 0;
  bool boardHasRoom = true;  // a hero bought now has a free area to stand on
  bool areaLeft = true;      // an area is still locked
};

std::string DefeatHintText(int64_t coins, const DefeatHintPrices& prices);

// Writes the hint into `text` each time the lose panel opens (after it credits the coins).
class DefeatHint : public zd::Behaviour {
 public:
  zd::Handle<zd::Text> text;

  void OnEnable() override { written_ = false; }
  void LateUpdate() override;

 private:
  bool written_ = false;
};

}  // namespace game
