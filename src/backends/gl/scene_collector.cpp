#include "backends/gl/scene_collector.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "backends/gl/ribbon_builder.h"
#include "platform/engine.h"
#include "platform/model.h"
#include "platform/render_settings.h"
#include "platform/ui/particle_effect.h"
#include "platform/ui/poly_line.h"
#include "platform/ui/trail_effect.h"

namespace zd {

namespace {

// Radius of each unit primitive's bounding sphere.
float BoundingRadius(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Box:
      return 0.87f;
    case PrimitiveType::Sphere:
      return 0.5f;
    case PrimitiveType::Capsule:
    case PrimitiveType::Cylinder:
      return 1.12f;
    case PrimitiveType::Plane:
    case PrimitiveType::Cone:
      return 0.71f;
  }
  return 1;
}

float ColumnLength(const Mat4& m, int c) {
  return std::sqrt(m.m[c * 4] * m.m[c * 4] + m.m[c * 4 + 1] * m.m[c * 4 + 1] +
                   m.m[c * 4 + 2] * m.m[c * 4 + 2]);
}

Vec3 Translation(const Mat4& m) { return {m.m[12], m.m[13], m.m[14]}; }

Vec3 Column(const Mat4& m, int c) { return {m.m[c * 4], m.m[c * 4 + 1], m.m[c * 4 + 2]}; }

// The eye in the frame of a part with world matrix `m` (Cramer's rule), or nothing when the
// matrix flattens or mirrors the part: a mirrored part reaches the screen wound the other
// way, so culling keeps its far faces and it has to stay whole.
std::optional<Vec3> EyeInPart(const Mat4& m, Vec3 eye) {
  const Vec3 c0 = Column(m, 0), c1 = Column(m, 1), c2 = Column(m, 2);
  const Vec3 d = eye - Translation(m);
  const float det = Dot(c0, Cross(c1, c2));
  if (det < 1e-12f) return std::nullopt;
  return Vec3{Dot(d, Cross(c1, c2)), Dot(c0, Cross(d, c2)), Dot(c0, Cross(c1, d))} * (1 / det);
}

// A unit sphere looks the same however it turns, so a part's sphere may turn its +y pole to
// the eye and show only that half: the outline is then the half's rim. The world matrix of
// the turned sphere, or nothing when the part stays whole (the eye inside it).
std::optional<Mat4> TurnedToEye(const Mat4& m, Vec3 eyeLocal) {
  const float distance = eyeLocal.Length();
  if (distance <= 0.5f) return std::nullopt;
  const Vec3 up = eyeLocal * (1 / distance);
  const Vec3 helper = std::fabs(up.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
  const Vec3 x = Cross(up, helper).Normalized();
  const Vec3 z = Cross(x, up);
  Mat4 turn;
  for (int r = 0; r < 3; ++r) {
    turn.At(r, 0) = x[r];
    turn.At(r, 1) = up[r];
    turn.At(r, 2) = z[r];
  }
  return m * turn;
}

// The half of a box with world matrix `m` that the eye can see, or the whole box.
MeshId BoxTowards(const Mat4& m, Vec3 eye) {
  const std::optional<Vec3> local = EyeInPart(m, eye);
  return local ? BoxFacing(*local) : MeshId::Box;
}

}  // namespace

bool SceneCollector::Frustum::Sees(Vec3 c, float r) const {
  for (const auto& p : planes)
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
  return true;
}

void SceneCollector::Collect(const Engine& engine, const CollectView& view, RenderList& out,
                             const Transform* root) {
  out.Clear();
  const Mat4& vp = view.viewProjection;
  eye_ = view.eye;
  forward_ = view.forward;
  pixelsPerUnit_ = view.pixelsPerUnit;
  scaledDt_ = engine.time.deltaTime;
  unscaledDt_ = engine.time.unscaledDeltaTime;
  haveEnvironment_ = false;
  // Planes from the rows of the view-projection matrix, normalised so distances are
  // world units.
  for (int i = 0; i < 6; ++i) {
    const int row = i / 2;
    const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
    float p[4];
    for (int c = 0; c < 4; ++c) p[c] = vp.At(3, c) + sign * vp.At(row, c);
    const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    for (int c = 0; c < 4; ++c) frustum_.planes[i][c] = len > 1e-9f ? p[c] / len : 0;
  }
  particles_.BeginFrame(engine.time.frameCount);
  const Mat4 identity;
  if (root) {
    const Transform* parent = root->parent();
    Visit(root->gameObject(), parent ? parent->localToWorldMatrix() : identity, out);
  } else {
    for (const Transform* r : engine.scene.RootTransforms()) Visit(r->gameObject(), identity, out);
  }
  particles_.EndFrame();

  // Shadows fade and spread as their model rises; none well below the ground.
  const float ground = out.environment.shadowGroundHeight;
  size_t kept = 0;
  for (BlobShadow s : out.shadows) {
    const float height = s.position[1] - ground;
    const float fade = 1 - Clamp01(height / 4);
    if (height < -0.5f || fade <= 0) continue;
    s.position[1] = ground;
    s.radius *= 1 + 0.3f * Clamp01(height / 4);
    s.opacity = out.environment.shadowOpacity * fade;
    out.shadows[kept++] = s;
  }
  out.shadows.resize(kept);

  out.Finish();
}

void SceneCollector::Visit(const GameObject& object, const Mat4& parentWorld, RenderList& out) {
  if (!object.activeSelf() || object.destroying()) return;
  const Transform& t = object.transform;
  const Mat4 world = parentWorld * Mat4::TRS(t.localPosition, t.localRotation, t.localScale);
  int effectIndex = 0;
  for (const auto& c : object.components()) {
    if (c->destroyed() || !c->enabled()) continue;
    const Component* comp = c.get();
    if (const auto* model = dynamic_cast<const Model*>(comp)) {
      AddModel(*model, world, out);
    } else if (const auto* effect = dynamic_cast<const ParticleEffect*>(comp)) {
      const uint64_t key =
          object.serial() * 16 + static_cast<uint64_t>(std::min(effectIndex++, 15));
      particles_.Emit(*effect, key, Translation(world),
                      effect->useUnscaledTime ? unscaledDt_ : scaledDt_, out.billboards);
    } else if (const auto* trail = dynamic_cast<const TrailEffect*>(comp)) {
      RibbonBuilder::Trail(*trail, Translation(world), eye_, out);
    } else if (const auto* line = dynamic_cast<const PolyLine*>(comp)) {
      RibbonBuilder::Line(*line, world, eye_, out);
    } else if (const auto* settings = dynamic_cast<const RenderSettings*>(comp)) {
      if (!haveEnvironment_) out.environment = settings->environment;
      haveEnvironment_ = true;
    }
  }
  for (const Transform* child : t.children()) Visit(child->gameObject(), world, out);
}

int SceneCollector::DetailLevel(PrimitiveType type, const Mat4& m, float depth) const {
  if (type == PrimitiveType::Box || type == PrimitiveType::Plane) return 0;
  if (pixelsPerUnit_ <= 0 || depth <= 1e-3f) return 0;
  // The rings lie across local y; a sphere's or capsule's curve runs along y as well.
  float radius = 0.5f * std::max(ColumnLength(m, 0), ColumnLength(m, 2));
  if (type == PrimitiveType::Sphere || type == PrimitiveType::Capsule)
    radius = std::max(radius, 0.5f * ColumnLength(m, 1));
  return LevelForRadius(radius * pixelsPerUnit_ / depth, kOutlineTolerancePixels,
                        kLongestEdgePixels);
}

void SceneCollector::AddModel(const Model& model, const Mat4& world, RenderList& out) {
  const float flash = Clamp01(model.flash);
  for (const ModelPart& part : model.parts) {
    if (part.color.a * model.tint.a <= 0.001f) continue;  // fully see-through
    Mat4 m = world * Mat4::TRS(part.position, part.rotation, part.scale);
    const float reach = BoundingRadius(part.type) *
                        std::max({ColumnLength(m, 0), ColumnLength(m, 1), ColumnLength(m, 2)});
    const Vec3 centre = Translation(m);
    if (!frustum_.Sees(centre, reach)) {
      ++out.culledParts;
      continue;
    }
    ModelInstance inst{};
    const Color& pc = part.color;
    const Color& tint = model.tint;
    inst.color[0] = pc.r * tint.r;
    inst.color[1] = pc.g * tint.g;
    inst.color[2] = pc.b * tint.b;
    inst.color[3] = pc.a * tint.a;
    inst.flash[0] = model.flashColor.r;
    inst.flash[1] = model.flashColor.g;
    inst.flash[2] = model.flashColor.b;
    inst.flash[3] = flash;
    inst.emissive = part.emissive ? 1.0f : 0.0f;
    const float depth = Dot(centre - eye_, forward_);
    const int level = DetailLevel(part.type, m, depth);
    MeshId mesh = MeshFor(part.type, level);
    const bool opaque = inst.color[3] >= 0.999f;
    // Back faces are culled anyway, so opaque boxes and spheres send only the half the eye
    // can see; see-through ones keep the whole mesh so their runs of one mesh stay long.
    if (opaque && pixelsPerUnit_ > 0 && part.type == PrimitiveType::Box) {
      mesh = BoxTowards(m, eye_);
    } else if (opaque && pixelsPerUnit_ > 0 && part.type == PrimitiveType::Sphere) {
      if (const std::optional<Vec3> local = EyeInPart(m, eye_)) {
        if (const std::optional<Mat4> turned = TurnedToEye(m, *local)) {
          m = *turned;
          mesh = SphereFacing(level);
        }
      }
    }
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) inst.rows[r * 4 + c] = m.At(r, c);
    if (opaque) {
      out.opaque[static_cast<size_t>(mesh)].push_back(inst);
    } else {
      out.transparent.push_back({mesh, depth, inst});
    }
  }
  if (model.castsBlobShadow) {
    // Placed on the ground once the walk has found the scene's environment.
    const float scale = std::max(ColumnLength(world, 0), ColumnLength(world, 2));
    const Vec3 p = Translation(world);
    BlobShadow s{};
    s.position[0] = p.x;
    s.position[1] = p.y;
    s.position[2] = p.z;
    s.radius = model.shadowRadius * scale;
    out.shadows.push_back(s);
  }
}

}  // namespace zd
