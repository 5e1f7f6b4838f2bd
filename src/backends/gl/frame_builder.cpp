#include "backends/gl/frame_builder.h"

#include "backends/gl/embedded_fonts.h"
#include "platform/camera.h"
#include "platform/engine.h"

namespace zd {

FrameBuilder::FrameBuilder() : painter_(atlas_) {}

bool FrameBuilder::LoadFonts() {
  const bool regular = atlas_.Load(0, kFontDejaVuSans, kFontDejaVuSansSize);
  const bool bold = atlas_.Load(1, kFontDejaVuSansBold, kFontDejaVuSansBoldSize);
  return regular && bold;
}

void FrameBuilder::Build(const Engine& engine) {
  screenWidth_ = engine.screen.width;
  screenHeight_ = engine.screen.height;
  view_ = {};
  if (const Camera* cam = Camera::main()) {
    const Mat4 projection = cam->projectionMatrix();
    const Quat rot = cam->transform().rotation();
    view_.present = true;
    view_.viewProjection = projection * cam->viewMatrix();
    view_.eye = cam->transform().position();
    view_.right = rot * Vec3::Right();
    view_.up = rot * Vec3::Up();
    view_.background = {cam->backgroundColor.x, cam->backgroundColor.y, cam->backgroundColor.z};
    CollectView cv;
    cv.viewProjection = view_.viewProjection;
    cv.eye = view_.eye;
    cv.forward = rot * Vec3::Forward();
    // An orthographic view has no depth scaling: every part stays fine there.
    if (!cam->orthographic)
      cv.pixelsPerUnit = 0.5f * static_cast<float>(screenHeight_) * projection.At(1, 1);
    collector_.Collect(engine, cv, list_);
  } else {
    list_.Clear();
  }
  worldUi_.Clear();
  screenUi_.Clear();
  painter_.Paint(engine.scene, worldUi_, screenUi_);
  // World canvases need a camera to be seen through.
  if (!view_.present) worldUi_.Clear();
}

int FrameBuilder::PlannedDrawCalls() const {
  int calls = 0;
  if (view_.present) {
    calls += 1;  // sky
    calls += list_.opaqueBatches();
    calls += static_cast<int>(list_.transparentRuns.size());
    calls += list_.shadows.empty() ? 0 : 1;
    calls += list_.ribbons.empty() ? 0 : 1;
    calls += list_.billboards.empty() ? 0 : 1;
    calls += worldUi_.empty() ? 0 : 1;
  }
  calls += screenUi_.empty() ? 0 : 1;
  return calls;
}

}  // namespace zd
