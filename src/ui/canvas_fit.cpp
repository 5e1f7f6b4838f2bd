/*
 * Picks each frame which screen side the canvas scale follows.
 */
#include "ui/canvas_fit.h"

#include "platform/engine.h"
#include "platform/ui/canvas.h"

namespace game {

void CanvasFit::Fit() {
  auto* canvas = gameObject().GetComponent<zd::Canvas>();
  if (!canvas) return;
  const zd::Screen& screen = zd::Engine::Get().screen;
  const zd::Vec2 ref = canvas->referenceResolution;
  if (screen.width <= 0 || screen.height <= 0 || ref.x <= 0 || ref.y <= 0) return;
  // Compares the two aspects by cross-multiplying: 900x2100 against 1080x1920 gives 1728000 <=
  // 2268000, so the width is followed. Equal shapes also take the width.
  const bool taller =
      static_cast<float>(screen.width) * ref.y <= static_cast<float>(screen.height) * ref.x;
  canvas->matchWidthOrHeight = taller ? 0.0f : 1.0f;
}

}  // namespace game
