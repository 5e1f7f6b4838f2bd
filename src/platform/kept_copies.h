// Copies of a store's file kept beside it before the game overwrites values it could not
// read, so a player's progress in a damaged file can still be recovered by hand.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace zd {

class KeptCopies {
 public:
  // A handful per file: enough to recover from, never a folder filling up.
  static constexpr int kMaxCopiesPerFile = 5;

  // Writes a copy of `file` as "<name>.<tag>-YYYYMMDD-HHMMSS" (with "-2", "-3", ... when
  // that name is taken); nothing is ever overwritten. When kMaxCopiesPerFile copies with
  // that tag exist already, the oldest of them is removed first, so the newest damage is
  // the one kept. Returns the copy's path, or an empty path when it failed (logged).
  static std::filesystem::path Keep(const std::filesystem::path& file, std::string_view tag,
                                    DateTime when);

  // The copies of `file` with `tag`, oldest first.
  static std::vector<std::filesystem::path> List(const std::filesystem::path& file,
                                                 std::string_view tag);
};

}  // namespace zd
