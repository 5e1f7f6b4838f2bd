// The root of a widget tree. A screen canvas lays its widgets out in reference units
// (1080 x 1920, portrait) and scales them to the screen; a world canvas sits on a 3D
// object and its widgets live in the world (hints over board cells).
//
// Scale of a screen canvas: s = 2^lerp(log2(screenW / refW), log2(screenH / refH), match)
// with match = matchWidthOrHeight (0 follows the width, 1 the height). Blending in log
// space keeps the result between the two ratios on screens of any shape; at the reference
// size s is 1. The canvas covers the whole screen: its rect is screen / s reference units,
// centred on the screen.
#pragma once

#include <optional>
#include <vector>

#include "platform/component.h"
#include "platform/ui/ui_types.h"

namespace zd {

class GameObject;
class Scene;

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;
  // Higher orders are drawn later (on top) and hit first. World canvases always lie
  // below screen canvases; the order sorts them among themselves.
  int sortOrder = 0;
  bool worldSpace = false;
  // World canvas: its rect in canvas units, centred on its object; the object's transform
  // (scale, rotation, position) places it in the world.
  Vec2 worldSize{100, 100};
  // World canvases take pointer input only when asked (through the main camera).
  bool worldPointerInput = false;

  // Screen pixels per canvas unit (screen canvas), 1 for a world canvas.
  float ScaleFactor() const;
  // The canvas rect in its own frame (origin at its centre).
  Rect rect() const;
  // Screen canvas frame to screen pixels (origin bottom left).
  Affine2 CanvasToScreen() const;
  Vec3 CanvasToWorld(Vec2 canvasPoint) const;
  // A world canvas projects through the main camera; none when behind it or no camera.
  std::optional<Vec2> CanvasToScreenPoint(Vec2 canvasPoint) const;
  // A world canvas casts the main camera's ray onto its plane.
  std::optional<Vec2> ScreenToCanvasPoint(Vec2 screenPoint) const;
  // Active, enabled, and a screen canvas or a world canvas asked for input.
  bool takesPointerInput() const;

  // Active objects of this canvas in draw order (depth first, parents before children,
  // later siblings on top), itself first. Subtrees with their own Canvas are left out:
  // they are drawn with that canvas.
  void CollectInDrawOrder(std::vector<GameObject*>& out) const;
  // Active, enabled canvases of the scene back to front: world canvases, then screen
  // canvases, each by sort order; equal orders keep hierarchy order (later on top).
  static std::vector<Canvas*> InDrawOrder(const Scene& scene);

  // Makes sure the engine routes pointer presses to widgets.
  void Awake() override;
  void Describe(nlohmann::ordered_json& out) const override;
};

}  // namespace zd
