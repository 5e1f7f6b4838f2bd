/*
 * Measures the children, stacks them inside the padding and records the size the content takes up,
 * all in one Apply pass.
 */
#include "platform/ui/vertical_layout_group.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"

namespace zd {

void VerticalLayoutGroup::Apply() {
  const RectTransform* own = OwnRect();
  if (!own) return;
  const Rect area = own->rect();
  const float innerW = area.width - padding.left - padding.right;
  const float innerH = area.height - padding.top - padding.bottom;
  const std::vector<RectTransform*> children = LayoutChildren();

  // Sizes first: a child's own size is read before it is re-anchored.
  std::vector<Vec2> sizes;
  sizes.reserve(children.size());
  float used = 0, widest = 0;
  for (const RectTransform* c : children) {
    Vec2 s = c->rect().size();
    if (controlChildWidth) s.x = innerW;
    sizes.push_back(s);
    used += s.y;
    widest = std::max(widest, s.x);
  }
  // Gaps lie only between children: three children add two spacings.
  if (!children.empty()) used += spacing * static_cast<float>(children.size() - 1);

  const Vec2 align = AlignmentFactors(childAlignment);
  // y is the distance from the top edge. With padding.top 10, innerH 300 and used 200, upper
  // alignment starts at 10, middle at 60 and lower at 110. Content taller than innerH makes the
  // slack negative, so middle alignment overflows both ends equally.
  float y = padding.top + (innerH - used) * (1 - align.y);
  for (size_t i = 0; i < children.size(); ++i) {
    const float x = padding.left + (innerW - sizes[i].x) * align.x;
    PlaceChild(*children[i], {x, y}, sizes[i]);
    y += sizes[i].y + spacing;
  }
  contentSize_ = {widest + padding.left + padding.right, used + padding.top + padding.bottom};
}

}  // namespace zd
