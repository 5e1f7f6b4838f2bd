// Base of the layout groups: places the active children that have a RectTransform inside
// this object's rect, at Start and whenever Apply() is called (after adding or hiding
// children). Placed children get point anchors at the parent's top-left corner, their size
// in sizeDelta and their place in anchoredPosition (their pivots are kept).
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ui/ui_types.h"

namespace zd {

class RectTransform;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  // Where the block of children sits when it is smaller than the rect.
  Alignment childAlignment = Alignment::UpperLeft;

  virtual void Apply() = 0;
  // Size the children take, padding included, as of the last Apply.
  Vec2 contentSize() const { return contentSize_; }

  void Start() override { Apply(); }

 protected:
  std::vector<RectTransform*> LayoutChildren() const;
  // The rect children are placed in; none when this object has no RectTransform.
  const RectTransform* OwnRect() const;
  // `topLeft` is measured from the rect's top-left corner, x right and y down.
  static void PlaceChild(RectTransform& child, Vec2 topLeft, Vec2 size);

  Vec2 contentSize_{};
};

}  // namespace zd
