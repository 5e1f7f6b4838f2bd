// Bonus layouts name board positions by cell 0..14; this table gives each cell's area.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace game {

struct CellAreaTable {
  static constexpr std::array<int32_t, 15> listIndex = {3, 1, 0,  2,  4,  8,  6, 5,
                                                        7, 9, 13, 11, 10, 12, 14};

  // The session's `listIndex` field as it is filled at start.
  static std::vector<int32_t> MakeListIndex() { return {listIndex.begin(), listIndex.end()}; }

  // Nullopt for a cell outside 0..14.
  static std::optional<int32_t> AreaOfCell(int32_t cell) {
    if (cell < 0 || cell >= static_cast<int32_t>(listIndex.size())) return std::nullopt;
    return listIndex[static_cast<size_t>(cell)];
  }
};

}  // namespace game
