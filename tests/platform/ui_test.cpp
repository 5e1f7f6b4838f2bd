/*
 * Checks the UI widgets through a running Engine: where their rects land on screen, which widget a
 * press reaches, how values, layouts and effects change, and what scripts and dumps see of them.
 * The fixture places boxes by their bottom-left corner on a canvas, feeds touches into the
 * engine's input and runs a frame, which is when widgets react. Counters attached as listeners
 * then tell which events came out. Tests driven by a table reuse one engine and clear the scene
 * before each case, so nothing built for one case can take the next one's press.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/runtime/scene_dump.h"
#include "app/runtime/script.h"
#include "app/runtime/ui_script_resolver.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/particle_effect.h"
#include "platform/ui/poly_line.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/trail_effect.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_toggle.h"
#include "platform/ui/vertical_layout_group.h"

namespace zd {
namespace {

constexpr double kFrame = 1.0 / 60;

// The tolerance is in screen pixels; the default of a hundredth leaves room for float rounding in
// scaled rects.
void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// Counts the press events of one button.
struct Clicks {
  int click = 0, down = 0, up = 0;
  // The listeners hold a pointer to this object, so it must stay where it is and outlive the last
  // event of the button.
  void Watch(Button& b) {
    b.onClick.AddListener([this] { ++click; });
    b.onPointerDown.AddListener([this] { ++down; });
    b.onPointerUp.AddListener([this] { ++up; });
  }
};

// What the game's own touch code sees.
class TouchRecorder : public Behaviour {
 public:
  int began = 0, ended = 0;
  std::vector<bool> overAtBegan, overAtEnded;
  // Runs inside engine.Frame and asks about the pointer in the same frame as the touch phase. The
  // cover test expects true at Began, so the press must have been matched to a widget before this
  // Update runs.
  void Update() override {
    for (const Touch& t : Engine::Get().input.touches()) {
      if (t.phase == TouchPhase::Began) {
        ++began;
        overAtBegan.push_back(UiInput::IsPointerOverWidget());
      }
      if (t.phase == TouchPhase::Ended) {
        ++ended;
        overAtEnded.push_back(UiInput::IsPointerOverWidget());
      }
    }
  }
};

class UiTest : public ::testing::Test {
 protected:
  Engine engine;

  // Without a sort order canvases tie at 0, and creation order then decides which lies on top.
  GameObject* MakeCanvas(const char* name, int sortOrder = 0) {
    GameObject* g = engine.scene.CreateObject(name);
    g->AddComponent<Canvas>()->sortOrder = sortOrder;
    return g;
  }
  // An object whose rect is `r`, measured from the parent rect's bottom-left corner (on a
  // canvas at the reference screen size these are screen pixels).
  GameObject* Box(const char* name, GameObject* parent, Rect r) {
    GameObject* g = engine.scene.CreateObject(name, &parent->transform);
    // With anchor and pivot both at the parent's bottom-left corner, the position passed to Place
    // is the corner of the rect itself.
    RectTransform::Of(*g).Place({0, 0}, r.size(), r.min());
    return g;
  }
  Button* ButtonAt(const char* name, GameObject* parent, Rect r, Clicks& clicks) {
    Button* b = Box(name, parent, r)->AddComponent<Button>();
    clicks.Watch(*b);
    return b;
  }
  // Input is only queued here; the frame delivers it. Press, Move and Release therefore take one
  // frame each, and checks placed between them see the state in the middle of a gesture.
  void Press(Vec2 p) {
    engine.input.FeedTouchDown(0, p);
    engine.Frame(kFrame);
  }
  void Move(Vec2 p) {
    engine.input.FeedTouchMove(0, p);
    engine.Frame(kFrame);
  }
  void Release(Vec2 p) {
    engine.input.FeedTouchUp(0, p);
    engine.Frame(kFrame);
  }
  // Spans two frames, so the press and the release are seen separately, as with a real finger.
  void Tap(Vec2 p) {
    Press(p);
    Release(p);
  }
};

// [SECTION] rect maths

TEST_F(UiTest, RectsFollowAnchorsAndPivotsAtTwoScreenSizes) {
  struct Case {
    const char* name;
    // sizeDelta is added to the size of the anchor span, and anchoredPosition moves the pivot.
    // Insets of 10, 20, 30 and 40 thus give {-30, -70}, and around a centre pivot the offset is
    // ((10 - 20) / 2, (40 - 30) / 2) = {-5, 5}.
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect atReference;  // 1080 x 1920: scale 1
    // The scale is about 0.559, so the canvas is 540 / 0.559 = 966 units wide. The centred box is
    // 200 * 0.559 = 111.8 pixels wide and starts at 270 - 55.9 = 214.1.
    Rect atSmall;      // 540 x 1200: scale sqrt(0.5 * 0.625)
  };
  const Case cases[] = {
      {"centre point",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {200, 100},
       {0, 0},
       {440, 910, 200, 100},
       {214.098f, 572.049f, 111.803f, 55.902f}},
      {"bottom-left corner",
       {0, 0},
       {0, 0},
       {0, 0},
       {100, 50},
       {10, 20},
       {10, 20, 100, 50},
       {5.590f, 11.180f, 55.902f, 27.951f}},
      {"top-right corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {100, 50},
       {-10, -20},
       {970, 1850, 100, 50},
       {478.508f, 1160.869f, 55.902f, 27.951f}},
      {"stretch with insets",  // left 10, right 20, top 30, bottom 40
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {-30, -70},
       {-5, 5},
       {10, 40, 1050, 1850},
       {5.590f, 22.361f, 523.229f, 1160.869f}},
      {"bar along the top",
       {0, 1},
       {1, 1},
       {.5f, 1},
       {-40, 120},
       {0, -10},
       {20, 1790, 1040, 120},
       {11.180f, 1127.328f, 517.639f, 67.082f}},
      {"pivot at top-left of a centre anchor",
       {.5f, .5f},
       {.5f, .5f},
       {0, 1},
       {100, 100},
       {0, 0},
       {540, 860, 100, 100},
       {270, 544.098f, 55.902f, 55.902f}},
  };
  GameObject* canvas = MakeCanvas("Canvas");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* g = engine.scene.CreateObject(c.name, &canvas->transform);
    RectTransform* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->sizeDelta = c.sizeDelta;
    rt->anchoredPosition = c.anchoredPosition;
    engine.screen = {1080, 1920};
    ExpectRect(rt->ScreenRect(), c.atReference);
    // No frame runs between changing the screen and reading the rect, so rects have to be worked
    // out from the current screen size when asked for.
    engine.screen = {540, 1200};
    ExpectRect(rt->ScreenRect(), c.atSmall);
  }
}

TEST_F(UiTest, CanvasScaleBlendsWidthAndHeightInLogSpace) {
  GameObject* g = MakeCanvas("Canvas");
  Canvas* canvas = g->GetComponent<Canvas>();
  struct Case {
    int w, h;
    // The scale is (w / 1080)^(1 - match) * (h / 1920)^match. At 2160 x 1920 the width asks for 2
    // and the height for 1: match 0 gives 2, match 1 gives 1, and halfway gives sqrt(2) = 1.414,
    // where a plain average would give 1.5.
    float match, scale;
  };
  const Case cases[] = {
      {1080, 1920, 0.5f, 1}, {540, 960, 0.5f, 0.5f},       {2160, 1920, 0, 2},
      {2160, 1920, 1, 1},    {2160, 1920, 0.5f, 1.41421f}, {540, 1200, 0.5f, 0.5590f},
      {1080, 1920, 3, 1},  // match is clamped to 0..1
  };
  for (const Case& c : cases) {
    engine.screen = {c.w, c.h};
    // The same canvas serves all rows, so a scale remembered from the previous screen or match
    // value would show up here.
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " " << c.match;
    // The canvas always covers the screen.
    RectTransform& rt = RectTransform::Of(*g);
    ExpectRect(rt.ScreenRect(), {0, 0, static_cast<float>(c.w), static_cast<float>(c.h)});
  }
}

TEST_F(UiTest, NestedRectsScaleAndRotateAboutThePivot) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* panel = engine.scene.CreateObject("Panel", &canvas->transform);
  RectTransform::Of(*panel).Place({.5f, .5f}, {400, 200});
  // The panel is 400 x 200 around (540, 960). Doubling it about its centre pivot gives 800 x 400
  // from (140, 760).
  panel->transform.localScale = {2, 2, 1};
  ExpectRect(RectTransform::Of(*panel).ScreenRect(), {140, 760, 800, 400});

  // Anchored to the panel's right middle: scaled with the panel about its pivot.
  GameObject* badge = engine.scene.CreateObject("Badge", &panel->transform);
  RectTransform& b = RectTransform::Of(*badge);
  // The panel's right middle is at (940, 960) on screen. The badge hangs to the left of it by its
  // own right-middle pivot and doubles with the panel to 200 x 100, so it starts at x = 740.
  b.anchorMin = b.anchorMax = b.pivot = {1, .5f};
  b.sizeDelta = {100, 50};
  ExpectRect(b.ScreenRect(), {740, 910, 200, 100});
  // A stretched child fills the panel inside its insets.
  GameObject* fill = engine.scene.CreateObject("Fill", &panel->transform);
  // The first two insets are horizontal and the last two vertical, in the panel's own units. The
  // panel's scale doubles them to 20 and 40 pixels: 140 + 20 = 160 across and 760 + 40 = 800 up.
  RectTransform::Of(*fill).Stretch(10, 10, 20, 20);
  ExpectRect(RectTransform::Of(*fill).ScreenRect(), {160, 800, 760, 320});

  // A tall rect turned a quarter: lies wide, corners rotated, hits follow the turn.
  GameObject* needle = engine.scene.CreateObject("Needle", &canvas->transform);
  RectTransform& n = RectTransform::Of(*needle);
  n.Place({.5f, .5f}, {100, 200});
  needle->transform.localRotation = Quat::Euler(0, 0, 90);
  ExpectRect(n.ScreenRect(), {440, 910, 200, 100});
  Corners2 corners;
  // Corners keep the widget's own order through a rotation, so index 0 is still its bottom-left
  // although that now lies at the right. ScreenRect gives only the box around them.
  ASSERT_TRUE(n.GetScreenCorners(corners));
  EXPECT_NEAR(corners[0].x, 640, 0.01f);  // bottom-left (-50, -100) turned to (100, -50)
  EXPECT_NEAR(corners[0].y, 910, 0.01f);
  // The two points tell a turned rect from an unturned one: (630, 960) is covered only after the
  // turn, and (540, 1040) only before it.
  EXPECT_TRUE(n.ContainsScreenPoint({630, 960}));
  EXPECT_FALSE(n.ContainsScreenPoint({540, 1040}));
  // Scaled to nothing: nothing can hit it.
  needle->transform.localScale = {0, 0, 1};
  // The point is the centre of the needle, the one place a rect shrunk to a point could still
  // claim.
  EXPECT_FALSE(n.ContainsScreenPoint({540, 960}));
}

TEST_F(UiTest, OffsetsDescribeTheEdgesFromTheAnchors) {
  GameObject* canvas = MakeCanvas("Canvas");
  RectTransform& rt = RectTransform::Of(*Box("Box", canvas, {0, 0, 1, 1}));
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 0};
  rt.pivot = {0.25f, 0.5f};
  // The anchors span the bottom edge, so the offsets are insets from its two ends: 1080 - 30 - 50
  // = 1000 wide and 140 - 40 = 100 high. The uneven pivot must cancel out both here and when the
  // offsets are read back.
  rt.SetOffsets({30, 40}, {-50, 140});
  ExpectRect(rt.ScreenRect(), {30, 40, 1000, 100});
  EXPECT_EQ(rt.offsetMin(), (Vec2{30, 40}));
  EXPECT_EQ(rt.offsetMax(), (Vec2{-50, 140}));
}

// [SECTION] pointer routing

TEST_F(UiTest, TheTopmostWidgetGetsTheClick) {
  struct Case {
    const char* name;
    // Builds two overlapping objects A and B over the point (500, 500).
    std::function<std::pair<GameObject*, GameObject*>()> build;
    // Names the object that must get the click. Builders return the pair as (A, B) whatever order
    // they create them in.
    char winner;
  };
  const Rect r{400, 400, 200, 200};
  const Case cases[] = {
      {"later sibling on top",
       [&] {
         GameObject* c = MakeCanvas("C");
         // Made in a statement of its own because creation order decides which sibling is on top,
         // and C++ does not fix the order in which function arguments are evaluated.
         GameObject* a = Box("A", c, r);
         return std::make_pair(a, Box("B", c, r));
       },
       'B'},
      {"sibling order changed",
       [&] {
         GameObject* c = MakeCanvas("C");
         GameObject* a = Box("A", c, r);
         GameObject* b = Box("B", c, r);
         // Moves B to the front of the sibling list, which puts it beneath A even though it was
         // created later.
         b->transform.SetAsFirstSibling();
         return std::make_pair(a, b);
       },
       'A'},
      {"child over its parent",
       [&] {
         GameObject* c = MakeCanvas("C");
         GameObject* b = Box("B", c, r);
         // The child's rect is relative to its parent, so {0, 0, 200, 200} covers the same pixels
         // as B.
         return std::make_pair(Box("A", b, {0, 0, 200, 200}), b);
       },
       'A'},
      {"child of an earlier sibling under a later sibling",
       [&] {
         GameObject* c = MakeCanvas("C");
         // Holder's whole subtree is drawn before B, so A loses even though it sits deeper in the
         // hierarchy. Holder has no widget and takes no presses itself.
         GameObject* holder = Box("Holder", c, {0, 0, 1080, 1920});
         GameObject* a = Box("A", holder, r);
         return std::make_pair(a, Box("B", c, r));
       },
       'B'},
      {"higher sort order made first",
       [&] {
         // A's canvas is created first, so creation order alone would let B win; the sort order of
         // 1 has to outrank it.
         GameObject* a = Box("A", MakeCanvas("C1", 1), r);
         return std::make_pair(a, Box("B", MakeCanvas("C0", 0), r));
       },
       'A'},
      {"nested canvas drawn later but ordered below",
       [&] {
         GameObject* c = MakeCanvas("C0", 0);
         GameObject* b = Box("B", c, r);
         GameObject* nested = engine.scene.CreateObject("Nested", &c->transform);
         // A nested canvas is sorted by its own order, so -1 sends its contents below the canvas
         // that contains it.
         nested->AddComponent<Canvas>()->sortOrder = -1;
         return std::make_pair(Box("A", nested, r), b);
       },
       'B'},
      {"equal sort order: the later canvas",
       [&] {
         GameObject* a = Box("A", MakeCanvas("C1", 0), r);
         return std::make_pair(a, Box("B", MakeCanvas("C2", 0), r));
       },
       'B'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case left buttons over the same point, and they would compete for the tap.
    engine.scene.Clear();
    auto [a, b] = c.build();
    Clicks ca, cb;
    a->AddComponent<Button>();
    b->AddComponent<Button>();
    ca.Watch(*a->GetComponent<Button>());
    cb.Watch(*b->GetComponent<Button>());
    Tap({500, 500});
    EXPECT_EQ(ca.click, c.winner == 'A' ? 1 : 0);
    EXPECT_EQ(cb.click, c.winner == 'B' ? 1 : 0);
    // One press in total: the widget underneath must not receive it as well.
    EXPECT_EQ(ca.down + cb.down, 1);
  }
}

// Each case lays a full-screen image over or under one button and states whether the image
// swallows the tap. The recorder checks that game code sees the touch in either case.
TEST_F(UiTest, CoversBlockWhatLiesBeneath) {
  struct Case {
    const char* name;
    bool raycastTarget;
    bool groupPassesThrough;
    bool coverBelowButton;
    int coverCanvasOrder;  // 0: the button's canvas
    bool blocked;
  };
  const Case cases[] = {
      {"full-screen cover on top", true, false, false, 0, true},
      {"cover that is not a raycast target", false, false, false, 0, false},
      {"cover in a group that lets presses through", true, true, false, 0, false},
      {"cover drawn before the button", true, false, true, 0, false},
      {"cover on a canvas above", true, false, false, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.scene.Clear();
    GameObject* canvas = MakeCanvas("Hud");
    auto* recorder = engine.scene.CreateObject("Touches")->AddComponent<TouchRecorder>();
    // A nonzero order gives the cover its own canvas; zero makes it a sibling of the button, where
    // creation order counts.
    GameObject* coverParent = c.coverCanvasOrder ? MakeCanvas("Top", c.coverCanvasOrder) : canvas;
    Clicks clicks;
    GameObject* cover = nullptr;
    // Creating the cover before the button puts it underneath. The matching branch after the
    // button puts it on top.
    if (c.coverBelowButton) cover = Box("Cover", coverParent, {0, 0, 1080, 1920});
    ButtonAt("Buy", canvas, {100, 100, 300, 100}, clicks);
    if (!c.coverBelowButton) cover = Box("Cover", coverParent, {0, 0, 1080, 1920});
    Image* img = cover->AddComponent<Image>();
    img->raycastTarget = c.raycastTarget;
    // Half transparent, to show that it is the raycast flag that makes a cover block, not its
    // opacity.
    img->color = Color::Black().WithAlpha(0.5f);
    if (c.groupPassesThrough) cover->AddComponent<CanvasGroup>()->blocksRaycasts = false;

    Tap({200, 150});
    EXPECT_EQ(clicks.click, c.blocked ? 0 : 1);
    EXPECT_EQ(clicks.down, c.blocked ? 0 : 1);
    // The game's own input saw the touch either way, and knew it began on a widget.
    EXPECT_EQ(recorder->began, 1);
    EXPECT_EQ(recorder->ended, 1);
    EXPECT_EQ(recorder->overAtBegan, std::vector<bool>{true});
    // The pointer still counts as over a widget in the frame of the release, so game code can
    // ignore the end of a UI touch as well as its start.
    EXPECT_EQ(recorder->overAtEnded, std::vector<bool>{true});
  }
}

TEST_F(UiTest, AButtonOnTopOfACoverStillTakesPresses) {
  GameObject* canvas = MakeCanvas("Hud");
  Clicks menu, lesson;
  ButtonAt("Buy", canvas, {100, 100, 300, 100}, menu);
  // Sits between the two buttons in sibling order, so it hides the first and leaves the second
  // reachable at the same spot.
  Box("Cover", canvas, {0, 0, 1080, 1920})->AddComponent<Image>();
  ButtonAt("LessonBuy", canvas, {100, 100, 300, 100}, lesson);
  Tap({200, 150});
  EXPECT_EQ(lesson.click, 1);
  EXPECT_EQ(menu.click, 0);
  Tap({800, 800});  // on the cover only
  EXPECT_EQ(lesson.click, 1);
  EXPECT_EQ(menu.click, 0);
}

TEST_F(UiTest, InactiveWidgetsNeverGetThePress) {
  struct Case {
    const char* name;
    // Takes the top button out of play at a different level in each row: the component, its
    // object, its parent, or the canvas.
    std::function<void(GameObject* top, Button* topButton)> hide;
  };
  const Case cases[] = {
      {"object inactive", [](GameObject* top, Button*) { top->SetActive(false); }},
      {"parent inactive",
       [](GameObject* top, Button*) { top->transform.parent()->gameObject().SetActive(false); }},
      {"button disabled", [](GameObject*, Button* b) { b->SetEnabled(false); }},
      {"canvas disabled",
       [](GameObject* top, Button*) { top->GetComponentInParent<Canvas>()->SetEnabled(false); }},
      {"canvas object inactive",
       [](GameObject* top, Button*) {
         top->GetComponentInParent<Canvas>()->gameObject().SetActive(false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.scene.Clear();
    Clicks below, above;
    // Covers the same area on a lower canvas. Its click proves that the hidden button let the
    // press through and did not just ignore it.
    ButtonAt("Below", MakeCanvas("Low", 0), {0, 0, 500, 500}, below);
    GameObject* holder = Box("Holder", MakeCanvas("High", 1), {0, 0, 1080, 1920});
    Button* top = ButtonAt("Above", holder, {0, 0, 500, 500}, above);
    // Applied after everything is built and with no frame before the tap, so hit testing must look
    // at the current active and enabled state.
    c.hide(&top->gameObject(), top);
    Tap({250, 250});
    EXPECT_EQ(above.click + above.down + above.up, 0);
    // Holder stays active in some of the cases and spans the screen, but having no widget it must
    // not stop the press.
    EXPECT_EQ(below.click, 1);
  }
}

// Unlike a hidden button, one that is not interactable still occupies its place: it receives the
// press, raises no events, and keeps the press from what lies below.
TEST_F(UiTest, NonInteractableButtonsDoNothingButStillBlock) {
  struct Case {
    const char* name;
    bool viaGroup;
  };
  for (const Case& c : {Case{"button flag", false}, Case{"canvas group above", true}}) {
    SCOPED_TRACE(c.name);
    engine.scene.Clear();
    GameObject* canvas = MakeCanvas("Hud");
    Clicks below, above;
    ButtonAt("Below", canvas, {0, 0, 500, 500}, below);
    GameObject* holder = Box("Holder", canvas, {0, 0, 1080, 1920});
    Button* top = ButtonAt("Above", holder, {0, 0, 500, 500}, above);
    if (c.viaGroup)
      holder->AddComponent<CanvasGroup>()->interactable = false;
    else
      top->interactable = false;
    EXPECT_FALSE(top->IsInteractable());
    // A click from code obeys the same rule as a finger and reports that nothing happened.
    EXPECT_FALSE(top->Click());

    Press({250, 250});
    EXPECT_TRUE(UiInput::IsPointerOverWidget());
    // The press is assigned to the button although the button does not show itself as pressed;
    // this is what keeps it from falling through to the one below.
    EXPECT_EQ(UiInput::PressedSelectable(), top);
    EXPECT_FALSE(top->pressed());
    Release({250, 250});
    EXPECT_EQ(above.click + above.down + above.up, 0);
    EXPECT_EQ(below.click + below.down, 0);

    // Made interactable again, the same tap clicks it.
    top->interactable = true;
    if (c.viaGroup) holder->GetComponent<CanvasGroup>()->interactable = true;
    // Interactability is looked up at the time of the press, so no rebuild or reactivation is
    // needed after the flags change.
    Tap({250, 250});
    EXPECT_EQ(above.click, 1);
    EXPECT_EQ(below.click, 0);
  }
}

TEST_F(UiTest, AClickNeedsTheReleaseOverTheSameButton) {
  GameObject* canvas = MakeCanvas("Hud");
  Clicks a, b;
  Button* buttonA = ButtonAt("A", canvas, {0, 0, 200, 200}, a);
  ButtonAt("B", canvas, {300, 0, 200, 200}, b);

  Press({100, 100});
  EXPECT_TRUE(buttonA->pressed());
  EXPECT_EQ(a.down, 1);
  Move({150, 150});  // still over it
  Move({400, 100});  // over B
  Release({400, 100});
  EXPECT_FALSE(buttonA->pressed());
  // The release is reported to the button that was pressed, wherever the finger ends up. B was
  // under the finger at the end but was never pressed, so it hears nothing.
  EXPECT_EQ(a.up, 1);
  EXPECT_EQ(a.click, 0);
  EXPECT_EQ(b.click + b.down + b.up, 0);

  // Slid off and back before letting go: a click.
  Press({100, 100});
  Move({700, 700});
  Move({50, 50});
  Release({50, 50});
  EXPECT_EQ(a.click, 1);

  // Pressed on empty space, released on A: nothing.
  Press({900, 900});
  EXPECT_FALSE(UiInput::IsPointerOverWidget());
  EXPECT_EQ(UiInput::PressedWidget(), nullptr);
  Release({100, 100});
  EXPECT_EQ(a.click, 1);
  // Two, from the two presses that began on A; the one that began on empty space adds none.
  EXPECT_EQ(a.down, 2);
}

TEST_F(UiTest, AButtonHiddenWhilePressedGetsNoClick) {
  GameObject* canvas = MakeCanvas("Hud");
  Clicks a;
  Button* button = ButtonAt("A", canvas, {0, 0, 200, 200}, a);
  Press({100, 100});
  // Hiding the button in the middle of a press cancels it for good: the later release gives no
  // click, and showing the button again must not bring back the pressed state.
  button->gameObject().SetActive(false);
  Release({100, 100});
  EXPECT_EQ(a.click, 0);
  button->gameObject().SetActive(true);
  EXPECT_FALSE(button->pressed());

  // A close button that hides its own panel on click: up then click, once.
  std::vector<std::string> order;
  button->onPointerUp.AddListener([&] { order.push_back("up"); });
  button->onClick.AddListener([&] {
    order.push_back("click");
    // The button is switched off from inside its own click event, so the code that raises the
    // event has to cope with that. Since up is raised first, hiding on click cannot suppress it.
    button->gameObject().SetActive(false);
  });
  Tap({100, 100});
  EXPECT_EQ(order, (std::vector<std::string>{"up", "click"}));
  EXPECT_EQ(a.click, 1);
}

TEST_F(UiTest, PressesOnAButtonsChildrenGoToTheButton) {
  GameObject* canvas = MakeCanvas("Hud");
  Clicks clicks;
  Button* buy = ButtonAt("Buy", canvas, {100, 100, 300, 150}, clicks);
  // Child rects start at the button's corner, so the icon covers 110 to 190 on both axes and the
  // label 200 to 350 across. The two taps below land inside them.
  GameObject* icon = Box("VideoIcon", &buy->gameObject(), {10, 10, 80, 80});
  icon->AddComponent<Image>()->icon = "video";
  Box("Price", &buy->gameObject(), {100, 10, 150, 80})->AddComponent<Text>()->text = "100";
  Tap({150, 150});  // on the icon
  Tap({250, 150});  // on the label
  EXPECT_EQ(clicks.click, 2);
}

TEST_F(UiTest, TheMouseDrivesWidgetsWithoutTouches) {
  // No touch is made from the mouse here, so the widgets have to read the mouse for themselves.
  engine.input.mouseDrivesTouch = false;
  GameObject* canvas = MakeCanvas("Hud");
  Clicks clicks;
  ButtonAt("A", canvas, {0, 0, 200, 200}, clicks);
  engine.input.FeedMouseMove({100, 100});
  engine.input.FeedMouseButton(0, true);
  engine.Frame(kFrame);
  EXPECT_EQ(clicks.down, 1);
  engine.input.FeedMouseButton(0, false);
  engine.Frame(kFrame);
  EXPECT_EQ(clicks.click, 1);
  // Pressed and let go between two frames.
  engine.input.FeedMouseButton(0, true);
  engine.input.FeedMouseButton(0, false);
  engine.Frame(kFrame);
  EXPECT_EQ(clicks.click, 2);
}

TEST_F(UiTest, WorldCanvasesTakePressesOnlyWhenAsked) {
  GameObject* cam = engine.scene.CreateObject("Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  // The canvas is at the origin and the camera 10 units in front of it, so its centre projects to
  // the middle of the screen, (540, 960).
  cam->transform.localPosition = {0, 0, -10};

  GameObject* hint = engine.scene.CreateObject("CanvasArea");
  Canvas* world = hint->AddComponent<Canvas>();
  world->worldSpace = true;
  world->worldSize = {100, 100};
  hint->transform.localScale = {0.01f, 0.01f, 0.01f};  // one world unit across
  GameObject* face = engine.scene.CreateObject("Face", &hint->transform);
  RectTransform::Of(*face).Stretch();
  Clicks clicks;
  clicks.Watch(*face->AddComponent<Button>());

  const Corners3 corners = RectTransform::Of(*face).GetWorldCorners();
  // Corners run from the bottom-left at index 0 to the top-right at index 2, so half a unit each
  // way confirms the size of 100 * 0.01 = 1.
  EXPECT_NEAR(corners[0].x, -0.5f, 1e-5f);
  EXPECT_NEAR(corners[2].y, 0.5f, 1e-5f);
  // 60 degrees of view 10 units away: 1920 / (2 * 10 * tan 30) pixels a unit.
  const float unit = 1920 / (20 * std::tan(30 * kDeg2Rad));
  ExpectRect(RectTransform::Of(*face).ScreenRect(), {540 - unit / 2, 960 - unit / 2, unit, unit},
             0.05f);

  Tap({540, 960});
  EXPECT_EQ(clicks.click, 0);
  EXPECT_FALSE(UiInput::IsPointerOverWidget());
  // Off by default: the first tap went straight through the face and did not count as being over a
  // widget.
  world->worldPointerInput = true;
  Tap({560, 980});
  EXPECT_EQ(clicks.click, 1);
  Tap({540 + unit, 960});  // beside it
  EXPECT_EQ(clicks.click, 1);

  // A screen canvas lies over every world canvas.
  Clicks screen;
  // The negative sort order shows that a screen canvas wins by its kind, not by its number.
  ButtonAt("Hud", MakeCanvas("Hud", -10), {0, 0, 1080, 1920}, screen);
  Tap({540, 960});
  EXPECT_EQ(screen.click, 1);
  EXPECT_EQ(clicks.click, 1);
}

// [SECTION] toggles and sliders

TEST_F(UiTest, ToggleRaisesValueChangedWithTheNewValue) {
  GameObject* canvas = MakeCanvas("Hud");
  Toggle* music = Box("Music", canvas, {0, 0, 200, 100})->AddComponent<Toggle>();
  GameObject* mark = Box("Mark", &music->gameObject(), {0, 0, 50, 50});
  music->graphic = mark;
  std::vector<bool> seen;
  music->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  // The mark starts out active and the toggle starts off. One frame is enough for the toggle to
  // bring the two into line, without anyone setting the value.
  engine.Frame(kFrame);
  EXPECT_FALSE(mark->activeSelf());  // the mark follows the value from the start

  music->SetIsOn(true);
  music->SetIsOn(true);  // no change, no event
  EXPECT_EQ(seen, std::vector<bool>{true});
  EXPECT_TRUE(mark->activeSelf());
  // Updates the mark but tells no listener, which suits loading a saved setting without triggering
  // its effects.
  music->SetIsOnWithoutNotify(false);
  EXPECT_EQ(seen, std::vector<bool>{true});
  EXPECT_FALSE(mark->activeSelf());

  Tap({100, 50});
  EXPECT_TRUE(music->isOn());
  Tap({25, 25});  // on the mark: the toggle still gets it
  EXPECT_FALSE(music->isOn());
  // One entry from SetIsOn and two from the taps. The repeated set and the silent one left no
  // trace.
  EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));

  music->interactable = false;
  Tap({100, 50});
  EXPECT_FALSE(music->isOn());
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(UiTest, SliderFollowsTheDragAcrossItsRect) {
  GameObject* canvas = MakeCanvas("Hud");
  GameObject* g = Box("Slider", canvas, {100, 1000, 800, 100});
  Slider* slider = g->AddComponent<Slider>();
  GameObject* fill = engine.scene.CreateObject("Fill", &g->transform);
  RectTransform::Of(*fill).Stretch();
  slider->fillRect = &RectTransform::Of(*fill);
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

  // The slider spans x from 100 to 900, so pressing at 300 sets (300 - 100) / 800 = 0.25 at once,
  // before any movement.
  Press({300, 1050});
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  Move({700, 1080});
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  // The fill takes 0.75 of the slider's 800 pixels, starting at its left edge. Moving up within
  // the slider had no effect on the value.
  ExpectRect(RectTransform::Of(*fill).ScreenRect(), {100, 1000, 600, 100});
  Move({1000, 500});  // off the slider: still dragging, clamped
  Release({1000, 500});
  EXPECT_FLOAT_EQ(slider->value(), 1);
  // The release at the same place adds no fourth event, because the value is already clamped to 1.
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.75f, 1}));

  // A range with whole numbers.
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  // 240 of 800 pixels is 0.3, and 0.3 of the range 0 to 10 is 3.
  Tap({340, 1050});  // 0.3 across
  EXPECT_FLOAT_EQ(slider->value(), 3);
  slider->maxValue = 2;  // the value stays in a narrowed range
  // Changing the limit is enough: the old value 3 reads back as 2 without another SetValue.
  EXPECT_FLOAT_EQ(slider->value(), 2);

  // Not interactable: the drag changes nothing.
  slider->interactable = false;
  Press({100, 1050});
  Move({200, 1050});
  Release({200, 1050});
  EXPECT_FLOAT_EQ(slider->value(), 2);

  // Created before the call it watches, since it has to be listening when the message is logged.
  LogCapture log;
  // NaN compares false with any number, so an ordinary clamp can let it through. It has to be
  // refused explicitly, leaving the old value.
  slider->SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider->value(), 2);
  EXPECT_TRUE(log.Contains("not a number"));
}

TEST_F(UiTest, ImageFillAmountStaysBetweenZeroAndOne) {
  GameObject* canvas = MakeCanvas("Hud");
  Image* img = Box("Cooldown", canvas, {0, 0, 100, 100})->AddComponent<Image>();
  // Pairs of the amount given and the amount expected. The last row leaves the amount at 0, which
  // the NaN check below relies on.
  const float cases[][2] = {{0.4f, 0.4f}, {-1, 0}, {7, 1}, {1, 1}, {0, 0}};
  for (const auto& c : cases) {
    img->SetFillAmount(c[0]);
    EXPECT_FLOAT_EQ(img->fillAmount(), c[1]) << c[0];
  }
  LogCapture log;
  img->SetFillAmount(std::nanf(""));
  EXPECT_FLOAT_EQ(img->fillAmount(), 0);
  EXPECT_TRUE(log.Contains("not a number"));
}

// [SECTION] layout groups

TEST_F(UiTest, VerticalLayoutStacksActiveChildrenAtStart) {
  GameObject* list = nullptr;
  GameObject* hidden = nullptr;
  std::vector<GameObject*> rows;
  // Built in one go, so the rows and the layout's settings are all in place when the layout is
  // first applied.
  engine.Build([&](Scene&) {
    list = Box("List", MakeCanvas("Hud"), {0, 0, 400, 1000});
    auto* layout = list->AddComponent<VerticalLayoutGroup>();
    layout->padding = {10, 20, 30, 0};
    layout->spacing = 5;
    const float heights[] = {100, 50, 200};
    for (float h : heights) {
      rows.push_back(Box("Row", list, {0, 0, 80, h}));
      if (rows.size() == 1) {
        // Sits between the first two rows. Being inactive it must take up neither height nor
        // spacing, and the layout must leave its own rect alone.
        hidden = Box("Hidden", list, {0, 0, 80, 80});
        hidden->SetActive(false);
      }
    }
    RectTransform::Of(*rows[1]).pivot = {1, 0};  // pivots do not move the result
    return list;
  });
  engine.Frame(kFrame);
  // The padding is left 10, right 20, top 30, bottom 0. Width is 400 - 30 = 370. The first row
  // ends 30 below the top, at 1000 - 30 - 100 = 870, and the next at 870 - 5 - 50 = 815.
  ExpectRect(RectTransform::Of(*rows[0]).ScreenRect(), {10, 870, 370, 100});
  ExpectRect(RectTransform::Of(*rows[1]).ScreenRect(), {10, 815, 370, 50});
  ExpectRect(RectTransform::Of(*rows[2]).ScreenRect(), {10, 610, 370, 200});
  ExpectRect(RectTransform::Of(*hidden).ScreenRect(), {0, 0, 80, 80});
  auto* layout = list->GetComponent<VerticalLayoutGroup>();
  // The height is the top padding, the three rows and two gaps: 30 + 350 + 10 = 390.
  EXPECT_EQ(layout->contentSize(), (Vec2{400, 390}));

  // Children keep their width, the block sits in the middle; applied when asked.
  layout->controlChildWidth = false;
  layout->childAlignment = Alignment::MiddleCenter;
  for (GameObject* r : rows) RectTransform::Of(*r).sizeDelta.x = 100;
  layout->Apply();
  // Inner height 970, block 360: 305 above it.
  ExpectRect(RectTransform::Of(*rows[0]).ScreenRect(), {145, 565, 100, 100});
  ExpectRect(RectTransform::Of(*rows[2]).ScreenRect(), {145, 305, 100, 200});
}

TEST_F(UiTest, GridLayoutPlacesCellsRowByRow) {
  using C = GridLayoutGroup::Constraint;
  struct Case {
    const char* name;
    C constraint;
    int count, children;
    Alignment alignment;
    int columns, rows;
    // Rows fill from the top. With three columns the block is 3 * 100 + 2 * 10 = 320 wide, so
    // centring starts it at 40; the fifth child is second in the second row, at 40 + 110 = 150 and
    // 300 - 110 = 190.
    Rect first, last;  // screen rects of the first and last child
  };
  // Grid 400 x 400 at the origin, cells 100 x 100, 10 apart.
  const Case cases[] = {
      {"three columns, centred",
       C::FixedColumnCount,
       3,
       5,
       Alignment::UpperCenter,
       3,
       2,
       {40, 300, 100, 100},
       {150, 190, 100, 100}},
      {"flexible fits three",
       C::Flexible,
       0,
       7,
       Alignment::UpperLeft,
       3,
       3,
       {0, 300, 100, 100},
       {0, 80, 100, 100}},
      {"flexible with fewer children",
       C::Flexible,
       0,
       2,
       Alignment::UpperRight,
       2,
       1,
       {190, 300, 100, 100},
       {300, 300, 100, 100}},
      {"two rows",
       C::FixedRowCount,
       2,
       5,
       Alignment::LowerLeft,
       3,
       2,
       {0, 110, 100, 100},
       {110, 0, 100, 100}},
  };
  // A flexible grid takes as many columns as fit: three need 320 of the 400, four would need 430.
  // With only two children it shrinks to two columns so that right alignment works on the real
  // block. Two fixed rows for five children need 5 / 2 rounded up, three columns.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.scene.Clear();
    GameObject* grid = Box("Grid", MakeCanvas("Hud"), {0, 0, 400, 400});
    auto* layout = grid->AddComponent<GridLayoutGroup>();
    layout->cellSize = {100, 100};
    layout->spacing = {10, 10};
    layout->constraint = c.constraint;
    layout->constraintCount = c.count;
    layout->childAlignment = c.alignment;
    std::vector<GameObject*> cells;
    // The cells start out at 10 x 10, so the expected 100 x 100 also shows that the layout sets
    // their size.
    for (int i = 0; i < c.children; ++i) cells.push_back(Box("Cell", grid, {0, 0, 10, 10}));
    layout->Apply();
    EXPECT_EQ(layout->columns(), c.columns);
    EXPECT_EQ(layout->rows(), c.rows);
    ExpectRect(RectTransform::Of(*cells.front()).ScreenRect(), c.first);
    ExpectRect(RectTransform::Of(*cells.back()).ScreenRect(), c.last);
  }
}

// [SECTION] effects

TEST_F(UiTest, ParticleEffectsPlayForTheirDurationOrLoop) {
  // Three effects in one hierarchy with different ends: half a second, one second, and looping
  // without end.
  GameObject* root = engine.Build([](Scene& s) {
    GameObject* r = s.CreateObject("Burst");
    r->AddComponent<ParticleEffect>()->duration = 0.5f;
    GameObject* child = s.CreateObject("Sparks", &r->transform);
    child->AddComponent<ParticleEffect>()->duration = 1;
    GameObject* smoke = s.CreateObject("Smoke", &r->transform);
    smoke->AddComponent<ParticleEffect>()->loop = true;
    return r;
  });
  auto* burst = root->GetComponent<ParticleEffect>();
  auto* sparks = root->transform.Find("Sparks")->gameObject().GetComponent<ParticleEffect>();
  auto* smoke = root->transform.Find("Smoke")->gameObject().GetComponent<ParticleEffect>();
  EXPECT_TRUE(burst->isPlaying());  // played when it became active

  // 0.75 seconds in all, past the parent's half second but short of the child's one. Each effect
  // keeps its own time.
  for (int i = 0; i < 3; ++i) engine.Frame(0.25);
  EXPECT_FALSE(burst->isPlaying());
  EXPECT_TRUE(sparks->isPlaying());
  // Brings the total to exactly 1, as quarters add up without rounding, so reaching the duration
  // already counts as finished.
  engine.Frame(0.25);
  EXPECT_FALSE(sparks->isPlaying());
  EXPECT_TRUE(smoke->isPlaying());

  burst->Play();  // with its children, from the start
  EXPECT_TRUE(sparks->isPlaying());
  EXPECT_FLOAT_EQ(sparks->time(), 0);
  engine.time.timeScale = 0;  // paused game: effects wait
  engine.Frame(0.25);
  EXPECT_FLOAT_EQ(burst->time(), 0);
  engine.time.timeScale = 1;

  // Stopping the parent reaches its children too, including the looping one that would not end by
  // itself.
  burst->Stop();
  EXPECT_FALSE(smoke->isPlaying());
  root->SetActive(false);
  smoke->Play(false);  // inactive: does not play
  EXPECT_FALSE(smoke->isPlaying());
  root->SetActive(true);  // plays again on activation
  EXPECT_TRUE(burst->isPlaying());
  EXPECT_TRUE(smoke->isPlaying());
}

TEST_F(UiTest, TrailsKeepRecentPositionsAndClearWhenHidden) {
  GameObject* spear = engine.scene.CreateObject("Spear");
  auto* trail = spear->AddComponent<TrailEffect>();
  // A point stays while it is younger than 0.04 s. At the end of a frame the last three are 0,
  // 0.017 and 0.033 s old and the fourth is 0.05, so three remain: positions 7, 8 and 9, oldest
  // first.
  trail->time = 0.04f;  // three frames at 60 a second
  for (int i = 0; i < 10; ++i) {
    spear->transform.localPosition = {static_cast<float>(i), 0, 0};
    engine.Frame(kFrame);
  }
  ASSERT_EQ(trail->points().size(), 3u);
  EXPECT_EQ(trail->points().back().position, (Vec3{9, 0, 0}));
  EXPECT_EQ(trail->points().front().position, (Vec3{7, 0, 0}));

  // Standing still adds nothing; not emitting, the trail runs out.
  engine.Frame(kFrame);
  // The newest point is not repeated, while the oldest one ages out, which leaves two.
  EXPECT_EQ(trail->points().size(), 2u);
  trail->emitting = false;
  spear->transform.localPosition = {20, 0, 0};
  // The object has moved, but nothing is recorded while emission is off; the two remaining points
  // pass 0.04 s within these frames.
  for (int i = 0; i < 3; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(trail->points().empty());

  trail->emitting = true;
  engine.Frame(kFrame);
  EXPECT_EQ(trail->points().size(), 1u);
  spear->SetActive(false);  // a pooled projectile: no streak from its old place
  EXPECT_TRUE(trail->points().empty());
}

TEST_F(UiTest, PolyLineRefusesPointsOutsideItsCount) {
  auto* line = engine.scene.CreateObject("Link")->AddComponent<PolyLine>();
  line->SetPositionCount(3);
  line->SetPosition(1, {1, 2, 3});
  EXPECT_EQ(line->GetPosition(1), (Vec3{1, 2, 3}));
  // Points that have not been set are zero.
  EXPECT_EQ(line->GetPosition(2), (Vec3{}));
  LogCapture log;
  // The three bad calls are refused and logged, not clamped: the count stays at 3 and point 0
  // stays at zero.
  line->SetPosition(3, {9, 9, 9});
  line->SetPosition(-1, {9, 9, 9});
  line->SetPositionCount(-2);
  EXPECT_EQ(line->positionCount(), 3);
  EXPECT_EQ(line->GetPosition(0), (Vec3{}));
  EXPECT_TRUE(log.Contains("point 3 outside 0..2"));
  EXPECT_TRUE(log.Contains("negative point count"));
  line->SetPositionCount(1);
  // Shrinking the count drops the points beyond it.
  EXPECT_EQ(line->positions().size(), 1u);
}

// [SECTION] scripts and dumps

class UiScriptTest : public UiTest {
 protected:
  UiScriptTest() {
    // Resolvers are shared by all script runners, not held by the engine, so any left by an
    // earlier test are removed before registering. The destructor clears them again for the tests
    // that follow.
    ScriptRunner::ClearResolvers();
    RegisterUiScriptResolver();
  }
  ~UiScriptTest() override { ScriptRunner::ClearResolvers(); }

  // Runs the script to its end; returns the error text, empty when it ran through.
  std::string RunScript(const std::string& text) {
    ScriptError error;
    std::optional<Script> script = ParseScript(text, "test.script", error);
    // Parse errors come back the same way as errors while running, so a caller only has to compare
    // with an empty string.
    if (!script) return error.Message();
    std::ostringstream out;
    ScriptRunner runner(std::move(*script), out);
    // The script takes a step, then the engine runs a frame, so that input fed by a step takes
    // effect before the next one. The limit of 1000 frames keeps a script that does not finish
    // from hanging the test.
    for (int i = 0; i < 1000 && runner.Step(engine); ++i) engine.Frame(kFrame);
    return runner.error() ? runner.error()->reason : "";
  }
};

TEST_F(UiScriptTest, ClickPressesTheCentreOfTheWidget) {
  engine.screen = {540, 960};  // half the reference size
  GameObject* hud = MakeCanvas("Hud");
  GameObject* panel = engine.scene.CreateObject("Panel", &hud->transform);
  RectTransform::Of(*panel).Stretch(0, 0, 0, 1500);  // the top 420 units
  GameObject* buy = engine.scene.CreateObject("Buy", &panel->transform);
  RectTransform& rt = RectTransform::Of(*buy);
  // On the panel, whose bottom is at 1500 units, the button spans 940 to 1060 across and 1540 to
  // 1620 up. Its centre (1000, 1580) is pixel (500, 790) at half scale, so a click that ignored
  // either the nesting or the scale would miss.
  rt.Place({1, 0}, {120, 80}, {-20, 40});
  Clicks buyClicks, otherClicks;
  buyClicks.Watch(*buy->AddComponent<Button>());
  ButtonAt("Other", hud, {0, 0, 100, 100}, otherClicks);

  // A widget can be named by its full path or by its name alone; each line clicks once.
  EXPECT_EQ(RunScript("click Hud/Panel/Buy\nclick Buy\n"), "");
  EXPECT_EQ(buyClicks.click, 2);
  EXPECT_EQ(otherClicks.click, 0);

  // A cover over it takes the scripted press as it would a finger.
  Box("Cover", hud, {0, 0, 1080, 1920})->AddComponent<Image>();
  // The script reports no error: the press was made, it just landed on the cover. Only the
  // unchanged click count shows that.
  EXPECT_EQ(RunScript("click Buy\n"), "");
  EXPECT_EQ(buyClicks.click, 2);

  engine.scene.CreateObject("Plain");
  EXPECT_NE(RunScript("click Plain\n").find("is not a widget"), std::string::npos);
}

TEST_F(UiTest, DumpsShowWhatScriptsCheck) {
  GameObject* hud = MakeCanvas("Hud");
  // Box gives the object its RectTransform first, and the dump lists components in the order they
  // were added. The indices used below depend on that order.
  GameObject* g = Box("W", hud, {0, 0, 100, 100});
  g->AddComponent<Text>()->text = "WAVE 3";
  g->AddComponent<Button>()->interactable = false;
  g->AddComponent<Toggle>()->SetIsOnWithoutNotify(true);
  g->AddComponent<Slider>()->SetValue(0.5f);
  Image* img = g->AddComponent<Image>();
  img->sprite = "coin";
  img->fillMethod = FillMethod::Radial360;
  img->SetFillAmount(0.25f);
  const nlohmann::ordered_json dump = DumpObject(*g, false);
  const auto& c = dump["components"];
  ASSERT_EQ(c.size(), 6u);
  EXPECT_EQ(c[0]["type"], "RectTransform");
  EXPECT_EQ(c[0]["screenRect"], nlohmann::ordered_json::parse("[0, 0, 100, 100]"));
  EXPECT_EQ(c[1]["text"], "WAVE 3");
  EXPECT_EQ(c[2]["interactable"], false);
  EXPECT_EQ(c[3]["isOn"], true);
  // 0.5 here and 0.25 below are exact in binary, so the dumped floats can be compared for
  // equality.
  EXPECT_EQ(c[4]["value"], 0.5);
  EXPECT_EQ(c[5]["sprite"], "coin");
  EXPECT_EQ(c[5]["fillAmount"], 0.25);
}

}  // namespace
}  // namespace zd
