// Turns the widget trees into UI quads: world canvases into one batch (drawn in the 3D
// view), screen canvases into the overlay batch. Images are flat shapes, rounded
// rectangles, circles or named icons; buttons stand on a darker lip and sink into it while
// pressed; widgets that are not interactable, and everything on them, turn grey. Light
// text gets a soft shadow so it reads on bright panels. An image whose sprite is
// "camera:NAME" shows the picture of the camera on the object NAME (a panel's model view).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "backends/gl/font_atlas.h"
#include "backends/gl/text_layout.h"
#include "backends/gl/ui_batch.h"

namespace zd {

class Canvas;
class GameObject;
class Image;
class Scene;
class Text;

class Camera;

// A camera picture an image of this frame shows: the camera and the size in pixels it is
// shown at (screen canvases; world ones take the camera's own default).
struct CameraViewRequest {
  const Camera* camera = nullptr;
  int width = 0, height = 0;
};

class UiPainter {
 public:
  static constexpr const char* kCameraSpritePrefix = "camera:";
  // Pixels of a camera picture on a world canvas. One camera picture a frame: images of
  // further cameras show nothing (logged once).
  static constexpr int kDefaultViewSize = 256;

  explicit UiPainter(FontAtlas& atlas) : atlas_(atlas) {}

  void Paint(const Scene& scene, UiBatch& world, UiBatch& screen);
  // The camera picture the last Paint showed, if any.
  const CameraViewRequest& view() const { return view_; }

  // How a widget shows the state of the button, toggle or slider it sits on.
  struct Look {
    bool disabled = false;
    float sink = 0;  // canvas units a pressed button moves down
  };

 private:
  void PaintCanvas(const Scene& scene, const Canvas& canvas, UiBatch& batch);
  void PaintCameraView(const Scene& scene, const Image& image, const UiFrame& frame, Rect rect,
                       bool screenSpace, UiBatch& batch);
  void PaintImage(const Image& image, const UiFrame& frame, Rect rect, const Look& look,
                  bool isButton, UiBatch& batch);
  void PaintText(const Text& text, const UiFrame& frame, Rect rect, const Look& look,
                 UiBatch& batch);
  Look LookOf(const GameObject& object, const Canvas& canvas, bool& isButton) const;

  FontAtlas& atlas_;
  std::vector<GameObject*> objects_;
  std::vector<GlyphQuad> glyphs_;
  std::set<std::string> unknownIcons_;
  std::set<std::string> reportedViews_;
  CameraViewRequest view_;
};

}  // namespace zd
