/*
 * Sets children out in equal cells. Apply settles the column count first, derives the rows from
 * it, aligns the block of used cells inside the padding, then places each child and records the
 * content size. Without a RectTransform on this object it returns early and the earlier results
 * stand.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui/rect_transform.h"

namespace zd {

void GridLayoutGroup::Apply() {
  const RectTransform* own = OwnRect();
  if (!own) return;
  const Rect area = own->rect();
  const float innerW = area.width - padding.left - padding.right;
  const float innerH = area.height - padding.top - padding.bottom;
  const std::vector<RectTransform*> children = LayoutChildren();
  const int n = static_cast<int>(children.size());

  int count = constraintCount;
  if (constraint != Constraint::Flexible && count < 1) {
    Log::Error("grid \"" + gameObject().name + "\": constraint count below 1, using 1");
    count = 1;
  }
  int cols = 1;  // columns of the grid: child i sits in column i % cols
  switch (constraint) {
    case Constraint::Flexible: {
      const float step = cellSize.x + spacing.x;
      // The last column needs no gap after it, hence the extra spacing: 320 wide with cells of 100
      // and gaps of 10 gives 330 / 110 = 3. The small term keeps float error from losing a column
      // that just fits.
      cols = step > 0 ? static_cast<int>(std::floor((innerW + spacing.x) / step + 1e-4f)) : n;
      break;
    }
    case Constraint::FixedColumnCount:
      cols = count;
      break;
    case Constraint::FixedRowCount:
      // Rounds up. Filling still goes row by row, so 4 children with a count of 3 get 2 columns
      // and only 2 rows.
      cols = (n + count - 1) / count;
      break;
  }
  // A rect narrower than one cell, or no children, can give 0, which would divide by zero below.
  cols = std::max(1, cols);
  // The block is as large as the cells in use, so a short last row still aligns.
  columns_ = n > 0 ? std::min(cols, n) : 0;
  rows_ = n > 0 ? (n + cols - 1) / cols : 0;

  auto span = [](int cells, float cell, float gap) {
    return cells > 0 ? static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap : 0;
  };
  const float usedW = span(columns_, cellSize.x, spacing.x);
  const float usedH = span(rows_, cellSize.y, spacing.y);
  const Vec2 align = AlignmentFactors(childAlignment);
  const float x0 = padding.left + (innerW - usedW) * align.x;
  // y0 runs down from the top, so the vertical factor is flipped: 1 leaves no gap above the block.
  const float y0 = padding.top + (innerH - usedH) * (1 - align.y);
  for (int i = 0; i < n; ++i) {
    const float col = static_cast<float>(i % cols), row = static_cast<float>(i / cols);
    PlaceChild(*children[static_cast<size_t>(i)],
               {x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y)},
               cellSize);
  }
  contentSize_ = {usedW + padding.left + padding.right, usedH + padding.top + padding.bottom};
}

}  // namespace zd
