// Hero kind, stored as its number in the save record and used as an index by kind.
#pragma once

#include <cstdint>

namespace game {

// The mage kind is written "Phep" in names and keys.
enum class TYPE_PLAYER : int32_t { NEAR = 0, FAR = 1, MAGE = 2 };

}  // namespace game
