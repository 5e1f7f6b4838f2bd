// Zooms the camera on the same object by its field of view: the scroll wheel on a
// desktop, a two-finger pinch on a touch screen (fingers apart zoom in).
#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {
class Camera;
}

namespace game {

class PinchAndZoom : public zd::Behaviour {
 public:
  float MouseZoomSpeed = 15;
  float TouchZoomSpeed = 0.1f;
  float ZoomMinBound = 0.1f;
  float ZoomMaxBound = 179.9f;
  zd::Handle<zd::Camera> cam;  // taken from the object when it starts

  void Start() override;
  void Update() override;
  // Field of view += delta * speed, kept within the bounds.
  void Zoom(float deltaMagnitudeDiff, float speed);
};

}  // namespace game
