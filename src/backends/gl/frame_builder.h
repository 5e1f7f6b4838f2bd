// One frame's drawing worked out on the CPU: the camera, the 3D render list and the two UI
// batches, and the draw calls the GL side will make for them; and the picture of a second
// camera that a UI image shows (the hero unlock panel's model), gathered from that camera's
// own rig only. GlRenderer draws what this builds; the tests build frames without a GL
// context.
#pragma once

#include "backends/gl/font_atlas.h"
#include "backends/gl/render_list.h"
#include "backends/gl/scene_collector.h"
#include "backends/gl/ui_batch.h"
#include "backends/gl/ui_painter.h"

namespace zd {

class Engine;

// The main camera of the frame, or a UI image's camera; or none.
struct FrameView {
  bool present = false;
  Mat4 viewProjection;
  Vec3 eye, right{1, 0, 0}, up{0, 1, 0};
  Color background{0.1f, 0.1f, 0.14f};  // alpha below 1 only for a camera picture
};

class FrameBuilder {
 public:
  FrameBuilder();
  FrameBuilder(const FrameBuilder&) = delete;
  FrameBuilder& operator=(const FrameBuilder&) = delete;

  // The fonts built into the program. False (logged) when one cannot be read.
  bool LoadFonts();

  // Gathers the scene's drawing. The screen overlay is laid out in Engine::screen pixels.
  void Build(const Engine& engine);

  const FrameView& view() const { return view_; }
  const RenderList& list() const { return list_; }
  const UiBatch& worldUi() const { return worldUi_; }
  const UiBatch& screenUi() const { return screenUi_; }
  // The camera picture a UI image shows this frame (drawn first, into a texture of
  // cameraViewWidth x cameraViewHeight pixels), and what it sees.
  const FrameView& cameraView() const { return cameraView_; }
  const RenderList& cameraList() const { return cameraList_; }
  int cameraViewWidth() const { return cameraViewWidth_; }
  int cameraViewHeight() const { return cameraViewHeight_; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  FontAtlas& atlas() { return atlas_; }

  // Draw calls of this frame: the sky, one per opaque mesh in use, one per see-through
  // run, one each for shadows, ribbons and billboards, one per UI pass in use; for a camera
  // picture one per opaque mesh and see-through run it uses and one each for its ribbons
  // and billboards.
  int PlannedDrawCalls() const;
  // Vertices those calls send down the pipeline (indices for indexed meshes), the load a
  // software renderer or a phone's GPU feels first.
  int PlannedVertices() const;

 private:
  void BuildCameraView(const Engine& engine);

  FontAtlas atlas_;
  UiPainter painter_;
  SceneCollector collector_;
  RenderList list_;
  UiBatch worldUi_, screenUi_;
  FrameView view_;
  int screenWidth_ = 0, screenHeight_ = 0;
  SceneCollector cameraCollector_;
  RenderList cameraList_;
  FrameView cameraView_;
  int cameraViewWidth_ = 0, cameraViewHeight_ = 0;
};

}  // namespace zd
