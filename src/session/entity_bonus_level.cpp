/*
 * Splits a layout's bar-separated text into cell numbers, using CellAreaTable to decide which are
 * valid.
 */
#include "session/entity_bonus_level.h"

#include <charconv>

#include "platform/log.h"
#include "session/cell_area_table.h"

namespace game {

std::vector<int32_t> EntityBonusLevel::Cells() const {
  std::vector<int32_t> cells;
  std::string_view text = chuoiPosPlayer;
  if (text.empty()) return cells;
  size_t start = 0;
  // Without a further bar, `start` ends at size + 1 and the loop stops. A trailing bar yields one
  // more, empty part, which is refused.
  while (start <= text.size()) {
    size_t bar = text.find('|', start);
    if (bar == std::string_view::npos) bar = text.size();
    std::string_view part = text.substr(start, bar - start);
    int32_t cell = -1;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), cell);
    // Parsing must consume the whole part, so "7x" is refused although 7 was read.
    if (ec == std::errc() && end == part.data() + part.size() && CellAreaTable::AreaOfCell(cell)) {
      cells.push_back(cell);
    } else {
      zd::Log::Error("bonus layout \"" + chuoiPosPlayer + "\": \"" + std::string(part) +
                     "\" is not a cell 0..14; skipped");
    }
    start = bar + 1;
  }
  return cells;
}

}  // namespace game
