/*
 * Walks the scene's canvases in draw order and adds each widget's quads to the world or the screen
 * batch. For each widget PaintCanvas finds its rectangle, its frame and the Look it takes from a
 * control above it, then paints the image before the text so the text lies on top. Paint does not
 * clear the batches, so the caller has to do so between frames. A camera picture leaves a request
 * that view() returns after Paint, with the camera and the size to render. objects_ and glyphs_
 * are scratch lists refilled on each use.
 */
#include "backends/gl/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "backends/gl/icon_painter.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace zd {

namespace {

float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Moves the colour 80% of the way to a grey squeezed into 0.18 to 0.93, so black rises to about
// 0.14 and white drops to about 0.94. Alpha is kept.
Color Greyed(Color c) {
  const float g = Luma(c) * 0.75f + 0.18f;
  return {Lerp(c.r, g, 0.8f), Lerp(c.g, g, 0.8f), Lerp(c.b, g, 0.8f), c.a};
}

// Depth of a button's lip: a share of its height, within sensible bounds.
float LipDepth(Rect r) { return std::clamp(r.height * 0.08f, 3.0f, 12.0f); }

// The world axes keep the canvas's scale, so canvas units turn into world units without a further
// factor.
UiFrame CanvasFrame(const Canvas& canvas) {
  if (!canvas.worldSpace) return UiFrame::Screen(canvas.CanvasToScreen());
  const Mat4 m = canvas.transform().localToWorldMatrix();
  return {m.MultiplyPoint({0, 0, 0}), m.MultiplyVector({1, 0, 0}), m.MultiplyVector({0, 1, 0})};
}

}  // namespace

void UiPainter::Paint(const Scene& scene, UiBatch& world, UiBatch& screen) {
  // Drops the last frame's request, or a camera whose image is gone would still be reported.
  view_ = {};
  for (const Canvas* canvas : Canvas::InDrawOrder(scene))
    PaintCanvas(scene, *canvas, canvas->worldSpace ? world : screen);
}

UiPainter::Look UiPainter::LookOf(const GameObject& object, const Canvas& canvas,
                                  bool& isButton) const {
  Look look;
  isButton = false;
  // Climbs from the object to the canvas and lets the nearest active Selectable decide, which is
  // how a label greys and sinks with the button it sits on. A Selectable that is not active is
  // passed over and the climb goes on.
  for (const Transform* t = &object.transform; t; t = t->parent()) {
    const GameObject& g = t->gameObject();
    if (const Selectable* s = g.GetComponent<Selectable>(); s && s->isActiveAndEnabled()) {
      look.disabled = !s->IsInteractable();
      const bool button = dynamic_cast<const Button*>(s) != nullptr;
      // True only for the button's own object, not for widgets on it.
      isButton = button && &g == &object;
      // The sink is a share of the lip, so a pressed face stays above the lip's bottom: a height
      // of 100 gives a lip of 8 and a sink of 5.2.
      if (button && s->pressed() && !look.disabled)
        if (const RectTransform* rt = g.GetComponent<RectTransform>())
          look.sink = LipDepth(rt->rect()) * 0.65f;
      break;
    }
    if (&g == &canvas.gameObject()) break;
  }
  return look;
}

void UiPainter::PaintCanvas(const Scene& scene, const Canvas& canvas, UiBatch& batch) {
  const UiFrame canvasFrame = CanvasFrame(canvas);
  objects_.clear();
  canvas.CollectInDrawOrder(objects_);
  for (GameObject* g : objects_) {
    const Image* image = g->GetComponent<Image>();
    const Text* text = g->GetComponent<Text>();
    if ((!image || !image->isActiveAndEnabled()) && (!text || !text->isActiveAndEnabled()))
      continue;
    Rect rect;
    Affine2 toCanvas;
    if (const RectTransform* rt = g->GetComponent<RectTransform>()) {
      rect = rt->rect();
      toCanvas = rt->LocalToCanvas();
    } else if (g == &canvas.gameObject()) {
      rect = canvas.rect();
    } else {
      continue;  // a widget needs a rect to be drawn
    }
    bool isButton = false;
    const Look look = LookOf(*g, canvas, isButton);
    UiFrame frame = canvasFrame;
    // Shifted before toCanvas is applied, so the move is straight down the canvas even if the
    // widget is turned or scaled. The button itself is left out because PaintImage lowers its face
    // and must keep the lip where it is.
    if (look.sink > 0 && !isButton) frame = frame.Translated({0, -look.sink});
    frame = frame * toCanvas;
    if (image && image->isActiveAndEnabled()) {
      // rfind from position 0 matches only at the start, so this is a prefix test.
      if (image->sprite.rfind(kCameraSpritePrefix, 0) == 0) {
        PaintCameraView(scene, *image, frame, rect, !canvas.worldSpace, batch);
      } else {
        PaintImage(*image, frame, rect, look, isButton, batch);
      }
    }
    if (text && text->isActiveAndEnabled()) PaintText(*text, frame, rect, look, batch);
  }
}

void UiPainter::PaintImage(const Image& image, const UiFrame& frame, Rect rect, const Look& look,
                           bool isButton, UiBatch& batch) {
  Color c = image.EffectiveColor();
  if (look.disabled) c = Greyed(c);
  // Without a fill method the image is whole, whatever fillAmount says.
  const float fill = image.fillMethod == FillMethod::None ? 1.0f : image.fillAmount();
  if (fill <= 0 || c.a <= 0.001f) return;

  const std::string& iconName = image.shape == ImageShape::Icon ? image.icon : image.sprite;
  // An Icon image with a name ends here even if the icon is unknown; another shape does so only if
  // its sprite names an existing icon, and otherwise goes on as a plain shape.
  if (!iconName.empty() && (image.shape == ImageShape::Icon || IconPainter::Exists(iconName))) {
    // insert reports true only for a new name, so a missing icon is logged once and not each
    // frame.
    if (!IconPainter::Draw(batch, frame, rect, iconName, c) &&
        unknownIcons_.insert(iconName).second)
      Log::Error("no icon named \"" + iconName + "\"");
    return;
  }

  UiShapeKind kind = UiShapeKind::Solid;
  float param = 0;
  switch (image.shape) {
    case ImageShape::Rect:
    case ImageShape::Icon:
      break;
    case ImageShape::Rounded:
      kind = UiShapeKind::RoundRect;
      // A radius beyond half the shorter side would not fit the rectangle.
      param = std::min({image.cornerRadius, rect.width * 0.5f, rect.height * 0.5f});
      break;
    case ImageShape::Circle:
      kind = UiShapeKind::Ellipse;
      break;
  }
  UiMask mask = UiMask::None;
  Rect maskData;
  if (fill < 1) {
    switch (image.fillMethod) {
      case FillMethod::None:
        break;
      case FillMethod::Horizontal:
        mask = UiMask::Clip;
        // Shows the left part: a width of 200 at fill 0.25 leaves the first 50 units. The vertical
        // fill grows from the bottom in the same way.
        maskData = {rect.x, rect.y, rect.width * fill, rect.height};
        break;
      case FillMethod::Vertical:
        mask = UiMask::Clip;
        maskData = {rect.x, rect.y, rect.width, rect.height * fill};
        break;
      case FillMethod::Radial360:
        mask = image.fillClockwise ? UiMask::RadialClockwise : UiMask::RadialCounterClockwise;
        maskData = {fill, 0, 0, 0};
        break;
    }
    // A flat rectangle has no shape pass of its own: cut it as a square-cornered RoundRect.
    if (kind == UiShapeKind::Solid) kind = UiShapeKind::RoundRect;
  }

  if (isButton && image.shape != ImageShape::Circle) {
    // The button stands on its lip and sinks into it while pressed.
    const float lip = LipDepth(rect);
    // The lip goes in first so the face covers all but its lower strip. The mask is in frame units
    // and moves with each copy.
    batch.Shape(frame.Translated({0, -lip}), rect, Shade(c, 0.62f), kind, param, mask, maskData);
    batch.Shape(frame.Translated({0, -look.sink}), rect, look.sink > 0 ? Shade(c, 0.9f) : c, kind,
                param, mask, maskData);
    return;
  }
  batch.Shape(frame, rect, c, kind, param, mask, maskData);
}

void UiPainter::PaintCameraView(const Scene& scene, const Image& image, const UiFrame& frame,
                                Rect rect, bool screenSpace, UiBatch& batch) {
  const std::string name = image.sprite.substr(std::string(kCameraSpritePrefix).size());
  const GameObject* holder = scene.Find(name);
  const Camera* camera = holder ? holder->GetComponent<Camera>() : nullptr;
  // Without its camera the image shows nothing, so what lies under it stays in view.
  if (!camera || !camera->isActiveAndEnabled()) return;
  // The first camera shown in a frame wins. Several images may share it, and each still gets its
  // quad.
  if (view_.camera && view_.camera != camera) {
    if (reportedViews_.insert(name).second)
      Log::Error("renderer: one camera picture a frame; \"" + name + "\" is not shown");
    return;
  }
  int w = kDefaultViewSize, h = kDefaultViewSize;
  // On a screen canvas an axis length is pixels per unit: a rect 100 wide with an axis of length 2
  // asks for 200 pixels.
  if (screenSpace) {
    // The pixels the rect covers on the screen, so the picture is as sharp as the screen.
    w = static_cast<int>(std::lround(rect.width * frame.xAxis.Length()));
    h = static_cast<int>(std::lround(rect.height * frame.yAxis.Length()));
  }
  if (w <= 0 || h <= 0) return;
  // When images share the camera, the request with the most pixels is kept, so the largest one
  // stays sharp.
  if (!view_.camera || w * h > view_.width * view_.height) view_ = {camera, w, h};
  batch.Shape(frame, rect, image.EffectiveColor(), UiShapeKind::View);
}

void UiPainter::PaintText(const Text& text, const UiFrame& frame, Rect rect, const Look& look,
                          UiBatch& batch) {
  if (text.text.empty()) return;
  Color c = text.EffectiveColor();
  if (look.disabled) c = Greyed(c);
  if (c.a <= 0.001f) return;
  TextStyle style;
  style.font = text.bold ? 1 : 0;
  style.fontSize = static_cast<float>(text.fontSize);
  style.alignment = text.alignment;
  // Layout appends, so the glyphs of the previous text must go first.
  glyphs_.clear();
  TextLayout::Layout(atlas_, style, text.text, rect, glyphs_);
  // Tested after greying, so the colour really drawn decides. All shadow glyphs go in before the
  // text, or a shadow would fall on the letter before it. At size 100 the shadow lies 3 units
  // right and 7 down.
  if (Luma(c) > 0.7f) {
    const UiFrame under = frame.Translated({style.fontSize * 0.03f, -style.fontSize * 0.07f});
    const Color shadow{0.05f, 0.05f, 0.12f, c.a * 0.4f};
    for (const GlyphQuad& q : glyphs_) batch.Glyph(under, q.rect, q.u0, q.v0, q.u1, q.v1, shadow);
  }
  for (const GlyphQuad& q : glyphs_) batch.Glyph(frame, q.rect, q.u0, q.v0, q.u1, q.v1, c);
}

}  // namespace zd
