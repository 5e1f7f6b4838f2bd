#include "combat/damage_text.h"

#include <cmath>
#include <cstdio>

namespace game {

std::string FormatDamageText(float amount) {
  if (amount == 0) return "Miss";
  if (std::isnan(amount)) return "NaN";
  if (std::isinf(amount)) return amount > 0 ? "Infinity" : "-Infinity";
  // %G with seven digits switches to exponent form at 1E+07 and below 1E-04, drops
  // trailing zeros and writes the exponent with a sign and at least two digits.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(amount));
  return buffer;
}

}  // namespace game
