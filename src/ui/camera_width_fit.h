// Keeps the width of the view on screens narrower than the reference shape: on a 9:21
// phone the camera opens its vertical field of view so the board still spans the screen
// from side to side, and shifts its picture down so the board keeps its place above the
// buttons at the bottom: the extra height shows more of the road at the top, not an
// empty band between the wall and the board.
#pragma once

#include "platform/component.h"

namespace game {

class CameraWidthFit : public zd::Behaviour {
 public:
  float referenceAspect = 9.0f / 16.0f;  // width / height the scene was laid out for
  float baseFieldOfView = 0;             // the camera's own, taken when it starts

  void Start() override;
  void LateUpdate() override;
  // The vertical field of view that keeps the reference width at `aspect`.
  static float FieldOfViewFor(float baseFieldOfView, float referenceAspect, float aspect);
  // The picture's vertical shift (normalised device units) that puts the bottom of the
  // reference view at the bottom of the screen; 0 on screens as wide as the reference or
  // wider.
  static float LensShiftFor(float referenceAspect, float aspect);
};

}  // namespace game
