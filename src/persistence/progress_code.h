// Progress codes: the save record and every preference in one line of text that a player
// copies from one device and pastes into another. The form is
//   "ZD1." + base64url(JSON, no padding) + "." + CRC-32 of the JSON in 8 hex digits,
// the JSON being {"record": <the save record as the save file writes it>, "prefs": {...}}.
// The check catches a code cut short or mistyped; it is no signature (the progress is the
// player's own). A pasted code is untrusted input: Decode checks all of it before anything
// is used, and yields nothing on any fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "persistence/game_save_data.h"
#include "persistence/record_rules.h"
#include "platform/pref_store.h"

namespace game {

struct ProgressSnapshot {
  gameSaveData::gameSaveStatus record;
  zd::PrefStore::Values prefs;

  bool operator==(const ProgressSnapshot&) const = default;
};

enum class ProgressError {
  None,
  Empty,         // nothing pasted
  TooLong,       // longer than any code the game writes
  NotACode,      // no "ZD<version>." in front
  OtherVersion,  // a form this game does not read
  Damaged,       // bad characters, cut short, or the check does not match
  BadContent,    // well formed, but not a progress this game can load
  WriteFailed,   // the stores could not take it (nothing changed)
};

class ProgressCode {
 public:
  static constexpr const char* kPrefix = "ZD";
  static constexpr int kVersion = 1;
  // Far above a full board and every preference (about 3 KB), far below harm.
  static constexpr size_t kMaxLength = 16 * 1024;
  static constexpr size_t kMaxPrefs = 256;
  static constexpr size_t kMaxKeyLength = 64;
  static constexpr size_t kMaxTextLength = 1024;
  // The board: areas 0..14, three hero kinds, hero levels 1..10 (the record's rules).
  static constexpr int32_t kAreas = RecordRules::kAreas;
  static constexpr int32_t kHeroKinds = RecordRules::kHeroKinds;
  static constexpr int32_t kHeroLevels = RecordRules::kHeroLevels;

  struct Decoded {
    std::optional<ProgressSnapshot> snapshot;  // set exactly when error is None
    ProgressError error = ProgressError::None;
    std::string detail;  // what exactly was wrong, for the log
  };

  // The code of a snapshot; nullopt (detail set) when the snapshot breaks a rule Decode
  // enforces, so that every code the game hands out can be read back.
  static std::optional<std::string> Encode(const ProgressSnapshot& snapshot,
                                           std::string* detail = nullptr);
  // Whitespace anywhere in the text is ignored (pasted codes get wrapped).
  static Decoded Decode(std::string_view text);

  // The code around any payload text (the last step of Encode).
  static std::string Seal(std::string_view payload);
  // Empty when the snapshot is a progress the game can load (the record by RecordRules);
  // otherwise what is wrong.
  static std::string Check(const ProgressSnapshot& snapshot);

  // The alert line the player sees for an error.
  static const char* Message(ProgressError error);
};

}  // namespace game
