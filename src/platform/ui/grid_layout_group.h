// Places the children in a grid of equal cells, row by row from the top left.
#pragma once

#include "platform/ui/layout_group.h"

namespace zd {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  // Flexible fits as many columns as the width holds.
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  // Columns and rows the last Apply used.
  int columns() const { return columns_; }
  int rows() const { return rows_; }

  void Apply() override;

 private:
  int columns_ = 0;
  int rows_ = 0;
};

}  // namespace zd
