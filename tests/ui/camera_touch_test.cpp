// The small camera and touch components on their own objects, driven through the
// engine's input: the orbit camera, the board pan, the pinch and wheel zoom, the button
// swell, the full-screen pass, and the two fits that keep the view and the display whole
// on narrow and wide screens.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "session/idle_hero_game_manager.h"
#include "ui/button_press.h"
#include "ui/camera_controll.h"
#include "ui/camera_width_fit.h"
#include "ui/canvas_fit.h"
#include "ui/drag_move_camera.h"
#include "ui/mask_effect.h"
#include "ui/pinch_and_zoom.h"

namespace game {
namespace {

// Drives each component through the engine's own input queue: a test feeds wheel, mouse or touch
// events, steps whole frames, then reads the component, the camera or the canvas. CameraTouchTest
// owns an engine and a tagged main camera, and the derived fixtures add the component under test.
// Events take effect only when a frame runs, so the order of feeding and stepping is part of each
// test. Movement is measured between frames, which is why many tests run a frame to set a starting
// position before the one they check. Expected values are mostly worked out from the component's
// own speeds and limits, so tuning those does not break them.
constexpr float kFrame = 1.0f / 60.0f;

// Base for the other fixtures. The engine is a member, so every test starts with a new scene, new
// input and a new screen size. The random seed is fixed to keep runs repeatable.
class CameraTouchTest : public ::testing::Test {
 protected:
  CameraTouchTest() {
    engine.random.Seed(3);
    zd::GameObject* cam = engine.scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    camera = cam->AddComponent<zd::Camera>();
  }
  // Steps n frames of 1/60 s, so Frames(60) is one second of easing and Frames(300) is five.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kFrame);
  }
  zd::Vec2 Screen(float x, float y) const { return {x, y}; }

  zd::Engine engine;
  zd::Camera* camera = nullptr;
};

// [SECTION] orbit camera

class OrbitTest : public CameraTouchTest {
 protected:
  // Builds an orbit whose start angles differ from each other, pitch 30 and yaw 45, so a mix-up of
  // the two axes shows. The orbit moves its own object; the camera is only handed over as cam.
  CameraControll* MakeOrbit(zd::Vec3 targetAt) {
    zd::GameObject* g = engine.scene.CreateObject("Orbit");
    g->transform.SetEulerAngles({30, 45, 0});
    auto* orbit = g->AddComponent<CameraControll>();
    zd::GameObject* target = engine.scene.CreateObject("Target");
    target->transform.SetPosition(targetAt);
    orbit->target = target;
    orbit->cam = &camera->gameObject();
    return orbit;
  }
};

TEST_F(OrbitTest, StartsFromItsOwnAnglesAndDoesNothingWithoutATarget) {
  CameraControll* orbit = MakeOrbit({});
  // The target is cleared before the first frame, so the component never runs with one. The wheel
  // is fed as well, to show that distance also stays at 10 without a target.
  orbit->target = nullptr;
  const zd::Vec3 at = orbit->transform().position();
  engine.input.FeedWheel(0.5f);
  Frames(5);
  // The orbit's x is the turn about the vertical axis (Euler y, 45) and its y is the tilt (Euler
  // x, 30).
  EXPECT_NEAR(orbit->x, 45, 1e-3);
  EXPECT_NEAR(orbit->y, 30, 1e-3);
  EXPECT_EQ(orbit->transform().position(), at);
  EXPECT_FLOAT_EQ(orbit->distance, 10);
}

TEST_F(OrbitTest, TheWheelMovesItNearerWithinItsLimits) {
  struct Case {
    float wheel, distance;
  };
  // One wheel unit is worth 10 of distance, and forward is nearer: 10 - 0.1 * 10 = 9 and 10 + 0.5
  // * 10 = 15. The last two cases pass the limits: 0.9 would give 1 and is held at 5, -3 would
  // give 40 and is held at 20.
  const Case cases[] = {{0.1f, 9}, {-0.5f, 15}, {0.9f, 5}, {-3, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wheel);
    CameraControll* orbit = MakeOrbit({});
    // This frame lets the new orbit start up before the distance is set and the wheel is fed, so
    // the next frame shows the wheel's effect alone.
    Frames(1);
    orbit->distance = 10;
    engine.input.FeedWheel(c.wheel);
    Frames(1);
    EXPECT_NEAR(orbit->distance, c.distance, 1e-4);
    // Each round makes its own orbit, so the old one is removed rather than left to react to the
    // next round's wheel.
    engine.Destroy(&orbit->gameObject());
  }
}

TEST_F(OrbitTest, DraggingTurnsItAndTheHeightStaysWithinItsLimits) {
  CameraControll* orbit = MakeOrbit({});
  // Places the pointer and runs a frame with no button held, so the move to 600 counts as exactly
  // 100 pixels and not as a jump from wherever the pointer was.
  engine.input.FeedMouseMove({500, 500});
  Frames(1);
  engine.input.FeedMouseButton(0, true);
  engine.input.FeedMouseMove({600, 500});
  Frames(1);
  // The turn is added to the starting 45 degrees. Only the horizontal position changed, so this
  // checks x alone.
  EXPECT_NEAR(orbit->x, 45 + 100 * engine.input.axisScale * orbit->xSpeed * 0.02f, 1e-3);
  // Far up and far down end at the limits.
  engine.input.FeedMouseMove({600, -5000});
  // Moving the pointer down the screen raises y and moving it up lowers it. Both moves are far
  // larger than the range, so the result must equal the limit itself.
  Frames(1);
  EXPECT_FLOAT_EQ(orbit->y, static_cast<float>(orbit->yMaxLimit));
  engine.input.FeedMouseMove({600, 20000});
  Frames(1);
  EXPECT_FLOAT_EQ(orbit->y, static_cast<float>(orbit->yMinLimit));
  engine.input.FeedMouseButton(0, false);
  const float x = orbit->x;
  engine.input.FeedMouseMove({900, 900});
  Frames(1);
  EXPECT_FLOAT_EQ(orbit->x, x);  // no button, no turn
}

TEST_F(OrbitTest, ItSettlesAtItsDistanceFromATargetAwayFromTheOrigin) {
  // A target off the origin on all three axes catches an orbit that circles the origin instead of
  // the target.
  const zd::Vec3 target{6, 1, -4};
  CameraControll* orbit = MakeOrbit(target);
  // The position is eased, so it needs time to arrive; five seconds brings it within the 0.01
  // tolerance.
  Frames(300);
  EXPECT_NEAR(zd::Distance(orbit->transform().position(), target), orbit->distance, 1e-2);
  EXPECT_NEAR(zd::Distance(orbit->transform().position(), orbit->GoalPosition()), 0, 1e-2);
  // It looks at the target.
  const zd::Vec3 toTarget = (target - orbit->transform().position()).Normalized();
  // Both vectors have length 1, so a dot product of 1 means they point the same way.
  EXPECT_NEAR(zd::Dot(orbit->transform().forward(), toTarget), 1, 1e-3);
}

// [SECTION] board pan

class PanTest : public CameraTouchTest {
 protected:
  // Runs one frame after adding the component, so it is started before a test feeds a touch.
  DragMoveCamera* MakePan() {
    auto* pan = camera->gameObject().AddComponent<DragMoveCamera>();
    Frames(1);
    return pan;
  }
};

TEST_F(PanTest, TheCameraKeepsMovingWhileTheFingerIsHeldAwayFromWhereItCameDown) {
  DragMoveCamera* pan = MakePan();
  const zd::Vec3 start = camera->transform().position();
  engine.input.FeedTouchDown(0, {540, 960});
  Frames(1);
  EXPECT_TRUE(pan->isMouseDragging);
  EXPECT_EQ(camera->transform().position(), start);  // nothing on the frame it came down
  // The finger moves a tenth of the 1080 x 1920 screen on both axes: 108 / 1080 = 0.1 and 192 /
  // 1920 = 0.1. Screen x drives world x, screen y drives world z, and the height stays as it was.
  engine.input.FeedTouchMove(0, {540 + 108, 960 + 192});
  Frames(1);
  const zd::Vec3 once = camera->transform().position() - start;
  EXPECT_NEAR(once.x, 0.1f * pan->dragSpeed, 1e-4);
  EXPECT_NEAR(once.z, 0.1f * pan->dragSpeed, 1e-4);
  EXPECT_FLOAT_EQ(once.y, 0);
  // No new event is fed, yet the camera takes a second equal step. The offset is measured from
  // where the finger came down, not from the last frame, so two frames give 2 * 0.1 * dragSpeed.
  Frames(1);  // held still away from the origin: it goes on
  EXPECT_NEAR((camera->transform().position() - start).x, 2 * 0.1f * pan->dragSpeed, 1e-4);
  engine.input.FeedTouchUp(0, {540 + 108, 960 + 192});
  Frames(1);
  EXPECT_FALSE(pan->isMouseDragging);
  const zd::Vec3 released = camera->transform().position();
  Frames(3);
  EXPECT_EQ(camera->transform().position(), released);
}

TEST_F(PanTest, NothingMovesDuringAFight) {
  zd::GameObject* s = engine.scene.CreateObject("idleHeroGameManager");
  auto* session = s->AddComponent<idleHeroGameManager>();
  // The session is disabled so that it does not run a game of its own; the test needs only the
  // Instance pointer and the isGameStarted flag.
  session->SetEnabled(false);
  idleHeroGameManager::Instance = session;
  session->isGameStarted = true;
  DragMoveCamera* pan = MakePan();
  const zd::Vec3 start = camera->transform().position();
  engine.input.FeedTouchDown(0, {100, 100});
  Frames(1);
  engine.input.FeedTouchMove(0, {900, 900});
  Frames(3);
  EXPECT_FALSE(pan->isMouseDragging);
  EXPECT_EQ(camera->transform().position(), start);
}

// [SECTION] zoom

class ZoomTest : public CameraTouchTest {
 protected:
  // Sets the field of view to 60 before the first frame, so each test measures its change from a
  // known value.
  PinchAndZoom* MakeZoom() {
    auto* zoom = camera->gameObject().AddComponent<PinchAndZoom>();
    camera->fieldOfView = 60;
    Frames(1);
    return zoom;
  }
};

TEST_F(ZoomTest, TwoFingersApartZoomInTogetherZoomOut) {
  PinchAndZoom* zoom = MakeZoom();
  engine.input.FeedTouchDown(0, {400, 900});
  engine.input.FeedTouchDown(1, {600, 900});
  // The frame on which both fingers come down only sets the starting gap of 200 pixels and must
  // not zoom.
  Frames(1);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
  engine.input.FeedTouchMove(0, {350, 900});
  engine.input.FeedTouchMove(1, {650, 900});
  Frames(1);
  // The gap grows from 200 to 300, so the field of view shrinks by 100 * TouchZoomSpeed. Below,
  // the gap falls from 300 to 100 and adds 200 * TouchZoomSpeed, which ends above 60.
  EXPECT_NEAR(camera->fieldOfView, 60 - 100 * zoom->TouchZoomSpeed, 1e-3);
  engine.input.FeedTouchMove(0, {450, 900});
  engine.input.FeedTouchMove(1, {550, 900});
  Frames(1);
  EXPECT_NEAR(camera->fieldOfView, 60 - 100 * zoom->TouchZoomSpeed + 200 * zoom->TouchZoomSpeed,
              1e-3);
}

TEST_F(ZoomTest, OneOrThreeFingersDoNothing) {
  for (int fingers : {1, 3}) {
    SCOPED_TRACE(fingers);
    MakeZoom();
    engine.input.Reset();
    for (int f = 0; f < fingers; ++f) engine.input.FeedTouchDown(f, {300.0f + 100 * f, 900});
    Frames(1);
    // The first two fingers go from 100 to 400 pixels apart, so with three fingers down a zoom
    // that simply read the first two would show.
    for (int f = 0; f < fingers; ++f) engine.input.FeedTouchMove(f, {100.0f + 400 * f, 900});
    Frames(2);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    for (int f = 0; f < fingers; ++f) engine.input.FeedTouchUp(f, {0, 0});
    Frames(1);
    // The next round adds another PinchAndZoom to the same camera; without this, two of them would
    // act on one field of view.
    engine.Destroy(camera->gameObject().GetComponent<PinchAndZoom>());
  }
}

TEST_F(ZoomTest, TheWheelZoomsAndTheBoundsHold) {
  PinchAndZoom* zoom = MakeZoom();
  engine.input.FeedWheel(1);
  Frames(1);
  // A positive wheel value widens the field of view, so it zooms out.
  EXPECT_NEAR(camera->fieldOfView, 60 + zoom->MouseZoomSpeed, 1e-3);
  // The bounds are set by the test, so the values checked below do not depend on the component's
  // defaults.
  zoom->ZoomMinBound = 20;
  zoom->ZoomMaxBound = 90;
  engine.input.FeedWheel(10);
  Frames(1);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 90);
  engine.input.FeedWheel(-10);
  Frames(1);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 20);
  camera->fieldOfView = 5;  // set from elsewhere: back within the bounds, not beyond them
  // No input is fed on this frame, so the bounds must be applied on every frame and not only after
  // a zoom.
  Frames(1);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 20);
}

// [SECTION] button swell

class SwellTest : public CameraTouchTest {
 protected:
  // The button sits in the middle of the canvas, so a touch at (540, 960), the centre of a 1080 x
  // 1920 screen, lands on it. It needs an Image and a Button beside ButtonPress, and one frame to
  // start, before a touch is fed.
  SwellTest() {
    zd::GameObject* hud = engine.scene.CreateObject("Hud");
    hud->AddComponent<zd::Canvas>();
    button = engine.scene.CreateObject("Buy", &hud->transform);
    zd::RectTransform::Of(*button).Place({0.5f, 0.5f}, {200, 100});
    button->AddComponent<zd::Image>();
    button->AddComponent<zd::Button>();
    press = button->AddComponent<ButtonPress>();
    Frames(1);
  }
  float Scale() const { return button->transform.localScale.x; }
  zd::GameObject* button = nullptr;
  ButtonPress* press = nullptr;
};

TEST_F(SwellTest, ItSwellsByAFifthWhileHeldAndEasesBack) {
  engine.input.FeedTouchDown(0, {540, 960});
  Frames(1);
  // After one frame the scale is strictly between 1 and 1.2: the swell has begun but does not jump
  // to its end.
  EXPECT_GT(Scale(), 1);
  EXPECT_LT(Scale(), 1.2f);
  Frames(60);
  EXPECT_NEAR(Scale(), 1.2f, 1e-3);
  engine.input.FeedTouchUp(0, {540, 960});
  Frames(60);
  EXPECT_NEAR(Scale(), 1, 1e-3);
}

TEST_F(SwellTest, AButtonHiddenWhileHeldComesBackAtItsSize) {
  engine.input.FeedTouchDown(0, {540, 960});
  Frames(30);
  // The finger is lifted while the button is hidden, so the component cannot count on seeing the
  // release to get back to scale 1.
  button->SetActive(false);
  engine.input.FeedTouchUp(0, {540, 960});
  Frames(1);
  button->SetActive(true);
  Frames(30);
  EXPECT_NEAR(Scale(), 1, 1e-3);
}

TEST_F(SwellTest, ALockedButtonDoesNotSwell) {
  button->GetComponent<zd::Button>()->interactable = false;
  engine.input.FeedTouchDown(0, {540, 960});
  Frames(30);
  EXPECT_FLOAT_EQ(Scale(), 1);
}

// [SECTION] full-screen pass

TEST_F(CameraTouchTest, TheMaskLaysItsMaterialOverTheWholeScreenAndLetsPressesThrough) {
  auto* mask = camera->gameObject().AddComponent<MaskEffect>();
  mask->mat.color = {0.1f, 0.2f, 0.3f, 0.4f};
  Frames(1);
  zd::GameObject* overlay = mask->overlay();
  // The overlay is made by the component itself, so it exists only after a frame has run.
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(overlay->activeSelf());
  auto* image = overlay->transform.Find("mat")->gameObject().GetComponent<zd::Image>();
  EXPECT_EQ(image->color, mask->mat.color);
  EXPECT_FALSE(image->raycastTarget);
  const zd::Rect r = zd::RectTransform::Of(image->gameObject()).ScreenRect();
  EXPECT_EQ(r, (zd::Rect{0, 0, 1080, 1920}));
  // No frame runs between this and the check, so disabling must hide the overlay at once.
  mask->SetEnabled(false);
  EXPECT_FALSE(overlay->activeSelf());

  // Without a camera there is no frame to pass.
  auto* lone = engine.scene.CreateObject("NoCamera")->AddComponent<MaskEffect>();
  Frames(1);
  EXPECT_EQ(lone->overlay(), nullptr);
}

// [SECTION] fits

TEST_F(CameraTouchTest, TheCanvasFollowsTheWidthOnTallScreensAndTheHeightOnWideOnes) {
  zd::GameObject* hud = engine.scene.CreateObject("Hud");
  auto* canvas = hud->AddComponent<zd::Canvas>();
  hud->AddComponent<CanvasFit>();
  struct Case {
    int width, height;
    float canvasW, canvasH;
  };
  // The canvas scale is the smaller of width / 1080 and height / 1920. At 1280 x 720 that is 720 /
  // 1920 = 0.375, giving a canvas 1280 / 0.375 = 3413.33 wide and 1920 high. At 1440 x 1920 it is
  // 1, so only the width grows.
  const Case cases[] = {{1080, 1920, 1080, 1920},    {1080, 2520, 1080, 2520},
                        {540, 960, 1080, 1920},      {720, 1280, 1080, 1920},
                        {1280, 720, 3413.33f, 1920}, {1440, 1920, 1440, 1920}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine.screen.width = c.width;
    engine.screen.height = c.height;
    Frames(1);
    EXPECT_NEAR(canvas->rect().width, c.canvasW, 0.1);
    EXPECT_NEAR(canvas->rect().height, c.canvasH, 0.1);
    // The reference area always fits.
    EXPECT_GE(canvas->rect().width + 0.01f, 1080);
    EXPECT_GE(canvas->rect().height + 0.01f, 1920);
  }
}

TEST_F(CameraTouchTest, ANarrowScreenKeepsTheReferenceWidthInView) {
  camera->fieldOfView = 60;
  auto* fit = camera->gameObject().AddComponent<CameraWidthFit>();
  camera->transform().SetPosition({0, 0, -10});
  struct Case {
    int width, height;
  };
  // Half the width a 9:16 view shows 10 units away: the vertical field of view is 60, so this is
  // tan(30) * 0.5625 * 10, about 3.25. The camera stands at z = -10, so the point checked at z = 0
  // is at that distance.
  const float halfWidth = std::tan(30 * zd::kDeg2Rad) * (9.0f / 16.0f) * 10;
  // The first screen is exactly 9:16 and needs no change. At 900 x 2400 the aspect is 0.375, so
  // keeping the width takes a half angle with tangent 0.577 * 0.5625 / 0.375 = 0.866, a vertical
  // field of view of about 82 degrees.
  for (const Case c : {Case{1080, 1920}, Case{1080, 2520}, Case{900, 2400}}) {
    SCOPED_TRACE(c.height);
    engine.screen.width = c.width;
    engine.screen.height = c.height;
    Frames(1);
    // The edge of the 9:16 view lands on the edge of the screen.
    const zd::Vec3 edge = camera->WorldToScreenPoint({halfWidth, 0, 0});
    EXPECT_NEAR(edge.x, static_cast<float>(c.width), 0.5f);
  }
  engine.screen = {1920, 1080};
  Frames(1);
  EXPECT_FLOAT_EQ(camera->fieldOfView, fit->baseFieldOfView);  // wider screens keep it
}

// On a tall phone the reference view's bottom stays at the screen's bottom (the board
// keeps its place above the buttons) and the extra height shows more at the top; touches
// still go where the picture shows things.
TEST_F(CameraTouchTest, ATallScreenKeepsTheBottomOfTheViewAndTouchesFollowThePicture) {
  camera->fieldOfView = 60;
  camera->gameObject().AddComponent<CameraWidthFit>();
  camera->transform().SetPosition({0, 0, -10});
  // Half the height seen 10 units away with a field of view of 60, about 5.77; the point at
  // -halfHeight is the bottom edge of the reference view.
  const float halfHeight = std::tan(30 * zd::kDeg2Rad) * 10;
  struct Case {
    int width, height;
    bool shifted;
  } const cases[] = {
      {1080, 1920, false}, {1080, 2520, true}, {1170, 2532, true}, {1920, 1080, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine.screen.width = c.width;
    engine.screen.height = c.height;
    Frames(1);
    // Only screens narrower than 9:16 shift the lens. 1170 x 2532 has an aspect of about 0.46 and
    // shifts; 1080 x 1920 is exactly 0.5625 and does not.
    EXPECT_EQ(camera->lensShift.y < 0, c.shifted);
    if (c.width < c.height) {
      const zd::Vec3 bottom = camera->WorldToScreenPoint({0, -halfHeight, 0});
      EXPECT_NEAR(bottom.y, 0, 1.0f) << "the reference view's bottom edge";
    }
    // A round trip from world to screen and back to a ray. The points lie 14 and 22 units in front
    // of the camera, so an error that cancels out at one depth still shows at the other.
    for (zd::Vec3 p : {zd::Vec3{2, -3, 4}, zd::Vec3{-1, 5, 12}}) {
      const zd::Vec3 s = camera->WorldToScreenPoint(p);
      const zd::Ray ray = camera->ScreenPointToRay({s.x, s.y});
      const zd::Vec3 to = p - ray.origin;
      // Takes away the part of the offset that runs along the ray; what remains is the shortest
      // distance from the point to the ray. This relies on the ray's direction having length 1.
      const zd::Vec3 off = to - ray.direction * zd::Dot(to, ray.direction);
      EXPECT_LT(off.Length(), 1e-3f) << "a touch on the picture of a point aims at it";
    }
  }
}

}  // namespace
}  // namespace game
