/*
 * Keeps one failing flag per store and logs only when the two together change between failing and
 * working.
 */
#include "persistence/store_health.h"

#include "platform/log.h"

namespace game {

void StoreHealth::Written(Store store, bool ok) {
  bool& failing = store == Store::Save ? saveFailing_ : prefsFailing_;
  // Taken before the flag changes: if both stores fail, one error is logged, and the good news
  // waits until both have written.
  const bool wasFailing = Failing();
  if (!ok) {
    ++failures_;
    failing = true;
    if (!wasFailing) zd::Log::Error(kCannotSave);
    return;
  }
  failing = false;
  if (wasFailing && !Failing()) zd::Log::Info(kSavedAgain);
}

void StoreHealth::KeptAside(Store store) {
  const char* line = store == Store::Save ? kSaveKeptAside : kPrefsKeptAside;
  zd::Log::Error(line);
  keptAside_.push_back(line);
}

std::deque<std::string> StoreHealth::TakeKeptAsideLines() {
  std::deque<std::string> out;
  out.swap(keptAside_);
  return out;
}

}  // namespace game
