// The text of a floating damage number.
#pragma once

#include <string>

namespace game {

// "Miss" for exactly 0; otherwise the amount as a 32-bit float in general form: at most
// seven significant digits, no group separators, no trailing zeros, and exponent
// notation ("1.234568E+07") from ten million up.
std::string FormatDamageText(float amount);

}  // namespace game
