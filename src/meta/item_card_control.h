// One card of the hero card list: its unlocked view or its locked cover.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {
class GameObject;
}

namespace game {

class ItemCardControl : public zd::Behaviour {
 public:
  zd::Handle<zd::GameObject> UnlockedPanel;  // carries an UnlockedItemPlayer
  zd::Handle<zd::GameObject> LockPanel;
};

}  // namespace game
