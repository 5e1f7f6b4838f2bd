// Euler angles, rotations and matrices, and the camera's conversions between spaces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/camera.h"
#include "platform/engine.h"

namespace zd {
namespace {

::testing::AssertionResult Near(Vec3 a, Vec3 b, float eps = 1e-3f) {
  // The tolerance applies to each axis on its own. A NaN in either vector fails, because its
  // comparison is false.
  if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

::testing::AssertionResult SameRotation(Quat a, Quat b, float eps = 1e-5f) {
  // A quaternion and its negative are the same rotation, so a dot product of -1 counts as equal.
  // The dot is the cosine of half the angle between them, which is flat near 1: a tolerance of
  // 1e-5 still lets about half a degree through, and 1e-4 about 1.6 degrees.
  if (std::fabs(std::fabs(Dot(a, b)) - 1.0f) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "dot " << Dot(a, b);
}

// [SECTION] rotations

struct EulerCase {
  Vec3 in;
  Vec3 out;  // as read back, each angle in [0, 360)
};

// Angles come back wrapped into one turn: -30 reads as 330, and a yaw of 735 as 15. The pitches
// stay within 90 degrees of level, where the three angles are unique; the poles are tested
// separately.
TEST(Euler, RoundTripsThroughQuaternions) {
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},           {{30, 45, 60}, {30, 45, 60}},
      {{-30, 200, 10}, {330, 200, 10}}, {{89, 0, 0}, {89, 0, 0}},
      {{0, 180, 0}, {0, 180, 0}},       {{10, -90, 270}, {10, 270, 270}},
      {{45, 45, 45}, {45, 45, 45}},     {{-60, 720 + 15, -15}, {300, 15, 345}},
      {{5, 359, 1}, {5, 359, 1}},
  };
  for (const EulerCase& c : cases) {
    Quat q = Quat::Euler(c.in);
    Vec3 back = q.EulerAngles();
    EXPECT_TRUE(Near(back, c.out)) << c.in.x << " " << c.in.y << " " << c.in.z;
    // The angles read back must also rebuild the rotation they were read from.
    EXPECT_TRUE(SameRotation(Quat::Euler(back), q));
  }
}

// Straight up or down the other two angles are one turn: any split of it is the same rotation.
TEST(Euler, GimbalLockStillRoundTripsTheRotation) {
  const Vec3 cases[] = {{90, 30, 0}, {90, 30, 20}, {-90, 0, 30}, {270, 100, 50}};
  for (Vec3 c : cases) {
    Quat q = Quat::Euler(c);
    // Only the rotation is compared, not the angles. At a pitch of 90 only yaw minus roll matters,
    // so {90, 30, 20} is the same rotation as {90, 10, 0} and either may be read back.
    EXPECT_TRUE(SameRotation(Quat::Euler(q.EulerAngles()), q, 1e-4f)) << c.x << " " << c.y;
  }
}

TEST(Euler, AppliesZThenXThenY) {
  Quat q = Quat::Euler(20, 30, 40);
  // The rightmost factor acts on a vector first, so this product turns about Z, then X, then Y.
  Quat manual = Quat::AngleAxis(30, {0, 1, 0}) * Quat::AngleAxis(20, {1, 0, 0}) *
                Quat::AngleAxis(40, {0, 0, 1});
  EXPECT_TRUE(SameRotation(q, manual));
  // Positive pitch looks down, positive yaw turns right, as in the game's camera set-up.
  EXPECT_TRUE(Near(Quat::Euler(90, 0, 0) * Vec3::Forward(), {0, -1, 0}));
  EXPECT_TRUE(Near(Quat::Euler(0, 90, 0) * Vec3::Forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(Quat::Euler(0, 0, 90) * Vec3::Right(), {0, 1, 0}));
}

// The directions need not be unit length. Straight up and almost straight down are included
// because the usual up vector is then parallel to the view, or nearly so, and cannot fix the roll;
// the result must still keep up and forward at right angles.
TEST(Rotation, LookRotationLooksAlongTheDirection) {
  const Vec3 dirs[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {0, 1, 0}, {0, -1, 0.001f}};
  for (Vec3 d : dirs) {
    Quat q = Quat::LookRotation(d);
    EXPECT_TRUE(Near(q * Vec3::Forward(), d.Normalized(), 1e-4f))
        << d.x << " " << d.y << " " << d.z;
    EXPECT_NEAR(Dot(q * Vec3::Up(), q * Vec3::Forward()), 0, 1e-4f);
  }
  // A zero vector has no direction to look along and gives no turn at all.
  EXPECT_EQ(Quat::LookRotation({0, 0, 0}), Quat::Identity());
}

TEST(Rotation, SlerpAndAngle) {
  Quat a = Quat::Identity(), b = Quat::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Slerp(a, b, 0), a));
  EXPECT_TRUE(SameRotation(Slerp(a, b, 1), b));
  EXPECT_TRUE(SameRotation(Slerp(a, b, 0.5f), Quat::Euler(0, 45, 0)));
  EXPECT_NEAR(Angle(a, b), 90, 1e-3);
  EXPECT_EQ(Angle(b, b), 0);
  // The two signs of one rotation are no angle apart.
  EXPECT_NEAR(Angle(b, Quat{-b.x, -b.y, -b.z, -b.w}), 0, 1e-2);
}

// Points are scaled first, then rotated, then moved. The scale differs per axis, so doing the
// steps in another order would show. MultiplyVector leaves out the move, as fits a direction.
TEST(Matrix, TrsMatchesPointMathAndInverts) {
  Vec3 t{1, -2, 3}, s{2, 0.5f, 3};
  Quat r = Quat::Euler(10, 70, -30);
  Mat4 m = Mat4::TRS(t, r, s);
  const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {-2, 5, 0.5f}};
  for (Vec3 p : points) {
    EXPECT_TRUE(Near(m.MultiplyPoint(p), t + r * Scale(s, p), 1e-4f));
    EXPECT_TRUE(Near(m.Inverse().MultiplyPoint(m.MultiplyPoint(p)), p, 1e-4f));
    EXPECT_TRUE(Near(m.MultiplyVector(p), r * Scale(s, p), 1e-4f));
  }
  Mat4 id = m * m.Inverse();
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) EXPECT_NEAR(id.At(row, col), row == col ? 1 : 0, 1e-5);
  Mat4 v = Mat4::View(t, r);
  // The view matrix undoes the camera's pose without mirroring depth: a point five units ahead of
  // the camera lands at z = +5.
  EXPECT_TRUE(Near(v.MultiplyPoint(t + r * Vec3{0, 0, 5}), {0, 0, 5}, 1e-4f));
}

// [SECTION] camera

struct CameraCase {
  const char* name;
  Vec3 position, euler;
  bool orthographic;
};

// Failure messages name the case.
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

// Every test below runs once for each pose in the list at the end. The camera's object has no
// parent, so its local pose is also its world pose.
class CameraSpaces : public ::testing::TestWithParam<CameraCase> {
 protected:
  void SetUp() override {
    const CameraCase& c = GetParam();
    GameObject* g = engine.scene.CreateObject("Main Camera");
    g->tag = "MainCamera";
    g->transform.localPosition = c.position;
    g->transform.SetLocalEulerAngles(c.euler);
    cam = g->AddComponent<Camera>();
    cam->orthographic = c.orthographic;
  }
  Engine engine;
  Camera* cam = nullptr;
};

// The offsets are given along the camera's own axes, so the z of the screen point must equal the
// offset's z. That is depth along the view and not distance: {1, 2, 10} has depth 10. Carrying
// this depth is what lets the screen point be turned back into a single world point.
TEST_P(CameraSpaces, WorldToScreenToWorldAtTheSameDepth) {
  Transform& t = cam->transform();
  const Vec3 offsets[] = {{0, 0, 5}, {1, 2, 10}, {-3, 1, 4}, {0.5f, -0.5f, 40}};
  for (Vec3 o : offsets) {
    Vec3 world = t.position() + t.rotation() * o;
    Vec3 screen = cam->WorldToScreenPoint(world);
    EXPECT_NEAR(screen.z, o.z, 1e-3);
    EXPECT_TRUE(Near(cam->ScreenToWorldPoint(screen), world));
    Vec3 viewport = cam->WorldToViewportPoint(world);
    EXPECT_TRUE(Near(cam->ViewportToScreenPoint(viewport), screen, 1e-2f));
    EXPECT_TRUE(Near(cam->ScreenToViewportPoint(screen), viewport, 1e-5f));
    // A ray through that screen point passes through the point.
    Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
    Vec3 toPoint = world - ray.origin;
    // Takes away the part of the vector that runs along the ray; what is left is the distance from
    // the point to the ray. This needs a direction of unit length, which is checked below.
    Vec3 off = toPoint - ray.direction * Dot(toPoint, ray.direction);
    EXPECT_LT(off.Length(), 1e-3f);
    EXPECT_NEAR(ray.direction.Length(), 1, 1e-5);
  }
}

TEST_P(CameraSpaces, RayThroughTheScreenCentreIsForward) {
  const Screen& s = engine.screen;
  Vec2 centre{static_cast<float>(s.width) / 2, static_cast<float>(s.height) / 2};
  Ray ray = cam->ScreenPointToRay(centre);
  EXPECT_TRUE(Near(ray.direction, cam->transform().forward(), 1e-5f));
  // Rays start on the near plane, not at the camera's position.
  EXPECT_TRUE(Near(ray.origin,
                   cam->transform().position() + cam->transform().forward() * cam->nearClipPlane));
  Vec3 ahead = cam->transform().position() + cam->transform().forward() * 7;
  // Viewport coordinates run from 0 to 1 across the screen, with the depth of 7 passed through in
  // z.
  EXPECT_TRUE(Near(cam->WorldToViewportPoint(ahead), {0.5f, 0.5f, 7}, 1e-4f));
  EXPECT_EQ(Camera::main(), cam);
}

INSTANTIATE_TEST_SUITE_P(
    Camera, CameraSpaces,
    ::testing::Values(CameraCase{"Origin", {0, 0, 0}, {0, 0, 0}, false},
                      CameraCase{"LookingDown", {0, 10, -10}, {45, 0, 0}, false},
                      CameraCase{"Turned", {3, 1, 2}, {10, 120, 5}, false},
                      CameraCase{"Orthographic", {0, 5, -5}, {30, 20, 0}, true}),
    [](const ::testing::TestParamInfo<CameraCase>& i) { return std::string(i.param.name); });

// The main camera is kept as cameras come and go; with several tagged ones the first in
// the hierarchy wins, and an inactive or departing object's camera never does.
TEST(Camera, MainCameraFollowsEnablingTagsActivityAndHierarchyOrder) {
  Engine engine;
  Scene& s = engine.scene;
  GameObject* rig = s.CreateObject("rig");
  GameObject* first = s.CreateObject("first", &rig->transform);
  GameObject* second = s.CreateObject("second");
  // The camera that is later in the hierarchy is added first, so the order of enabling and the
  // order in the hierarchy disagree.
  Camera* late = second->AddComponent<Camera>();
  Camera* early = first->AddComponent<Camera>();
  first->tag = second->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), early);  // hierarchy order, not the order they were enabled in
  rig->SetActive(false);
  EXPECT_EQ(Camera::main(), late);
  rig->SetActive(true);
  EXPECT_EQ(Camera::main(), early);
  first->tag = "Untagged";
  EXPECT_EQ(Camera::main(), late);
  first->tag = "MainCamera";
  // The rig is only marked here, yet the camera below it must drop out before the flush removes
  // it.
  s.Destroy(rig);  // on its way out: skipped before it leaves
  EXPECT_EQ(Camera::main(), late);
  s.FlushDestroyed();
  EXPECT_EQ(Camera::main(), late);
  late->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // Only the object's first camera counts, as with GetComponent.
  Camera* spare = second->AddComponent<Camera>();
  // The spare camera is enabled and sits on a tagged object, but the first camera there is
  // disabled, and the lookup does not go on to the next one.
  EXPECT_EQ(Camera::main(), nullptr);
  late->SetEnabled(true);
  EXPECT_EQ(Camera::main(), late);
  (void)spare;
}

TEST(Camera, ScreenEdgesAndTheMainCamera) {
  Engine engine;
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject* g = engine.scene.CreateObject("cam");
  Camera* cam = g->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr);  // not tagged
  g->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), cam);
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  cam->SetEnabled(true);

  // The top of the screen at depth d is d * tan(fov / 2) above the axis.
  float d = 10;
  // The field of view is the full vertical angle in degrees, so half of it reaches the top edge.
  // With 60 degrees, for instance, the edge would be 10 * tan(30) = 5.77 units up at depth 10. The
  // camera stands unturned at the origin, so world offsets are also camera offsets.
  float half = d * std::tan(cam->fieldOfView * 0.5f * kDeg2Rad);
  Vec3 top = cam->WorldToScreenPoint({0, half, d});
  EXPECT_NEAR(top.y, static_cast<float>(engine.screen.height), 1e-2);
  EXPECT_NEAR(top.x, static_cast<float>(engine.screen.width) / 2, 1e-2);
  // The horizontal half extent is the vertical one times the aspect, which is width over height:
  // 0.5625 for the default portrait screen.
  Vec3 right = cam->WorldToScreenPoint({half * cam->aspect(), 0, d});
  EXPECT_NEAR(right.x, static_cast<float>(engine.screen.width), 1e-2);
  EXPECT_NEAR(cam->aspect(), 1080.0f / 1920.0f, 1e-6);
}

}  // namespace
}  // namespace zd
