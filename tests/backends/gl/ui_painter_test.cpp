// Widgets into UI quads: where they land on the screen, the looks of buttons (lip, pressed,
// disabled), fills, icons, labels, world canvases and what is left out.
#include "backends/gl/ui_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "backends/gl/embedded_fonts.h"
#include "backends/gl/icon_painter.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace zd {
namespace {

// The first shape value packs two numbers as kind + 16 * mask, so 35 reads as kind 3 under mask 2.
// Adding 0.5 before the cast rounds to the nearest whole number, so a float held as 34.9999 is not
// cut to 34.
int Kind(const UiVertex& v) { return static_cast<int>(v.shape[0] + 0.5f) % 16; }
int Mask(const UiVertex& v) { return static_cast<int>(v.shape[0] + 0.5f) / 16; }

// The screen rectangle a quad covers (its four vertices).
Rect QuadRect(const UiBatch& b, size_t quad) {
  // Quads are stored as runs of four vertices, so quad 1 begins at vertex 4, an index the button
  // test also uses directly. There is no range check: quad must be below quadCount().
  const UiVertex* v = &b.vertices()[quad * 4];
  Vec2 lo{v[0].position[0], v[0].position[1]}, hi = lo;
  for (int i = 1; i < 4; ++i) {
    lo = {std::min(lo.x, v[i].position[0]), std::min(lo.y, v[i].position[1])};
    hi = {std::max(hi.x, v[i].position[0]), std::max(hi.y, v[i].position[1])};
  }
  return Rect::MinMax(lo, hi);
}

class PainterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    atlas.Load(0, kFontDejaVuSans, kFontDejaVuSansSize);
    atlas.Load(1, kFontDejaVuSansBold, kFontDejaVuSansBoldSize);
    // Half the reference size: one canvas unit is half a pixel.
    engine.screen.width = 540;
    engine.screen.height = 960;
    canvas = engine.scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // Size and position are in canvas units, with the position measured from the middle of the
  // parent, or of the shared canvas when no parent is given.
  GameObject* Widget(const char* name, Vec2 size, Vec2 position, GameObject* parent = nullptr) {
    GameObject* g = engine.scene.CreateObject(name, &(parent ? parent : canvas)->transform);
    RectTransform::Of(*g).Place({0.5f, 0.5f}, size, position);
    return g;
  }
  // Both batches are emptied first, so quad counts and indices describe the latest paint alone.
  // The painter itself is kept, and with it whatever it remembers between paints.
  void Paint() {
    world.Clear();
    screen.Clear();
    painter.Paint(engine.scene, world, screen);
  }

  Engine engine;
  // Must stay above painter: members are constructed in declaration order, and painter is built
  // from this atlas.
  FontAtlas atlas;
  UiPainter painter{atlas};
  UiBatch world, screen;
  GameObject* canvas = nullptr;
};

TEST_F(PainterTest, AnImageCoversItsRectOnTheScreen) {
  GameObject* panel = Widget("panel", {400, 200}, {100, -300});
  auto* image = panel->AddComponent<Image>();
  image->color = {0.2f, 0.4f, 0.6f, 1};
  image->shape = ImageShape::Rounded;
  image->cornerRadius = 30;
  Paint();
  ASSERT_EQ(screen.quadCount(), 1u);
  EXPECT_TRUE(world.empty());
  const Rect r = QuadRect(screen, 0);
  // Centre (270 + 50, 480 - 150) pixels, 200 x 100.
  EXPECT_NEAR(r.x, 220, 0.01f);
  EXPECT_NEAR(r.y, 280, 0.01f);
  EXPECT_NEAR(r.width, 200, 0.01f);
  EXPECT_NEAR(r.height, 100, 0.01f);
  const UiVertex& v = screen.vertices()[0];
  EXPECT_EQ(Kind(v), static_cast<int>(UiShapeKind::RoundRect));
  EXPECT_FLOAT_EQ(v.shape[1], 30);  // corner radius, canvas units
  EXPECT_EQ(v.color[0], 51);
  EXPECT_EQ(v.color[2], 153);
}

TEST_F(PainterTest, ButtonsStandOnALipSinkWhenPressedAndGreyWhenDisabled) {
  GameObject* g = Widget("button", {300, 120}, {0, 0});
  auto* image = g->AddComponent<Image>();
  // The channels lie far apart, about 127 byte steps between 0.3 and 0.8, so the spread of under
  // 40 asked for below cannot come from this colour unchanged.
  image->color = {0.3f, 0.8f, 0.36f};
  auto* button = g->AddComponent<Button>();
  GameObject* label = Widget("label", {300, 120}, {0, 0}, g);
  label->AddComponent<Text>()->text = "Go";
  Paint();
  ASSERT_GE(screen.quadCount(), 4u);  // lip, face, two glyphs (and their shadow)
  const Rect lip = QuadRect(screen, 0), face = QuadRect(screen, 1);
  EXPECT_LT(lip.y, face.y);  // the lip shows below the face
  EXPECT_LT(screen.vertices()[0].color[1], screen.vertices()[4].color[1]);  // and is darker
  const float restY = face.y;
  // Label glyphs are painted after the button's own quads, so the last quad is one of them and
  // shows whether the label moves with the face.
  const float labelY = QuadRect(screen, screen.quadCount() - 1).y;

  // Pressed: the face (and what is on it) sinks towards the lip.
  engine.input.FeedTouchDown(0, {270, 480});
  // The touch is at the middle of the screen, where the button's centre lies. A frame has to run
  // before the fed touch becomes a pressed state.
  engine.Frame(1.0 / 60);
  ASSERT_TRUE(button->pressed());
  Paint();
  EXPECT_LT(QuadRect(screen, 1).y, restY);
  EXPECT_LT(QuadRect(screen, screen.quadCount() - 1).y, labelY);
  engine.input.FeedTouchUp(0, {270, 480});
  engine.Frame(1.0 / 60);

  // Disabled: grey, and not sunk even when pressed.
  button->interactable = false;
  Paint();
  const UiVertex& grey = screen.vertices()[4];
  EXPECT_LT(std::max({grey.color[0], grey.color[1], grey.color[2]}) -
                std::min({grey.color[0], grey.color[1], grey.color[2]}),
            40);
  EXPECT_FLOAT_EQ(QuadRect(screen, 1).y, restY);
}

TEST_F(PainterTest, PartialFillsAreMasked) {
  struct Case {
    FillMethod method;
    UiMask mask;
  };
  const Case cases[] = {{FillMethod::Horizontal, UiMask::Clip},
                        {FillMethod::Vertical, UiMask::Clip},
                        {FillMethod::Radial360, UiMask::RadialClockwise}};
  GameObject* g = Widget("bar", {200, 40}, {0, 0});
  auto* image = g->AddComponent<Image>();
  for (const Case& c : cases) {
    image->fillMethod = c.method;
    image->SetFillAmount(0.25f);
    Paint();
    ASSERT_EQ(screen.quadCount(), 1u);
    const UiVertex& v = screen.vertices()[0];
    EXPECT_EQ(Mask(v), static_cast<int>(c.mask));
    if (c.method == FillMethod::Horizontal) {
      // The two values are the left and right limits of the shown part in canvas units: 200 * 0.25
      // = 50, although that is 25 pixels on this screen.
      EXPECT_FLOAT_EQ(v.extra[2] - v.extra[0], 50);  // a quarter of 200 shown
    } else if (c.method == FillMethod::Radial360) {
      EXPECT_FLOAT_EQ(v.extra[0], 0.25f);
    }
  }
  // The image still has Radial360 from the last case. A fill of zero leaves the quad out
  // altogether instead of emitting one with an empty mask.
  image->SetFillAmount(0);
  Paint();
  EXPECT_TRUE(screen.empty());
}

// Five widgets, each hidden for a different reason, share one paint, so a single stray quad fails
// the test: an inactive object, a disabled component, a clear colour, a fully faded group and a
// text with nothing set.
TEST_F(PainterTest, HiddenWidgetsAndClearColoursDrawNothing) {
  GameObject* off = Widget("off", {100, 100}, {0, 0});
  off->AddComponent<Image>();
  off->SetActive(false);
  GameObject* disabled = Widget("disabled", {100, 100}, {0, 0});
  disabled->AddComponent<Image>()->SetEnabled(false);
  GameObject* clear = Widget("clear", {100, 100}, {0, 0});
  clear->AddComponent<Image>()->color = Color::Clear();
  GameObject* faded = Widget("faded", {100, 100}, {0, 0});
  faded->AddComponent<CanvasGroup>()->alpha = 0;
  faded->AddComponent<Image>();
  GameObject* empty = Widget("empty", {100, 100}, {0, 0});
  empty->AddComponent<Text>();
  Paint();
  EXPECT_TRUE(screen.empty());
}

TEST_F(PainterTest, EveryIconDrawsInsideItsSquareAndUnknownOnesAreLoggedOnce) {
  // The square's side is the box's shorter side, 100, and the spare width is split evenly: x runs
  // from 60 to 160 and y from 20 to 120. The limits below are these edges widened by 15.
  const Rect box{10, 20, 200, 100};  // the icon fits the 100 x 100 square in the middle
  for (std::string_view name : IconPainter::Names()) {
    SCOPED_TRACE(std::string(name));
    UiBatch b;
    ASSERT_TRUE(IconPainter::Draw(b, UiFrame{}, box, name, Color::White()));
    ASSERT_FALSE(b.empty());
    for (size_t q = 0; q < b.quadCount(); ++q) {
      const Rect r = QuadRect(b, q);
      // Shapes may reach a little past the square (a turned bar's corners), never far.
      EXPECT_GE(r.xMin(), 60 - 15);
      EXPECT_LE(r.xMax(), 160 + 15);
      EXPECT_GE(r.yMin(), 20 - 15);
      EXPECT_LE(r.yMax(), 120 + 15);
    }
  }
  GameObject* g = Widget("mystery", {100, 100}, {0, 0});
  auto* image = g->AddComponent<Image>();
  image->shape = ImageShape::Icon;
  image->icon = "no-such-icon";
  LogCapture log;
  Paint();
  Paint();
  EXPECT_TRUE(screen.empty());
  // Counting newlines counts messages: the icon is looked up in two paints but reported in one.
  EXPECT_EQ(std::count(log.errors.begin(), log.errors.end(), '\n'), 1);
  EXPECT_TRUE(log.Contains("no-such-icon"));
  // A sprite name that is an icon draws the icon; another falls back to a flat shape.
  image->shape = ImageShape::Rect;
  // With the icon name cleared and a plain shape set, the sprite name alone decides what is drawn:
  // several quads for the coin, exactly one for the flat fallback.
  image->icon.clear();
  image->sprite = "coin";
  Paint();
  EXPECT_GT(screen.quadCount(), 1u);
  image->sprite = "button_green_9slice";
  Paint();
  EXPECT_EQ(screen.quadCount(), 1u);
}

TEST_F(PainterTest, WorldCanvasesGoToTheWorldBatchInTheirObjectsPlace) {
  GameObject* bar = engine.scene.CreateObject("bar");
  bar->transform.localPosition = {1, 2, 3};
  bar->transform.localScale = Vec3::One() * 0.01f;
  auto* c = bar->AddComponent<Canvas>();
  c->worldSpace = true;
  c->worldSize = {200, 20};
  GameObject* fill = engine.scene.CreateObject("fill", &bar->transform);
  // The fill takes the canvas's whole 200 x 20 units, so the edges of its quad are those of the
  // canvas.
  RectTransform::Of(*fill).Stretch();
  fill->AddComponent<Image>();
  Paint();
  ASSERT_EQ(world.quadCount(), 1u);
  const UiVertex* v = &world.vertices()[0];
  float minX = 1e9f, maxX = -1e9f;
  for (int i = 0; i < 4; ++i) {
    minX = std::min(minX, v[i].position[0]);
    maxX = std::max(maxX, v[i].position[0]);
    EXPECT_NEAR(v[i].position[2], 3, 1e-5f);
  }
  EXPECT_NEAR(minX, 0, 1e-4f);  // 200 canvas units at 0.01: two world units about x = 1
  EXPECT_NEAR(maxX, 2, 1e-4f);
}

}  // namespace
}  // namespace zd
