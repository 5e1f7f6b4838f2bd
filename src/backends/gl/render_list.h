// What one frame draws in the 3D view, gathered from the scene before any GL call: model
// parts grouped by mesh (one instanced draw each), see-through parts sorted far to near in
// runs of one mesh (one draw each), blob shadows, particle billboards and the ribbons of
// trails and lines.
#pragma once

#include <vector>

#include "backends/gl/primitive_mesh.h"
#include "platform/math.h"
#include "platform/model.h"
#include "platform/render_settings.h"

namespace zd {

// Per-instance data of a model part, laid out as the model shader's instance attributes.
struct ModelInstance {
  float rows[12];  // the first three rows of the part's world matrix
  float color[4];  // tinted colour
  float flash[4];  // flash colour and amount
  float emissive;  // 1: unlit
  float pad;
};

struct TransparentPart {
  MeshId mesh;
  float depth;  // along the camera's view, for sorting
  ModelInstance instance;
};

// A stretch of `transparentInstances` of one mesh, drawn with one call.
struct TransparentRun {
  MeshId mesh;
  size_t first, count;
};

struct BlobShadow {
  float position[3];  // on the ground
  float radius;
  float opacity;
};

struct Billboard {
  float position[3];
  float size;  // world units across
  float color[4];
  float softness;  // 1: soft puff, 0: a crisp disc (line joints)
  float pad[3];
};

struct RibbonVertex {
  float position[3];
  float color[4];
};

struct RenderList {
  // See-through parts are sorted far to near, which can split them into many runs; past
  // this many they are drawn by mesh instead (sorted within each), so a crowd of glassy
  // parts costs at most kMeshCount calls.
  static constexpr size_t kMaxTransparentRuns = 12;

  std::vector<ModelInstance> opaque[kMeshCount];
  std::vector<TransparentPart> transparent;
  std::vector<ModelInstance> transparentInstances;  // in drawing order, after Finish()
  std::vector<TransparentRun> transparentRuns;
  std::vector<BlobShadow> shadows;
  std::vector<Billboard> billboards;
  std::vector<RibbonVertex> ribbons;  // triangles
  Environment environment;            // a copy of the scene's
  int culledParts = 0;

  void Clear();
  // Orders the see-through parts and cuts them into runs.
  void Finish();
  size_t opaqueCount() const;
  // Non-empty opaque meshes, one draw call each.
  int opaqueBatches() const;
};

}  // namespace zd
