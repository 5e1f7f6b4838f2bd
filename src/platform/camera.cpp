/*
 * Picks the main camera and converts points between world, viewport (0 to 1), screen pixels and
 * rays, for perspective and orthographic views. World to screen goes through the camera's local
 * space, normalized coordinates (-1 to 1) and the viewport; ScreenToWorldPoint runs those steps
 * backwards, with z carried through as depth along the camera's local z axis. OnEnable and
 * OnDisable keep the scene's camera list, which lets main skip the scene search when a single
 * candidate qualifies.
 */
#include "platform/camera.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace zd {

namespace {

// What the search of the scene would skip: an inactive or departing object on the way up.
bool Reachable(const GameObject& g) {
  for (const Transform* t = &g.transform; t; t = t->parent())
    if (!t->gameObject().activeSelf() || t->gameObject().destroying()) return false;
  return true;
}

}  // namespace

Camera* Camera::main() {
  Scene& scene = Engine::Get().scene;
  // The one enabled candidate answers at once; more than one (or a doubtful one) take the
  // search of the scene, which settles the order.
  Camera* only = nullptr;
  int candidates = 0;
  for (const Handle<Camera>& h : scene.cameras()) {
    Camera* c = h.Get();
    if (!c || !c->isActiveAndEnabled() || !c->gameObject().CompareTag("MainCamera")) continue;
    only = c;
    if (++candidates > 1) break;
  }
  if (candidates == 0) return nullptr;
  // The shortcut has to agree with the search below, which asks each object only for
  // GetComponent<Camera>(); a candidate that is not that component goes to the search instead.
  if (candidates == 1 && only->gameObject().GetComponent<Camera>() == only &&
      Reachable(only->gameObject()))
    return only;
  for (GameObject* g : scene.FindGameObjectsWithTag("MainCamera"))
    if (auto* c = g->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
  return nullptr;
}

void Camera::OnEnable() {
  auto& list = gameObject().scene().cameras();
  std::erase_if(list, [](const Handle<Camera>& h) { return h.IsNone(); });
  list.emplace_back(this);
}

void Camera::OnDisable() {
  std::erase_if(gameObject().scene().cameras(),
                [this](const Handle<Camera>& h) { return h.IsNone() || h.Get() == this; });
}

float Camera::aspect() const {
  const Screen& s = Engine::Get().screen;
  // A screen without height counts as square, which avoids a division by zero.
  return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  return Mat4::View(transform().position(), transform().rotation());
}

Mat4 Camera::projectionMatrix() const { return projectionMatrix(aspect()); }

Mat4 Camera::projectionMatrix(float ratio) const {
  if (!orthographic) {
    Mat4 m = Mat4::Perspective(fieldOfView, ratio, nearClipPlane, farClipPlane);
    // ndc += shift: add shift times w (the clip w row) to the x and y rows.
    for (int c = 0; c < 4; ++c) {
      m.At(0, c) += lensShift.x * m.At(3, c);
      m.At(1, c) += lensShift.y * m.At(3, c);
    }
    return m;
  }
  Mat4 m;
  float h = orthographicSize, w = h * ratio;
  m.At(0, 0) = 1 / w;
  m.At(1, 1) = 1 / h;
  // Maps depth nearClipPlane to -1 and farClipPlane to 1: with 1 and 11, depth 1 gives 0.2 - 1.2 =
  // -1 and depth 11 gives 2.2 - 1.2 = 1. The two planes must differ.
  m.At(2, 2) = 2 / (farClipPlane - nearClipPlane);
  m.At(2, 3) = -(farClipPlane + nearClipPlane) / (farClipPlane - nearClipPlane);
  return m;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 local = transform().rotation().Inverse() * (world - transform().position());
  float depth = local.z;
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return {local.x / w * 0.5f + 0.5f, local.y / h * 0.5f + 0.5f, depth};
  }
  // Half the view's height at depth 1. At 90 degrees t is 1, so a point 5 up at depth 10 has ndcY
  // 0.5 and viewport y 0.75 when there is no lens shift.
  float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  // Keeps the division finite at the camera's own plane. Negative depths pass through, so points
  // behind the camera come out mirrored; the returned z tells them apart.
  float d = std::fabs(depth) > 1e-6f ? depth : 1e-6f;
  float ndcX = local.x / (d * t * aspect()) + lensShift.x;
  float ndcY = local.y / (d * t) + lensShift.y;
  return {ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, depth};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
  const Screen& s = Engine::Get().screen;
  return {v.x * static_cast<float>(s.width), v.y * static_cast<float>(s.height), v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 p) const {
  const Screen& s = Engine::Get().screen;
  return {p.x / static_cast<float>(s.width), p.y / static_cast<float>(s.height), p.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec3 v = ScreenToViewportPoint(screen);
  float ndcX = v.x * 2 - 1, ndcY = v.y * 2 - 1;
  Vec3 local;
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    local = {ndcX * w, ndcY * h, screen.z};
  } else {
    float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    // The shift was added after the division by depth, so it comes off before the multiplication;
    // otherwise the error would grow with depth.
    ndcX -= lensShift.x;
    ndcY -= lensShift.y;
    local = {ndcX * screen.z * t * aspect(), ndcY * screen.z * t, screen.z};
  }
  return transform().position() + transform().rotation() * local;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  if (orthographic) {
    Vec3 o = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    return {o, transform().forward()};
  }
  Vec3 nearP = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  // Any second depth on the same pixel gives the same direction; one unit past the near plane
  // keeps the ray independent of farClipPlane.
  Vec3 farP = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
  return {nearP, (farP - nearP).Normalized()};
}

void Camera::Describe(nlohmann::ordered_json& out) const { out["fov"] = fieldOfView; }

}  // namespace zd
