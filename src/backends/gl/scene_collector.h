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

class SceneCollector {
 public:
  // `viewProjection` culls parts outside the view; `eye` is the camera position.
  void Collect(const Engine& engine, const Mat4& viewProjection, Vec3 eye, Vec3 viewForward,
               RenderList& out);

 private:
  struct Frustum {
    float planes[6][4];
    bool Sees(Vec3 centre, float radius) const;
  };
  void Visit(const GameObject& object, const Mat4& parentWorld, RenderList& out);
  void AddModel(const class Model& model, const Mat4& world, RenderList& out);

  ParticleSimulator particles_;
  Frustum frustum_{};
  Vec3 eye_, forward_;
  float scaledDt_ = 0, unscaledDt_ = 0;
  bool haveEnvironment_ = false;
};

}  // namespace zd
