// Gathers one frame's 3D drawing from the scene in a single walk over the active objects:
// model parts (culled against the view), blob shadows, particles, trails and lines, and
// the scene's environment. No GL here, so the gathering is testable headless.
#pragma once

#include <vector>

#include "backends/gl/particle_simulator.h"
#include "backends/gl/render_list.h"

namespace zd {

class Camera;
class Engine;
class GameObject;
class Transform;

// The camera the frame is seen through.
struct CollectView {
  Mat4 viewProjection;  // culls parts outside the view
  Vec3 eye;             // camera position
  Vec3 forward;         // its view direction (unit length)
  // Pixels a world unit at distance 1 covers, counted on a screen kReferenceWidth pixels
  // wide: the picture's own (half its height times the projection's y scale) scaled as the
  // screen it is shown on to that width (the game fits the field to the width), so a
  // denser phone screen picks the same meshes. 0 draws every part at the finest level.
  float pixelsPerUnit = 0;
};

class SceneCollector {
 public:
  // Round parts take the coarsest level of detail whose outline stays within this many
  // pixels of the true curve, in edges no longer than the next (LevelForRadius), counted on
  // a screen of the reference width (a 540x960 phone; a pixel of it is two of a 1080x1920
  // one).
  static constexpr float kOutlineTolerancePixels = 0.6f;
  static constexpr float kLongestEdgePixels = 10.0f;
  static constexpr float kReferenceWidth = 540;

  // Everything in the scene, or only the objects under `root` (a panel camera's rig).
  void Collect(const Engine& engine, const CollectView& view, RenderList& out,
               const Transform* root = nullptr);

 private:
  struct Frustum {
    float planes[6][4];
    bool Sees(Vec3 centre, float radius) const;
  };
  void Visit(const GameObject& object, const Mat4& parentWorld, RenderList& out);
  void AddModel(const class Model& model, const Mat4& world, RenderList& out);
  // The level of detail of a round part with world matrix `m` at `depth` along the view.
  int DetailLevel(PrimitiveType type, const Mat4& m, float depth) const;

  ParticleSimulator particles_;
  Frustum frustum_{};
  Vec3 eye_, forward_;
  float pixelsPerUnit_ = 0;
  float scaledDt_ = 0, unscaledDt_ = 0;
  bool haveEnvironment_ = false;
};

}  // namespace zd
