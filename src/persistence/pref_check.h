// Which stored preferences cannot be read as their key's type: an integer key (counts,
// flags, prices, steps) must hold an integer or the text of one, a list key a text of
// decimal integers joined by "," (or one integer), the date key a text. Keys the game
// does not know are left alone.
#pragma once

#include <string>
#include <vector>

#include "platform/pref_store.h"

namespace game {

class PrefCheck {
 public:
  // One line per unreadable value, naming its key, in key order.
  static std::vector<std::string> Unreadable(const zd::PrefStore::Values& values);
};

}  // namespace game
