// Turns the widget trees into UI quads: world canvases into one batch (drawn in the 3D
// view), screen canvases into the overlay batch. Images are flat shapes, rounded
// rectangles, circles or named icons; buttons stand on a darker lip and sink into it while
// pressed; widgets that are not interactable, and everything on them, turn grey. Light
// text gets a soft shadow so it reads on bright panels.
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

class UiPainter {
 public:
  explicit UiPainter(FontAtlas& atlas) : atlas_(atlas) {}

  void Paint(const Scene& scene, UiBatch& world, UiBatch& screen);

  // How a widget shows the state of the button, toggle or slider it sits on.
  struct Look {
    bool disabled = false;
    float sink = 0;  // canvas units a pressed button moves down
  };

 private:
  void PaintCanvas(const Canvas& canvas, UiBatch& batch);
  void PaintImage(const Image& image, const UiFrame& frame, Rect rect, const Look& look,
                  bool isButton, UiBatch& batch);
  void PaintText(const Text& text, const UiFrame& frame, Rect rect, const Look& look,
                 UiBatch& batch);
  Look LookOf(const GameObject& object, const Canvas& canvas, bool& isButton) const;

  FontAtlas& atlas_;
  std::vector<GameObject*> objects_;
  std::vector<GlyphQuad> glyphs_;
  std::set<std::string> unknownIcons_;
};

}  // namespace zd
