#include "ui/pinch_and_zoom.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/engine.h"

namespace game {

void PinchAndZoom::Start() { cam = gameObject().GetComponent<zd::Camera>(); }

void PinchAndZoom::Update() {
  zd::Camera* camera = cam.Get();
  if (!camera) return;
  const zd::Input& input = zd::Engine::Get().input;
  // A touch screen has no wheel, so the wheel step is simply 0 there.
  if (input.mouseScrollDelta() != 0) Zoom(input.mouseScrollDelta(), MouseZoomSpeed);
  if (input.touchCount() == 2) {
    const zd::Touch& a = input.GetTouch(0);
    const zd::Touch& b = input.GetTouch(1);
    const float before = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).Length();
    const float now = (a.position - b.position).Length();
    Zoom(before - now, TouchZoomSpeed);
  }
  // A field of view set from elsewhere is brought back within the bounds too.
  camera->fieldOfView = std::clamp(camera->fieldOfView, ZoomMinBound, ZoomMaxBound);
}

void PinchAndZoom::Zoom(float deltaMagnitudeDiff, float speed) {
  zd::Camera* camera = cam.Get();
  if (!camera) return;
  camera->fieldOfView =
      std::clamp(camera->fieldOfView + deltaMagnitudeDiff * speed, ZoomMinBound, ZoomMaxBound);
}

}  // namespace game
