// Gathering a frame from the scene without GL: what is drawn, where, with which mesh, what
// is left out, the shadows and effects, and how few draw calls a crowded fight costs.
#include "backends/gl/frame_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/looks/hero_looks.h"
#include "content/looks/monster_looks.h"
#include "content/looks/world_looks.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/model.h"
#include "platform/render_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/particle_effect.h"
#include "platform/ui/poly_line.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/trail_effect.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace zd {
namespace {

// The rows hold a 3x4 matrix row by row, so the translation is the fourth number of each row:
// indices 3, 7 and 11.
Vec3 Position(const ModelInstance& i) { return {i.rows[3], i.rows[7], i.rows[11]}; }

// Counts one exact mesh id. A whole mesh and its half towards the eye have different ids, so use
// AtLevel or Boxes where either may have been chosen.
size_t Count(const RenderList& list, MeshId mesh) {
  return list.opaque[static_cast<int>(mesh)].size();
}

// Opaque parts of a primitive at a level of detail, whole or the half towards the eye.
size_t AtLevel(const RenderList& list, PrimitiveType type, int level) {
  // Sums over every mesh id that matches, since a primitive at one level can sit in more than one
  // bucket of the list.
  size_t n = 0;
  for (int t = 0; t < kMeshCount; ++t) {
    const auto mesh = static_cast<MeshId>(t);
    if (MeshPrimitive(mesh) == type && MeshLevel(mesh) == level) n += list.opaque[t].size();
  }
  return n;
}

// Opaque boxes, whole or the half towards the eye.
std::vector<ModelInstance> Boxes(const RenderList& list) {
  // The instances are copied out, grouped by mesh id, so the result does not depend on the list
  // staying as it is.
  std::vector<ModelInstance> boxes;
  for (int t = 0; t < kMeshCount; ++t)
    if (MeshPrimitive(static_cast<MeshId>(t)) == PrimitiveType::Box)
      boxes.insert(boxes.end(), list.opaque[t].begin(), list.opaque[t].end());
  return boxes;
}

// Fixture for building a frame from a small scene: a portrait screen, one tagged camera at z = -10
// and a FrameBuilder kept for the whole test, so tests can build again after changing the scene
// and look at the new list.
class FrameTest : public ::testing::Test {
 protected:
  // With the camera at z = -10 facing +z, an object's depth is its world z plus 10. Tests that
  // compute with an eye position repeat {0, 0, -10} by hand, so moving the camera here means
  // changing them too.
  void SetUp() override {
    engine.screen.width = 540;
    engine.screen.height = 960;
    GameObject* cam = engine.scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 0, -10};  // looking along +z at the origin
    camera = cam->AddComponent<Camera>();
  }
  // The position is local to the parent when one is given, otherwise it is the world position.
  Model* ModelAt(const std::string& name, Vec3 position, Transform* parent = nullptr) {
    GameObject* g = engine.scene.CreateObject(name, parent);
    g->transform.localPosition = position;
    return g->AddComponent<Model>();
  }
  // Gathers the scene as it stands and does not advance time; tests that need particles or trails
  // run engine.Frame first. The result is a reference, not a copy, so read what you need before
  // building again.
  const RenderList& Build() {
    frame.Build(engine);
    return frame.list();
  }

  Engine engine;
  Camera* camera = nullptr;
  FrameBuilder frame;
};

// [SECTION] model parts

TEST_F(FrameTest, PartsArePlacedInTheWorldThroughTheirParentsAndTinted) {
  GameObject* parent = engine.scene.CreateObject("parent");
  parent->transform.localPosition = {1, 2, 3};
  parent->transform.localScale = {2, 2, 2};
  Model* m = ModelAt("child", {0.5f, 0, 0}, &parent->transform);
  m->AddBox({0, 1, 0}, {1, 1, 1}, {0.5f, 1, 0.25f});
  // The tint multiplies the part's colour channel by channel: 0.5 * 0.5 = 0.25, 1 * 0.5 = 0.5 and
  // 0.25 * 1 = 0.25, as checked below.
  m->tint = {0.5f, 0.5f, 1};
  m->flash = 3;  // clamped
  const RenderList& list = Build();
  // Boxes gathers from whichever box mesh was picked, so this test does not depend on the choice
  // between the whole box and its half.
  const std::vector<ModelInstance> boxes = Boxes(list);
  ASSERT_EQ(boxes.size(), 1u);
  const ModelInstance& i = boxes[0];
  const Vec3 p = Position(i);
  EXPECT_NEAR(p.x, 2, 1e-5f);  // 1 + 2 * 0.5
  EXPECT_NEAR(p.y, 4, 1e-5f);  // 2 + 2 * 1
  EXPECT_NEAR(p.z, 3, 1e-5f);
  EXPECT_NEAR(i.rows[0], 2, 1e-5f);  // the parent's scale reaches the part
  EXPECT_FLOAT_EQ(i.color[0], 0.25f);
  EXPECT_FLOAT_EQ(i.color[1], 0.5f);
  EXPECT_FLOAT_EQ(i.color[2], 0.25f);
  EXPECT_FLOAT_EQ(i.flash[3], 1);
  EXPECT_EQ(list.opaqueCount(), 1u);
}

// Each case takes a sphere that would be in plain view at the origin and changes one thing, so an
// empty list can be put down to that change.
TEST_F(FrameTest, WhatCannotBeSeenIsLeftOut) {
  struct Case {
    const char* name;
    std::function<void(Model&)> hide;
  };
  const Case cases[] = {
      {"object inactive", [](Model& m) { m.gameObject().SetActive(false); }},
      {"parent inactive",
       [this](Model& m) {
         // The model's own object stays active here; it has to disappear because of its parent's
         // state alone.
         GameObject* p = engine.scene.CreateObject("hidden parent");
         m.transform().SetParent(&p->transform);
         p->SetActive(false);
       }},
      {"model disabled", [](Model& m) { m.SetEnabled(false); }},
      {"part clear", [](Model& m) { m.parts[0].color.a = 0; }},
      {"tint clear", [](Model& m) { m.tint.a = 0; }},
      {"behind the camera",
       [](Model& m) {
         // Ten units behind the camera, which sits at z = -10.
         m.transform().localPosition = {0, 0, -20};
       }},
      {"far to the side",
       [](Model& m) {
         m.transform().localPosition = {50, 0, 0};
       }},
      {"beyond the far plane",
       [](Model& m) {
         m.transform().localPosition = {0, 0, 2000};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model* m = ModelAt(c.name, {0, 0, 0});
    // The sphere has to exist before hide runs, because the "part clear" case writes to parts[0].
    m->AddSphere({}, 1, Color::White());
    c.hide(*m);
    const RenderList& list = Build();
    EXPECT_EQ(list.opaqueCount(), 0u);
    // Checked as well as the opaque count, since a part with zero alpha could otherwise have moved
    // to the see-through list instead of being dropped.
    EXPECT_TRUE(list.transparent.empty());
    // Removing the model leaves nothing visible for the next case, whose counts start from zero
    // again.
    engine.scene.DestroyImmediate(&m->gameObject());
  }
  // Culling counts what it dropped; a large part reaching into the view stays.
  Model* big = ModelAt("big", {8, 0, 0});
  // The box spans x from 4 to 12 and z from -4 to 4. Its centre is off to the side, so culling has
  // to consider its extent and not just its position.
  big->AddBox({}, {8, 8, 8}, Color::White());
  Model* gone = ModelAt("gone", {0, 0, -30});
  gone->AddBox({}, {1, 1, 1}, Color::White());
  const RenderList& list = Build();
  EXPECT_EQ(Boxes(list).size(), 1u);
  // Earlier builds in this test also dropped parts outside the view, so a count of 1 shows that
  // the counter starts afresh with each build.
  EXPECT_EQ(list.culledParts, 1);
}

TEST_F(FrameTest, SeeThroughPartsAreSortedFarToNear) {
  // The camera is at z = -10, so the three boxes lie at depths 15, 5 and 10. The last one has
  // alpha 1 and goes to the opaque list, leaving two to be sorted.
  Model* m = ModelAt("glass", {0, 0, 0});
  m->AddBox({0, 0, 5}, {1, 1, 1}, {1, 0, 0, 0.5f});
  m->AddBox({0, 0, -5}, {1, 1, 1}, {0, 1, 0, 0.5f});
  m->AddBox({0, 0, 0}, {1, 1, 1}, {0, 0, 1, 1});
  const RenderList& list = Build();
  EXPECT_EQ(Boxes(list).size(), 1u);
  ASSERT_EQ(list.transparentInstances.size(), 2u);
  EXPECT_FLOAT_EQ(list.transparentInstances[0].color[0], 1);  // the far one first
  EXPECT_FLOAT_EQ(list.transparentInstances[1].color[1], 1);
  // Both boxes use the same mesh and are neighbours in the sorted order, so they join into a
  // single run.
  ASSERT_EQ(list.transparentRuns.size(), 1u);
}

TEST_F(FrameTest, SmallRoundPartsFarAwayTakeTheCoarseMeshes) {
  // The near model is at depth 10 and the far one at depth 410, and the near sphere is also three
  // times as wide, which puts the two spheres at opposite ends of the levels.
  Model* near = ModelAt("near", {0, 0, 0});
  near->AddSphere({}, 3, Color::White());
  near->AddBox({}, {1, 1, 1}, Color::White());
  Model* far = ModelAt("far", {0, 0, 400});
  far->AddSphere({}, 1, Color::White());
  far->Add(PrimitiveType::Capsule, {}, {1, 1, 1}, Color::White());
  far->AddBox({}, {1, 1, 1}, Color::White());
  const RenderList& list = Build();
  EXPECT_EQ(AtLevel(list, PrimitiveType::Sphere, 0), 1u);
  EXPECT_EQ(AtLevel(list, PrimitiveType::Sphere, kRoundLevels - 1), 1u);
  EXPECT_EQ(Count(list, MeshFor(PrimitiveType::Capsule, kRoundLevels - 1)), 1u);
  EXPECT_EQ(Boxes(list).size(), 2u);

  // A far part large enough to be seen in detail stays fine.
  far->parts[0].scale = Vec3::One() * 100;
  // The level is chosen again on each build from the part's current scale, so the enlarged far
  // sphere joins the near one at level 0.
  EXPECT_EQ(AtLevel(Build(), PrimitiveType::Sphere, 0), 2u);
}

// An opaque box is drawn as the half towards the camera, whatever its turn, stretch or
// parent; every face the camera sees stays. A mirrored one (culling keeps its far faces)
// and a see-through one stay whole.
TEST_F(FrameTest, OpaqueBoxesDrawTheHalfTheCameraSees) {
  struct Case {
    const char* name;
    Vec3 position, scale, euler;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 0}, {1, 1, 1}, {}},
      {"up and left", {-3, 2, 4}, {1, 1, 1}, {}},
      {"turned", {1, -1, 2}, {1, 1, 1}, {30, 125, -40}},
      {"stretched", {2, 1, 0}, {4, 0.2f, 1.5f}, {0, 45, 10}},
      {"mirrored", {-2, 0, 1}, {-1, 1, 1}, {10, 60, 0}},
      {"flat and wide", {0, -2, 3}, {8, 0.05f, 8}, {5, 0, 0}},
  };
  const Vec3 eye{0, 0, -10};
  // The full box is the reference: the faces of it that the eye sees are the ones the drawn mesh
  // must also have.
  const PrimitiveMesh whole = PrimitiveMesh::Build(MeshId::Box);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* parent = engine.scene.CreateObject("parent");
    // The parent is moved and turned, so the right half can be found only by taking both the
    // parent's and the part's transforms into account.
    parent->transform.localPosition = {0.5f, 0, 1};
    parent->transform.SetLocalEulerAngles({0, 20, 0});
    Model* m = ModelAt(c.name, c.position, &parent->transform);
    m->Add(PrimitiveType::Box, {}, c.scale, Color::White(), c.euler);
    const RenderList& list = Build();
    // One opaque instance means exactly one bucket is filled. The assertion on the count comes
    // before found is used as an index, because it would still be -1 for an empty list.
    int found = -1;
    for (int t = 0; t < kMeshCount; ++t)
      if (!list.opaque[t].empty()) found = t;
    ASSERT_EQ(list.opaqueCount(), 1u);
    const MeshId mesh = static_cast<MeshId>(found);
    // A single negative scale factor turns the box inside out and reverses the winding of its
    // triangles.
    const bool mirrored = c.scale.x < 0;
    EXPECT_EQ(mesh >= MeshId::BoxFaces, !mirrored);
    EXPECT_EQ(mesh == MeshId::Box, mirrored);
    const ModelInstance& inst = list.opaque[found][0];
    // Applies the drawn instance's matrix. A w of 1 transforms a point; a w of 0 would leave out
    // the translation and transform a direction.
    auto world = [&](Vec3 p, float w) {
      Vec3 r;
      for (int row = 0; row < 3; ++row)
        r[row] = inst.rows[row * 4] * p.x + inst.rows[row * 4 + 1] * p.y +
                 inst.rows[row * 4 + 2] * p.z + inst.rows[row * 4 + 3] * w;
      return r;
    };
    // Faces by their centres: seen when the eye is in front of the face's plane in the world.
    auto seenCentres = [&](const PrimitiveMesh& pm) {
      std::vector<Vec3> centres;
      // A face is two triangles, so six indices at a time step from face to face, and the first
      // vertex is enough to give the face's normal.
      for (size_t i = 0; i < pm.indices.size(); i += 6) {
        const MeshVertex& v = pm.vertices[pm.indices[i]];
        // The mesh is a box of side 1 about its own origin, so half the normal is the centre of
        // the face: (1, 0, 0) gives (0.5, 0, 0).
        const Vec3 centre = world(v.normal * 0.5f, 1);
        // Going from the face's centre to the box's centre gives the inward direction without
        // transforming a normal, and it stays right for mirrored and stretched boxes. It is
        // perpendicular to the face as long as the parent is not unevenly scaled.
        const Vec3 inwards = world(Vec3{}, 1) - centre;
        // Negative means the eye is on the outer side. For an unturned unit box at the origin, the
        // -z face gives (-10 + 0.5) * 0.5 = -4.75 and is seen; the +z face gives (-10 - 0.5) *
        // -0.5 = 5.25 and is not.
        if (Dot(eye - centre, inwards) < 0) centres.push_back(centre);
      }
      return centres;
    };
    const std::vector<Vec3> wanted = seenCentres(whole),
                            got = seenCentres(PrimitiveMesh::Build(mesh));
    // Guards the comparison below, which would also hold if no face were found in either mesh.
    EXPECT_FALSE(wanted.empty());
    EXPECT_EQ(got.size(), wanted.size());
    // Hides this case's box through its parent, so the next case again finds a single opaque
    // instance.
    parent->SetActive(false);
  }
  Model* glass = ModelAt("glass", {});
  glass->AddBox({}, {1, 1, 1}, {1, 1, 1, 0.5f});
  const RenderList& list = Build();
  ASSERT_EQ(list.transparent.size(), 1u);
  EXPECT_EQ(list.transparent[0].mesh, MeshId::Box);
}

// An opaque sphere turns its pole to the camera and draws only that half, its rim the
// outline: the turned matrix makes the same ellipsoid and points the pole at the eye. A
// mirrored one and a see-through one stay whole.
TEST_F(FrameTest, OpaqueSpheresTurnTheirHalfToTheCamera) {
  // half tells whether the case should get the half sphere turned to the camera or the whole one.
  struct Case {
    const char* name;
    Vec3 position, scale, euler;
    bool half;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 0}, {1, 1, 1}, {}, true},
      {"above to the left", {-3, 3, 4}, {0.5f, 0.5f, 0.5f}, {}, true},
      {"stretched and turned", {2, -1, 1}, {1.5f, 0.4f, 0.9f}, {20, 70, -30}, true},
      {"mirrored", {1, 1, 1}, {-1, 1, 1}, {}, false},
  };
  const Vec3 eye{0, 0, -10};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* parent = engine.scene.CreateObject("parent");
    parent->transform.SetLocalEulerAngles({10, -15, 0});
    Model* m = ModelAt(c.name, c.position, &parent->transform);
    m->Add(PrimitiveType::Sphere, {}, c.scale, Color::White(), c.euler);
    const RenderList& list = Build();
    ASSERT_EQ(list.opaqueCount(), 1u);
    int found = -1;
    for (int t = 0; t < kMeshCount; ++t)
      if (!list.opaque[t].empty()) found = t;
    const auto mesh = static_cast<MeshId>(found);
    EXPECT_EQ(MeshPrimitive(mesh), PrimitiveType::Sphere);
    EXPECT_EQ(mesh >= MeshId::SphereFacing, c.half);
    // The expected matrix, worked out here from the object's world matrix and the part's own turn
    // and scale, without any turn towards the camera.
    const Mat4 placed =
        m->transform().localToWorldMatrix() * Mat4::TRS({}, Quat::Euler(c.euler), c.scale);
    const float* rows = list.opaque[found][0].rows;
    auto drawn = [&](int r, int k) { return rows[r * 4 + k]; };
    // The same ellipsoid: A A^T does not change when A turns the unit sphere first.
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) {
        // One element of A A^T for both matrices. If the drawn matrix is the placed one times a
        // rotation Q, then Q Q^T is the identity and cancels, so any difference means the
        // ellipsoid itself changed. For an unturned scale of {1.5, 0.4, 0.9} the diagonal would be
        // 2.25, 0.16 and 0.81.
        float want = 0, got = 0;
        for (int j = 0; j < 3; ++j) {
          want += placed.At(r, j) * placed.At(k, j);
          got += drawn(r, j) * drawn(k, j);
        }
        EXPECT_NEAR(got, want, 1e-4f) << r << "," << k;
        // Turning the sphere about its own centre must leave the translation column alone.
        EXPECT_NEAR(drawn(r, 3), placed.At(r, 3), 1e-5f);
      }
    if (c.half) {
      // The second column of the matrix is where the mesh's +y axis ends up, which is the pole of
      // the half sphere. Its length carries the stretch, so it is normalized before the
      // comparison.
      const Vec3 pole{drawn(0, 1), drawn(1, 1), drawn(2, 1)};
      const Vec3 toEye = eye - Vec3{drawn(0, 3), drawn(1, 3), drawn(2, 3)};
      // A cosine above 0.9999 keeps the pole within about 0.8 degrees of the direction to the eye.
      EXPECT_GT(Dot(pole.Normalized(), toEye.Normalized()), 0.9999f);
    }
    parent->SetActive(false);
  }
  Model* glass = ModelAt("glass", {});
  glass->AddSphere({}, 1, {1, 1, 1, 0.5f});
  const RenderList& list = Build();
  ASSERT_EQ(list.transparent.size(), 1u);
  // Relies on the order of MeshId: the whole sphere meshes come before SphereFacing.
  EXPECT_LT(list.transparent[0].mesh, MeshId::SphereFacing);
}

// The level follows the part's radius on the screen: the rings' radius for cylinders and
// cones, their length too for spheres and capsules (whose ends curve). Pixels count as on a
// 540-pixel-wide screen, so the 1080x1920 one of the same phone picks the same meshes.
TEST_F(FrameTest, TheLevelOfDetailFollowsTheSizeOnTheScreen) {
  struct Case {
    const char* name;
    PrimitiveType type;
    Vec3 scale;
    float depth;  // from the camera
  };
  const Case cases[] = {
      {"ball close up", PrimitiveType::Sphere, {2, 2, 2}, 4},
      {"ball across the field", PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}, 40},
      {"bead", PrimitiveType::Sphere, {0.05f, 0.05f, 0.05f}, 20},
      {"long thin capsule", PrimitiveType::Capsule, {0.1f, 2, 0.1f}, 10},
      {"long thin rod", PrimitiveType::Cylinder, {0.1f, 2, 0.1f}, 10},
      {"wide cone", PrimitiveType::Cone, {3, 0.5f, 3}, 12},
  };
  // The camera sits at z = -10 looking along +z; pixels of the 540x960 screen.
  const float pixelsPerUnit = 0.5f * 960 * camera->projectionMatrix().At(1, 1);
  // The pixel scale above is worked out once for the 960-pixel height and kept for both screens
  // below; that is how the test demands the same level on each.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model* part = ModelAt(c.name, {0, 0, c.depth - 10});
    part->Add(c.type, {}, c.scale, Color::White());
    // The width follows as 9/16 of the height, giving 540x960 and 1080x1920.
    for (int screen : {960, 1920}) {
      engine.screen.width = screen * 9 / 16;
      engine.screen.height = screen;
      const RenderList& list = Build();
      ASSERT_EQ(list.opaqueCount(), 1u);
      int found = -1;
      for (int t = 0; t < kMeshCount; ++t)
        if (!list.opaque[t].empty()) found = t;
      const MeshId mesh = static_cast<MeshId>(found);
      EXPECT_EQ(MeshPrimitive(mesh), c.type);
      const bool ringsOnly = c.type == PrimitiveType::Cylinder || c.type == PrimitiveType::Cone;
      // The meshes are one unit across, hence the half. For the scale {0.1, 2, 0.1} the rod counts
      // with a radius of 0.05, but the capsule with its long side, a radius of 1.
      const float radius = 0.5f * (ringsOnly ? std::max(c.scale.x, c.scale.z)
                                             : std::max({c.scale.x, c.scale.y, c.scale.z}));
      // Size on the screen shrinks in proportion to depth: the ball close up has radius 1 at depth
      // 4 and covers a quarter of pixelsPerUnit.
      const float pixels = radius * pixelsPerUnit / c.depth;
      // Uses the collector's own tolerances, so tuning them moves the expected level along with
      // the real one.
      EXPECT_EQ(MeshLevel(mesh), LevelForRadius(pixels, SceneCollector::kOutlineTolerancePixels,
                                                SceneCollector::kLongestEdgePixels))
          << pixels << " px at " << screen;
    }
    part->gameObject().SetActive(false);
  }
}

// [SECTION] shadows, environment, effects

TEST_F(FrameTest, BlobShadowsLieOnTheGroundAndFadeWithHeight) {
  GameObject* world = engine.scene.CreateObject("world");
  Environment env;
  env.shadowGroundHeight = 0.5f;
  env.shadowOpacity = 0.4f;
  world->AddComponent<RenderSettings>()->environment = env;
  // Relative to the ground at 0.5 these are 0, 2, 4.5 and -1.5. The first two must give a shadow,
  // so the fade has to end somewhere between 2 and 4.5 above the ground.
  const float heights[] = {0.5f, 2.5f, 5, -1};
  for (float h : heights) {
    Model* m = ModelAt("unit", {0, h, 0});
    m->castsBlobShadow = true;
    m->shadowRadius = 0.5f;
  }
  const RenderList& list = Build();
  ASSERT_EQ(list.shadows.size(), 2u);  // 4.5 above and 1.5 below the ground: none
  // The shadows are expected in the order the models were created: the unit on the ground, then
  // the raised one.
  const BlobShadow& onGround = list.shadows[0];
  const BlobShadow& raised = list.shadows[1];
  // Both blobs lie at the ground's height, whatever the height of the unit that casts them.
  EXPECT_FLOAT_EQ(onGround.position[1], 0.5f);
  EXPECT_FLOAT_EQ(raised.position[1], 0.5f);
  EXPECT_FLOAT_EQ(onGround.opacity, 0.4f);
  EXPECT_FLOAT_EQ(onGround.radius, 0.5f);
  EXPECT_LT(raised.opacity, onGround.opacity);
  EXPECT_GT(raised.radius, onGround.radius);
}

TEST_F(FrameTest, TheFirstActiveRenderSettingsLightTheFrame) {
  GameObject* off = engine.scene.CreateObject("off");
  // Each settings object gets its own fogStart, so the value in the list tells which one was
  // picked.
  off->AddComponent<RenderSettings>()->environment.fogStart = 1;
  off->SetActive(false);
  GameObject* on = engine.scene.CreateObject("on");
  on->AddComponent<RenderSettings>()->environment.fogStart = 2;
  GameObject* later = engine.scene.CreateObject("later");
  later->AddComponent<RenderSettings>()->environment.fogStart = 3;
  EXPECT_FLOAT_EQ(Build().environment.fogStart, 2);
  // The choice is made anew on every build, so switching off the current settings hands over to
  // the next active ones.
  on->SetActive(false);
  EXPECT_FLOAT_EQ(Build().environment.fogStart, 3);
  later->SetActive(false);
  // With no active settings left, the frame falls back to a default Environment.
  EXPECT_FLOAT_EQ(Build().environment.fogStart, Environment{}.fogStart);
}

TEST_F(FrameTest, ParticlesTrailsAndLinesBecomeBillboardsAndRibbons) {
  GameObject* sparks = engine.scene.CreateObject("sparks");
  auto* fx = sparks->AddComponent<ParticleEffect>();
  // A burst with no stream makes the count exact, and a lifetime of 1 s outlasts the four frames
  // run below, about 0.07 s.
  fx->burstCount = 7;
  fx->emissionRate = 0;
  fx->startLifetime = 1;
  GameObject* stroke = engine.scene.CreateObject("stroke");
  auto* line = stroke->AddComponent<PolyLine>();
  line->SetPositions({{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  GameObject* comet = engine.scene.CreateObject("comet");
  auto* trail = comet->AddComponent<TrailEffect>();
  // The object moves before each frame, so the trail has separate places to record.
  for (int i = 0; i < 4; ++i) {
    comet->transform.localPosition = {static_cast<float>(i), 0, 0};
    engine.Frame(1.0 / 60);
  }
  const RenderList& list = Build();
  EXPECT_EQ(list.billboards.size(), 7u + 3u);  // the burst and the line's three joints
  // The number of trail points is read from the component instead of assumed, as it depends on the
  // trail's own rules for keeping points.
  const size_t linePoints = 3, trailPoints = trail->points().size();
  ASSERT_GE(trailPoints, 2u);
  // Six vertices make one segment, so the line gives 2 * 6 = 12. The comet has not moved since its
  // last frame, so its head adds no segment beyond the recorded points.
  EXPECT_EQ(list.ribbons.size(), ((linePoints - 1) + (trailPoints - 1)) * 6);
  EXPECT_EQ(frame.PlannedDrawCalls(), 1 + 2);  // sky, ribbons, billboards
}

// [SECTION] the overlay and the number of draw calls

TEST_F(FrameTest, WithoutACameraOnlyTheOverlayIsDrawn) {
  // The fixture's camera pointer must not be used after this.
  engine.scene.DestroyImmediate(&camera->gameObject());
  ModelAt("unseen", {})->AddSphere({}, 1, Color::White());
  GameObject* ui = engine.scene.CreateObject("ui");
  ui->AddComponent<Canvas>();
  GameObject* panel = engine.scene.CreateObject("panel", &ui->transform);
  RectTransform::Of(*panel).Place({0.5f, 0.5f}, {200, 100});
  panel->AddComponent<Image>();
  const RenderList& list = Build();
  EXPECT_FALSE(frame.view().present);
  EXPECT_EQ(list.opaqueCount(), 0u);
  EXPECT_EQ(frame.screenUi().quadCount(), 1u);
  // The one call is the overlay; without a camera the sky is not drawn either.
  EXPECT_EQ(frame.PlannedDrawCalls(), 1);
}

// Fills the view with many parts, see-through glows, effects and UI, then checks that the planned
// calls stay under a bound made of mesh kinds and passes, not of the number of units.
TEST_F(FrameTest, ACrowdedFightStaysWithinTheDrawCallBudget) {
  GameObject* world = engine.scene.CreateObject("world");
  content::BuildEnvironmentLook(*world, 1);
  GameObject* road = engine.scene.CreateObject("road");
  content::BuildRoadLook(*road, 1);
  GameObject* wall = engine.scene.CreateObject("wall");
  content::BuildBarrierLook(*wall);
  camera->transform().localPosition = {0, 14, -17};
  camera->transform().SetLocalEulerAngles({38, 0, 0});
  // Three rows of five: x runs from -4 to 4 and the rows stand at z = -2.6, -4.6 and -6.6. The
  // looks cycle through three kinds and ten levels to bring in many different parts.
  for (int i = 0; i < 15; ++i) {
    GameObject* hero = engine.scene.CreateObject("hero" + std::to_string(i));
    hero->transform.localPosition = {static_cast<float>(i % 5) * 2 - 4, 0,
                                     -2.6f - 2.0f * static_cast<float>(i / 5)};
    content::BuildHeroLook(*hero, i % 3, 1 + i % 10);
  }
  GameObject* bars = engine.scene.CreateObject("bars");
  // Ten rows of six in front of the heroes, x from -4 to 4 and z from 4 to 26.5.
  for (int i = 0; i < 60; ++i) {
    GameObject* m = engine.scene.CreateObject("monster" + std::to_string(i));
    m->transform.localPosition = {static_cast<float>(i % 6) * 1.6f - 4, 0,
                                  4.0f + static_cast<float>(i / 6) * 2.5f};
    m->transform.SetLocalEulerAngles({0, 180, 0});
    // The last argument is true for i = 14, 29, 44 and 59, so four of the sixty take that variant.
    content::BuildMonsterLook(*m, i % content::kMonsterLookKinds, i % 15 == 14);
    // Health bars on world canvases, hit sparks, a see-through hurt glow.
    GameObject* bar = engine.scene.CreateObject("bar", &bars->transform);
    bar->transform.localPosition = m->transform.localPosition + Vec3{0, 2, 0};
    bar->transform.localScale = Vec3::One() * 0.01f;
    bar->AddComponent<Canvas>()->worldSpace = true;
    GameObject* fill = engine.scene.CreateObject("fill", &bar->transform);
    RectTransform::Of(*fill).Stretch();
    fill->AddComponent<Image>()->color = {1, 0, 0};
    auto* fx = m->AddComponent<ParticleEffect>();
    fx->burstCount = 10;
    auto* glow = m->AddComponent<Model>();
    // Spheres and cylinders alternate, so neighbours in the far-to-near order often differ in
    // mesh. That splits the see-through parts into many runs and puts pressure on their limit.
    glow->Add(i % 2 ? PrimitiveType::Sphere : PrimitiveType::Cylinder, {0, 1, 0}, {1, 1, 1},
              {1, 0.3f, 0.2f, 0.3f});
  }
  for (int i = 0; i < 20; ++i) {
    GameObject* spear = engine.scene.CreateObject("spear" + std::to_string(i));
    spear->AddComponent<TrailEffect>();
    spear->AddComponent<Model>()->Add(PrimitiveType::Cone, {}, {0.1f, 0.4f, 0.1f}, Color::White());
  }
  GameObject* hud = engine.scene.CreateObject("hud");
  hud->AddComponent<Canvas>();
  for (int i = 0; i < 12; ++i) {
    GameObject* b = engine.scene.CreateObject("button", &hud->transform);
    RectTransform::Of(*b).Place({0.5f, 0}, {200, 120}, {static_cast<float>(i) * 10, 100});
    b->AddComponent<Image>()->shape = ImageShape::Rounded;
    b->AddComponent<Button>();
    GameObject* label = engine.scene.CreateObject("label", &b->transform);
    RectTransform::Of(*label).Stretch();
    label->AddComponent<Text>()->text = "Buy 1200";
  }
  // Ten frames let the effects start and the UI settle into a running state before the frame is
  // gathered.
  for (int f = 0; f < 10; ++f) engine.Frame(1.0 / 60);
  const RenderList& list = Build();
  // These minimums prove that the crowd really is in view; an almost empty frame would pass the
  // limits below without testing anything.
  EXPECT_GT(list.opaqueCount(), 1500u);
  EXPECT_GT(list.transparentInstances.size(), 30u);
  EXPECT_FALSE(frame.worldUi().empty());
  // Sky, the meshes, a bounded number of see-through runs, shadows, ribbons, billboards and
  // the two UI passes: the crowd does not multiply the calls.
  const int bound = 1 + kMeshCount + static_cast<int>(RenderList::kMaxTransparentRuns) + 3 + 2;
  EXPECT_LE(frame.PlannedDrawCalls(), bound);
  // The bound above grows with kMeshCount and kMaxTransparentRuns. This fixed limit keeps the
  // budget from rising unnoticed when either is raised.
  EXPECT_LE(frame.PlannedDrawCalls(), 150);
}

// [SECTION] a UI image showing a second camera's picture

class CameraViewTest : public FrameTest {
 public:
  // The base SetUp has to run first, as it sets the screen size and creates the main camera. The
  // rig's camera carries no MainCamera tag, so the main view stays with the fixture's.
  void SetUp() override {
    FrameTest::SetUp();
    // A rig far from the field with a model before its camera, as the unlock panel has.
    GameObject* rig = engine.scene.CreateObject("rig");
    rig->transform.localPosition = {0, -100, 0};
    rigCamera = rig->AddComponent<Camera>();
    rigCamera->fieldOfView = 35;
    rigCamera->backgroundColor = {0.1f, 0.12f, 0.18f};
    ModelAt("shown", {0, 0, 4}, &rig->transform)->AddSphere({}, 1, Color::White());
    // Something in the main view only.
    ModelAt("field", {0, 0, 0})->AddBox({}, {1, 1, 1}, Color::White());
    // The object's name matters: the "camera:ui" case looks it up and must find no Camera on it.
    ui = engine.scene.CreateObject("ui");
    ui->AddComponent<Canvas>();
  }
  // A sprite of the form "camera:" plus an object's name asks for that object's camera. This has
  // to be public, because the cases below call it through a CameraViewTest reference, which C++
  // does not allow for protected members.
  Image* Picture(const std::string& sprite, Vec2 size = {300, 200}) {
    GameObject* g = engine.scene.CreateObject("picture", &ui->transform);
    RectTransform::Of(*g).Place({0.5f, 0.5f}, size);
    Image* image = g->AddComponent<Image>();
    image->sprite = sprite;
    return image;
  }
  // Counts the overlay's camera pictures. A quad has four vertices, so looking at every fourth is
  // enough. The kind is stored in a float: adding 0.5 rounds it, and the remainder by 16 drops
  // whatever is added above the kind.
  size_t ViewQuads() const {
    size_t n = 0;
    const auto& v = frame.screenUi().vertices();
    for (size_t i = 0; i < v.size(); i += 4)
      n += static_cast<int>(v[i].shape[0] + 0.5f) % 16 == static_cast<int>(UiShapeKind::View);
    return n;
  }

  Camera* rigCamera = nullptr;
  GameObject* ui = nullptr;
};

TEST_F(CameraViewTest, TheImageShowsTheRigsModelsAtTheSizeItCoversOnTheScreen) {
  Image* image = Picture("camera:rig");
  const RenderList& main = Build();
  ASSERT_TRUE(frame.cameraView().present);
  // The picture's size is compared with the rectangle in screen pixels, not with the 300x200
  // canvas units it was placed with.
  const Rect onScreen = image->gameObject().GetComponent<RectTransform>()->ScreenRect();
  EXPECT_EQ(frame.cameraViewWidth(), static_cast<int>(std::lround(onScreen.width)));
  EXPECT_EQ(frame.cameraViewHeight(), static_cast<int>(std::lround(onScreen.height)));
  EXPECT_EQ(ViewQuads(), 1u);
  // The picture holds the rig's model only; the field stays the main camera's.
  const RenderList& rig = frame.cameraList();
  // The one opaque part is the sphere, as the next line finds no box. The box in the main list
  // shows that the two views are gathered separately.
  EXPECT_EQ(rig.opaqueCount(), 1u);
  EXPECT_EQ(Boxes(rig).size(), 0u);
  EXPECT_EQ(Boxes(main).size(), 1u);
  EXPECT_TRUE(rig.shadows.empty());
  EXPECT_FALSE(rig.environment.fog);
  // Seen through the rig's camera at the picture's own shape, not the screen's.
  const Vec3 centre = frame.cameraView().viewProjection.MultiplyPoint({0, -100, 4});
  EXPECT_NEAR(centre.x, 0, 1e-4f);
  EXPECT_NEAR(centre.y, 0, 1e-4f);
  // One unit right and one up from the sphere's centre, at depth 4 from the rig's camera.
  const Vec3 side = frame.cameraView().viewProjection.MultiplyPoint({1, -99, 4});
  // For the 35 degree field of view t is about 3.17, so the point lands at a height of about 0.79.
  // The sideways value is divided by the picture's aspect: at 1.5 it is about 0.53, where the
  // portrait screen's 0.5625 would give about 1.41.
  const float t = 1 / std::tan(35 * kDeg2Rad / 2);
  EXPECT_NEAR(side.y, t / 4, 1e-3f);
  EXPECT_NEAR(side.x, t / 4 / (onScreen.width / onScreen.height), 1e-3f);
  EXPECT_NEAR(frame.cameraView().background.b, 0.18f, 1e-6f);
  // Sky, the field's box, the overlay, and the rig's sphere batch.
  EXPECT_EQ(frame.PlannedDrawCalls(), 1 + 1 + 1 + 1);
}

TEST_F(CameraViewTest, WithoutItsCameraTheImageShowsNothing) {
  struct Case {
    const char* name;
    std::function<void(CameraViewTest&)> arrange;
  };
  const Case cases[] = {
      {"no such object", [](CameraViewTest& t) { t.Picture("camera:nobody"); }},
      {"no camera on it", [](CameraViewTest& t) { t.Picture("camera:ui"); }},
      {"camera switched off",
       [](CameraViewTest& t) {
         t.Picture("camera:rig");
         t.rigCamera->SetEnabled(false);
       }},
      {"image hidden",
       [](CameraViewTest& t) { t.Picture("camera:rig")->gameObject().SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Transform* child : ui->transform.children())
      engine.scene.DestroyImmediate(&child->gameObject());
    // The case before may have switched the camera off. Left that way, the hidden image case would
    // pass for the wrong reason.
    rigCamera->SetEnabled(true);
    c.arrange(*this);
    Build();
    EXPECT_FALSE(frame.cameraView().present);
    EXPECT_EQ(ViewQuads(), 0u);
    // No white square where the picture would be: what lies under it stays in view.
    EXPECT_EQ(frame.screenUi().quadCount(), 0u);
    EXPECT_TRUE(frame.cameraList().opaqueCount() == 0);
  }
}

TEST_F(CameraViewTest, OneCameraPictureAFrame) {
  GameObject* other = engine.scene.CreateObject("other");
  other->AddComponent<Camera>();
  // The order counts: the rig's image comes first and gets the frame's one picture, and the other
  // camera is turned down.
  Picture("camera:rig");
  Picture("camera:other");
  Picture("camera:rig", {100, 100});  // the same camera again shares the picture
  // Set up before the first build, so the error from that build is captured too.
  LogCapture log;
  Build();
  Build();
  ASSERT_TRUE(frame.cameraView().present);
  // Two of the three images show a picture, both the rig's; the image of the other camera adds no
  // view quad.
  EXPECT_EQ(ViewQuads(), 2u);
  EXPECT_EQ(frame.cameraList().opaqueCount(), 1u);
  // Said once, not every frame.
  size_t said = 0;
  // Counts how often the name occurs in the captured errors, searching on from just past the last
  // hit. This equals the number of messages because a message names the camera once.
  for (size_t at = log.errors.find("other"); at != std::string::npos;
       at = log.errors.find("other", at + 1))
    ++said;
  EXPECT_EQ(said, 1u);
}

}  // namespace
}  // namespace zd
