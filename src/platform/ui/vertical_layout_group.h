// Stacks the children from the top down, `spacing` apart.
#pragma once

#include "platform/ui/layout_group.h"

namespace zd {

class VerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  // Children as wide as the rect inside the padding; otherwise they keep their width and
  // are aligned by childAlignment.
  bool controlChildWidth = true;

  void Apply() override;
};

}  // namespace zd
