// Layout rectangle of a widget, placed in its parent's rectangle by anchors (as shares of
// the parent's size), a pivot (a share of its own size), sizeDelta and anchoredPosition:
//   anchor corners   lo = parent.min + anchorMin * parent.size,  hi likewise with anchorMax
//   size             (hi - lo) + sizeDelta
//   pivot position   lo + (hi - lo) * pivot + anchoredPosition
// With point anchors (anchorMin == anchorMax) sizeDelta is the size and anchoredPosition
// the pivot's offset from the anchor; with stretch anchors sizeDelta grows or shrinks the
// stretched size. Units are canvas units (reference pixels on a screen canvas).
//
// The parent rectangle is that of the nearest ancestor with a RectTransform or a Canvas;
// on the canvas object itself the rect is the canvas rect. The object's Transform adds
// its local scale and rotation about the pivot (a button that swells when pressed); its
// local position is not used: widgets move through anchoredPosition.
#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/ui/ui_types.h"

namespace zd {

class Canvas;
class GameObject;

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};
  Vec2 anchoredPosition{};

  // The object's RectTransform, added when it has none.
  static RectTransform& Of(GameObject& object);

  // [SECTION] setting up
  void SetAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // A point anchor (used as the pivot too), `size` large, its pivot `position` from it.
  void Place(Vec2 anchor, Vec2 size, Vec2 position = {});
  // Stretches over the parent, inset from its edges.
  void Stretch(float left = 0, float right = 0, float top = 0, float bottom = 0);
  // Edges relative to the anchor corners: lower-left and upper-right.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsets(Vec2 min, Vec2 max);

  // [SECTION] geometry
  // Own rect relative to the pivot, in local units (before scale and rotation).
  Rect rect() const;
  // The canvas the rect belongs to; none when no ancestor has one (the rect then lives in
  // screen pixels, origin bottom left).
  Canvas* canvas() const;
  // Local frame (origin at the pivot) to the canvas frame.
  Affine2 LocalToCanvas() const;
  // Screen corners (bottom-left, top-left, top-right, bottom-right). False when a world
  // canvas is behind the camera or there is no camera.
  bool GetScreenCorners(Corners2& out) const;
  // Bounding rectangle of the screen corners, in pixels with the origin bottom left; empty
  // when not on screen.
  Rect ScreenRect() const;
  std::optional<Vec2> ScreenCenter() const;
  // World corners: a world canvas through its object's transform, a screen canvas in
  // pixels at z 0.
  Corners3 GetWorldCorners() const;
  bool ContainsScreenPoint(Vec2 screenPoint) const;
  // The point in the frame of canvas(), as Canvas::ScreenToCanvasPoint gives it.
  bool ContainsCanvasPoint(Vec2 canvasPoint) const;

  void Describe(nlohmann::ordered_json& out) const override;

 private:
  struct Resolved {
    Rect rect;
    Affine2 toCanvas;
    Canvas* canvas = nullptr;
  };
  Resolved Resolve() const;
  Affine2 LocalToParent(Vec2 pivotPosition) const;
};

}  // namespace zd
