/*
 * Each frame, after the Update calls, sets the camera's field of view and lens shift from the
 * current screen shape, so a resized window is followed.
 */
#include "ui/camera_width_fit.h"

#include <cmath>

#include "platform/camera.h"
#include "platform/engine.h"

namespace game {

float CameraWidthFit::FieldOfViewFor(float base, float referenceAspect, float aspect) {
  if (!(aspect > 0) || aspect >= referenceAspect) return base;
  // Half the view's height grows by the ratio of the aspects. A base of 60 degrees at 9:16 becomes
  // about 74.3 on a 9:21 screen.
  const float half = std::tan(base * 0.5f * zd::kDeg2Rad) * referenceAspect / aspect;
  return 2 * std::atan(half) * zd::kRad2Deg;
}

float CameraWidthFit::LensShiftFor(float referenceAspect, float aspect) {
  if (!(aspect > 0) || !(referenceAspect > 0) || aspect >= referenceAspect) return 0;
  // The reference view spans +-aspect/referenceAspect of the widened one.
  return -(1 - aspect / referenceAspect);
}

void CameraWidthFit::Start() {
  if (const auto* camera = gameObject().GetComponent<zd::Camera>())
    baseFieldOfView = camera->fieldOfView;
}

void CameraWidthFit::LateUpdate() {
  auto* camera = gameObject().GetComponent<zd::Camera>();
  const zd::Screen& screen = zd::Engine::Get().screen;
  if (!camera || screen.height <= 0) return;
  const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  // Computed from the stored base, not the current value, or the widening would add up frame after
  // frame.
  camera->fieldOfView = FieldOfViewFor(baseFieldOfView, referenceAspect, aspect);
  camera->lensShift.y = LensShiftFor(referenceAspect, aspect);
}

}  // namespace game
