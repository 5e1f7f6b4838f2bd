// Whether the game's progress reaches the disk, and which damaged files were kept aside:
// what the player must be told. The stores report here; the on-screen notice reads it.
// Every line a notice shows is also written to the log when it is reported, so a run
// without a screen tells the same.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace game {

class StoreHealth {
 public:
  static constexpr const char* kCannotSave =
      "Progress cannot be saved right now; the game tries again at the next save";
  static constexpr const char* kSavedAgain = "Progress is saved again";
  static constexpr const char* kSaveKeptAside = "Your save file was damaged; a copy was kept aside";
  static constexpr const char* kPrefsKeptAside =
      "Your settings file was damaged; a copy was kept aside";

  enum class Store { Save, Prefs };

  // The result of one write of a store's file.
  void Written(Store store, bool ok);
  // A damaged file of the store (or a copy of it) was kept aside: told once.
  void KeptAside(Store store);

  // Some store's last write failed.
  bool Failing() const { return saveFailing_ || prefsFailing_; }
  bool Failing(Store store) const { return store == Store::Save ? saveFailing_ : prefsFailing_; }
  // Counts failed writes, so a notice can show again at a later failure.
  uint64_t failures() const { return failures_; }
  // The kept-aside lines not yet shown, oldest first; taking them marks them shown.
  std::deque<std::string> TakeKeptAsideLines();
  // Asked every frame: cheaper than taking none (an empty deque still allocates).
  bool HasKeptAsideLines() const { return !keptAside_.empty(); }

 private:
  bool saveFailing_ = false;
  bool prefsFailing_ = false;
  uint64_t failures_ = 0;
  std::deque<std::string> keptAside_;
};

}  // namespace game
