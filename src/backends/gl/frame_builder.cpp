#include "backends/gl/frame_builder.h"

#include <algorithm>

#include "backends/gl/embedded_fonts.h"
#include "platform/camera.h"
#include "platform/engine.h"

namespace zd {

namespace {

// Largest side of a camera picture's texture, in pixels.
constexpr int kMaxViewSide = 2048;

// CollectView::pixelsPerUnit of a picture `height` pixels high on a screen `screenWidth`
// pixels wide.
float ReferencePixelsPerUnit(const Mat4& projection, int height, int screenWidth) {
  return 0.5f * static_cast<float>(height) * projection.At(1, 1) * SceneCollector::kReferenceWidth /
         static_cast<float>(std::max(screenWidth, 1));
}

}  // namespace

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
      cv.pixelsPerUnit = ReferencePixelsPerUnit(projection, screenHeight_, screenWidth_);
    collector_.Collect(engine, cv, list_);
  } else {
    list_.Clear();
  }
  worldUi_.Clear();
  screenUi_.Clear();
  painter_.Paint(engine.scene, worldUi_, screenUi_);
  // World canvases need a camera to be seen through.
  if (!view_.present) worldUi_.Clear();
  BuildCameraView(engine);
}

void FrameBuilder::BuildCameraView(const Engine& engine) {
  cameraView_ = {};
  cameraList_.Clear();
  cameraViewWidth_ = cameraViewHeight_ = 0;
  const CameraViewRequest& request = painter_.view();
  if (!request.camera) return;
  const Camera& cam = *request.camera;
  cameraViewWidth_ = std::clamp(request.width, 1, kMaxViewSide);
  cameraViewHeight_ = std::clamp(request.height, 1, kMaxViewSide);
  const float aspect = static_cast<float>(cameraViewWidth_) / static_cast<float>(cameraViewHeight_);
  const Mat4 projection = cam.projectionMatrix(aspect);
  const Quat rot = cam.transform().rotation();
  cameraView_.present = true;
  cameraView_.viewProjection = projection * cam.viewMatrix();
  cameraView_.eye = cam.transform().position();
  cameraView_.right = rot * Vec3::Right();
  cameraView_.up = rot * Vec3::Up();
  cameraView_.background = {cam.backgroundColor.x, cam.backgroundColor.y, cam.backgroundColor.z,
                            cam.backgroundAlpha};
  CollectView cv;
  cv.viewProjection = cameraView_.viewProjection;
  cv.eye = cameraView_.eye;
  cv.forward = rot * Vec3::Forward();
  // The picture is shown at its own size: its pixels are the screen's.
  if (!cam.orthographic)
    cv.pixelsPerUnit = ReferencePixelsPerUnit(projection, cameraViewHeight_, screenWidth_);
  // The rig's own objects: the camera presents a model, not the world behind it.
  const Transform* root = &cam.transform();
  while (root->parent()) root = root->parent();
  cameraCollector_.Collect(engine, cv, cameraList_, root);
  // Lit as the scene is, without its fog (set for the field's distances) or ground shadows.
  if (view_.present) cameraList_.environment = list_.environment;
  cameraList_.environment.fog = false;
  cameraList_.shadows.clear();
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
  if (cameraView_.present) {
    calls += cameraList_.opaqueBatches();
    calls += static_cast<int>(cameraList_.transparentRuns.size());
    calls += cameraList_.ribbons.empty() ? 0 : 1;
    calls += cameraList_.billboards.empty() ? 0 : 1;
  }
  return calls;
}

int FrameBuilder::PlannedVertices() const {
  auto models = [](const RenderList& list) {
    int n = 0;
    for (int t = 0; t < kMeshCount; ++t)
      n += static_cast<int>(list.opaque[t].size()) * MeshIndexCount(static_cast<MeshId>(t));
    for (const TransparentRun& run : list.transparentRuns)
      n += static_cast<int>(run.count) * MeshIndexCount(run.mesh);
    return n;
  };
  // Shadows and billboards are strips of 4; ribbons are listed triangles; UI quads take 6
  // indices each.
  auto effects = [](const RenderList& list) {
    return 4 * static_cast<int>(list.shadows.size() + list.billboards.size()) +
           static_cast<int>(list.ribbons.size());
  };
  int n = 0;
  if (view_.present) {
    n += 3;  // sky
    n += models(list_) + effects(list_);
    n += 6 * static_cast<int>(worldUi_.quadCount());
  }
  n += 6 * static_cast<int>(screenUi_.quadCount());
  if (cameraView_.present) n += models(cameraList_) + effects(cameraList_);
  return n;
}

}  // namespace zd
