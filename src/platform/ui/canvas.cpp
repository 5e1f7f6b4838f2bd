/*
 * Maps points between canvas units, screen pixels and the world, and gathers canvases and their
 * objects in draw order. Canvas units have their origin in the middle. A screen canvas is scaled
 * from its reference resolution to the screen; a world canvas lies in the plane of its transform
 * and reaches the screen through the main camera, so its conversions can fail and return nothing.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui/ui_input.h"

namespace zd {

namespace {

Vec2 ScreenSize() {
  // A portrait size to lay out against when no engine is running.
  if (!Engine::Exists()) return {1080, 1920};
  const Screen& s = Engine::Get().screen;
  return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

// Parents come before their children and siblings keep their order. The object passed in is not
// tested itself, or a canvas would be skipped as its own nested canvas.
void Collect(GameObject& g, std::vector<GameObject*>& out) {
  out.push_back(&g);
  for (const Transform* child : g.transform.children()) {
    GameObject& c = child->gameObject();
    if (!c.activeSelf() || c.destroying()) continue;
    // A nested canvas is left out with all below it, as InDrawOrder lists it separately.
    if (c.GetComponent<Canvas>()) continue;
    Collect(c, out);
  }
}

}  // namespace

float Canvas::ScaleFactor() const {
  if (worldSpace) return 1;
  const Vec2 screen = ScreenSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1;
  const float logW = std::log2(screen.x / referenceResolution.x);
  const float logH = std::log2(screen.y / referenceResolution.y);
  // Blending logarithms treats twice and half the size as equal opposites: twice the width and
  // half the height at a match of 0.5 give 1, where a plain average would give 1.25.
  return std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
}

Rect Canvas::rect() const {
  // A 1080 by 1920 screen at factor 2 gives 540 by 960 units, with x from -270 to 270.
  const Vec2 size = worldSpace ? worldSize : ScreenSize() / ScaleFactor();
  return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

Affine2 Canvas::CanvasToScreen() const {
  const float s = ScaleFactor();
  return {{s, 0}, {0, s}, ScreenSize() * 0.5f};
}

Vec3 Canvas::CanvasToWorld(Vec2 p) const {
  if (worldSpace) return transform().TransformPoint(Vec3{p.x, p.y, 0});
  const Vec2 s = CanvasToScreen().Apply(p);
  // For a screen canvas the world is the screen itself, in pixels at depth 0.
  return {s.x, s.y, 0};
}

std::optional<Vec2> Canvas::CanvasToScreenPoint(Vec2 p) const {
  if (!worldSpace) return CanvasToScreen().Apply(p);
  const Camera* cam = Camera::main();
  if (!cam) return std::nullopt;
  const Vec3 s = cam->WorldToScreenPoint(CanvasToWorld(p));
  // Written as a negation so that NaN is refused too, along with points not in front of the
  // camera.
  if (!(s.z > 0)) return std::nullopt;
  return Vec2{s.x, s.y};
}

std::optional<Vec2> Canvas::ScreenToCanvasPoint(Vec2 screen) const {
  if (!worldSpace) {
    Affine2 inv;
    if (!CanvasToScreen().Invert(inv)) return std::nullopt;
    return inv.Apply(screen);
  }
  const Camera* cam = Camera::main();
  if (!cam) return std::nullopt;
  const Ray ray = cam->ScreenPointToRay(screen);
  const Vec3 normal = transform().forward();
  const float denom = Dot(ray.direction, normal);
  if (std::fabs(denom) < 1e-6f) return std::nullopt;  // looking along the plane
  // Distance along the ray to the canvas plane; a negative one means the plane is behind the ray's
  // start. The hit may lie outside rect().
  const float t = Dot(transform().position() - ray.origin, normal) / denom;
  if (!(t >= 0)) return std::nullopt;
  const Vec3 local = transform().InverseTransformPoint(ray.GetPoint(t));
  return Vec2{local.x, local.y};
}

bool Canvas::takesPointerInput() const {
  return isActiveAndEnabled() && (!worldSpace || worldPointerInput);
}

void Canvas::CollectInDrawOrder(std::vector<GameObject*>& out) const {
  // Collect looks only at each child's own flag, so an inactive ancestor has to be caught here.
  if (!gameObject().activeInHierarchy()) return;
  Collect(gameObject(), out);
}

std::vector<Canvas*> Canvas::InDrawOrder(const Scene& scene) {
  std::vector<Canvas*> all = scene.FindObjectsOfType<Canvas>();
  all.erase(std::remove_if(all.begin(), all.end(),
                           [](const Canvas* c) { return !c->isActiveAndEnabled(); }),
            all.end());
  std::stable_sort(all.begin(), all.end(), [](const Canvas* a, const Canvas* b) {
    // World canvases come first whatever their sortOrder, which only ranks canvases of the same
    // kind. The stable sort keeps ties in the order found.
    if (a->worldSpace != b->worldSpace) return a->worldSpace;
    return a->sortOrder < b->sortOrder;
  });
  return all;
}

void Canvas::Awake() {
  if (Engine::Exists()) UiInput::Install(Engine::Get());
}

void Canvas::Describe(nlohmann::ordered_json& out) const {
  out["sortOrder"] = sortOrder;
  if (worldSpace) out["worldSpace"] = true;
}

}  // namespace zd
