/*
 * Gives the layout groups their shared steps: which children to place, the rect to place them in,
 * and the conversion from a top-left position to anchors.
 */
#include "platform/ui/layout_group.h"

#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"

namespace zd {

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (const Transform* t : transform().children()) {
    const GameObject& g = t->gameObject();
    // Looks at the child's own flag, so children are still laid out while a parent is inactive.
    if (!g.activeSelf() || g.destroying()) continue;
    if (RectTransform* rt = g.GetComponent<RectTransform>()) out.push_back(rt);
  }
  return out;
}

const RectTransform* LayoutGroup::OwnRect() const {
  return gameObject().GetComponent<RectTransform>();
}

void LayoutGroup::PlaceChild(RectTransform& child, Vec2 topLeft, Vec2 size) {
  child.anchorMin = child.anchorMax = {0, 1};
  child.sizeDelta = size;
  // Anchored positions run upwards, so y is negated: a 100 x 50 child with a centred pivot at (10,
  // 20) gets (60, -45).
  child.anchoredPosition = {topLeft.x + child.pivot.x * size.x,
                            -(topLeft.y + (1 - child.pivot.y) * size.y)};
}

}  // namespace zd
