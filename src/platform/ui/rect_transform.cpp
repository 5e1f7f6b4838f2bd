/*
 * Turns anchors, pivot, sizeDelta and anchoredPosition into a rectangle and a transform to the
 * canvas frame. Resolve is the core: it recurses through the parent widgets up to the nearest
 * canvas and composes their frames, and the queries for rects, corners and hits are built on it.
 * Nothing is cached, so a change to a widget above shows in the next query, at the price of a walk
 * up the tree each time.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/ui/canvas.h"

namespace zd {

namespace {

constexpr Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// Parent rect for widgets with no canvas above; the fixed size lets layout resolve before an
// engine exists.
Rect ScreenPixels() {
  if (!Engine::Exists()) return {0, 0, 1080, 1920};
  const Screen& s = Engine::Get().screen;
  return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

double Round2(float v) { return std::round(static_cast<double>(v) * 100) / 100; }

}  // namespace

RectTransform& RectTransform::Of(GameObject& object) {
  if (RectTransform* rt = object.GetComponent<RectTransform>()) return *rt;
  return *object.AddComponent<RectTransform>();
}

void RectTransform::Place(Vec2 anchor, Vec2 size, Vec2 position) {
  // Sharing one value makes like corners meet: anchor (1, 1) with position (-20, -20) puts the
  // widget's top-right corner 20 in from the parent's.
  anchorMin = anchorMax = pivot = anchor;
  sizeDelta = size;
  anchoredPosition = position;
}

void RectTransform::Stretch(float left, float right, float top, float bottom) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  // Insets point inwards while offsets run right and up, so right and top change sign.
  SetOffsets({left, bottom}, {-right, -top});
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }

Vec2 RectTransform::offsetMax() const {
  return anchoredPosition + Mul(sizeDelta, Vec2{1 - pivot.x, 1 - pivot.y});
}

void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
  // The size must be set first, as the position is derived from it. Offsets (10, 20) and (-30,
  // -40) with a centred pivot give sizeDelta (-40, -60) and position (-10, -10).
  sizeDelta = max - min;
  anchoredPosition = min + Mul(sizeDelta, pivot);
}

Affine2 RectTransform::LocalToParent(Vec2 pivotPosition) const {
  const Transform& t = transform();
  // The scaled axes are rotated in 3D and their z dropped, so a turn about x or y shows as a
  // narrower or flatter widget.
  const Vec3 x = t.localRotation * Vec3{t.localScale.x, 0, 0};
  const Vec3 y = t.localRotation * Vec3{0, t.localScale.y, 0};
  return {{x.x, x.y}, {y.x, y.y}, pivotPosition};
}

// One walk up to the canvas, rects computed on the way back down; no allocation.
RectTransform::Resolved RectTransform::Resolve() const {
  if (Canvas* own = gameObject().GetComponent<Canvas>()) return {own->rect(), {}, own};

  Resolved parent{ScreenPixels(), {}, nullptr};
  // Ancestors with neither component are passed over, so their scale and rotation do not reach the
  // widget.
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    const GameObject& g = t->gameObject();
    if (Canvas* c = g.GetComponent<Canvas>()) {
      parent = {c->rect(), {}, c};
      break;
    }
    if (const RectTransform* rt = g.GetComponent<RectTransform>()) {
      parent = rt->Resolve();
      break;
    }
  }

  const Rect& p = parent.rect;
  // In a parent spanning -200..200, anchors 0 and 1 with sizeDelta -40, a centred pivot and
  // position 0 give lo -200, hi 200, size 360 and a pivot at 0, so the rect spans -180..180.
  const Vec2 lo = p.min() + Mul(anchorMin, p.size());
  const Vec2 hi = p.min() + Mul(anchorMax, p.size());
  const Vec2 size = (hi - lo) + sizeDelta;
  const Vec2 pivotPos = lo + Mul(hi - lo, pivot) + anchoredPosition;
  Resolved out;
  out.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  // The parent's transform is applied last, so its scale and rotation carry the child's pivot
  // along.
  out.toCanvas = parent.toCanvas * LocalToParent(pivotPos);
  out.canvas = parent.canvas;
  return out;
}

Rect RectTransform::rect() const { return Resolve().rect; }

Canvas* RectTransform::canvas() const { return Resolve().canvas; }

Affine2 RectTransform::LocalToCanvas() const { return Resolve().toCanvas; }

bool RectTransform::GetScreenCorners(Corners2& out) const {
  const Resolved r = Resolve();
  const Vec2 local[4] = {
      r.rect.min(), {r.rect.xMin(), r.rect.yMax()}, r.rect.max(), {r.rect.xMax(), r.rect.yMin()}};
  for (int i = 0; i < 4; ++i) {
    const Vec2 q = r.toCanvas.Apply(local[i]);
    // With no canvas the resolved frame is already screen pixels.
    if (!r.canvas) {
      out[static_cast<size_t>(i)] = q;
      continue;
    }
    std::optional<Vec2> s = r.canvas->CanvasToScreenPoint(q);
    // One corner that cannot be projected fails the whole call; corners written before it stay in
    // out.
    if (!s) return false;
    out[static_cast<size_t>(i)] = *s;
  }
  return true;
}

Rect RectTransform::ScreenRect() const {
  Corners2 c;
  if (!GetScreenCorners(c)) return {};
  // Seeded from a real corner, since starting at zero would stretch the box to the screen origin.
  // A rotated widget gets a box larger than itself.
  Vec2 lo = c[0], hi = c[0];
  for (const Vec2& p : c) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return Rect::MinMax(lo, hi);
}

std::optional<Vec2> RectTransform::ScreenCenter() const {
  const Resolved r = Resolve();
  const Vec2 q = r.toCanvas.Apply(r.rect.center());
  if (!r.canvas) return q;
  return r.canvas->CanvasToScreenPoint(q);
}

Corners3 RectTransform::GetWorldCorners() const {
  const Resolved r = Resolve();
  const Vec2 local[4] = {
      r.rect.min(), {r.rect.xMin(), r.rect.yMax()}, r.rect.max(), {r.rect.xMax(), r.rect.yMin()}};
  Corners3 out;
  for (int i = 0; i < 4; ++i) {
    const Vec2 q = r.toCanvas.Apply(local[i]);
    out[static_cast<size_t>(i)] = r.canvas ? r.canvas->CanvasToWorld(q) : Vec3{q.x, q.y, 0};
  }
  return out;
}

bool RectTransform::ContainsCanvasPoint(Vec2 canvasPoint) const {
  const Resolved r = Resolve();
  Affine2 inv;
  // A widget scaled to zero has no inverse and so contains no point.
  if (!r.toCanvas.Invert(inv)) return false;
  return r.rect.Contains(inv.Apply(canvasPoint));
}

// Tests the point in the widget's own frame instead of against ScreenRect, so a rotated widget is
// hit only inside its true outline.
bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
  const Canvas* c = canvas();
  if (!c) return ContainsCanvasPoint(screenPoint);
  std::optional<Vec2> q = c->ScreenToCanvasPoint(screenPoint);
  return q && ContainsCanvasPoint(*q);
}

void RectTransform::Describe(nlohmann::ordered_json& out) const {
  out["anchoredPosition"] = {Round2(anchoredPosition.x), Round2(anchoredPosition.y)};
  out["sizeDelta"] = {Round2(sizeDelta.x), Round2(sizeDelta.y)};
  const Rect s = ScreenRect();
  out["screenRect"] = {Round2(s.x), Round2(s.y), Round2(s.width), Round2(s.height)};
}

}  // namespace zd
