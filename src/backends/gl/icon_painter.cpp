/*
 * Draws named icons out of simple shapes appended to a UiBatch, with no image files involved.
 * IconPainter::Draw looks the name up in the kIcons table, sets up a Pen that maps icon units onto
 * the target rectangle, and hands it to the icon's function. Later shapes cover earlier ones, so
 * the order of calls within an icon is its layering. A new icon needs a function and a table row.
 */
#include "backends/gl/icon_painter.h"

#include <algorithm>
#include <cmath>

namespace zd {

namespace {

// Draws in icon units: the square's centre is (0, 0), its edges at -1 and 1.
class Pen {
 public:
  // Fits the icon into the largest centred square: a rectangle of 100 x 60 gives side 60 and unit_
  // 30, so icon point (1, 0) lies 30 to the right of the centre. The caller's frame is applied
  // after this scaling, so its own rotation and scale still hold.
  Pen(UiBatch& b, const UiFrame& f, Rect rect, Color tint) : b_(b), tint_(tint) {
    const float side = std::min(rect.width, rect.height);
    unit_ = side * 0.5f;
    const Vec2 c = rect.center();
    f_ = f * Affine2{{unit_, 0}, {0, unit_}, c};
  }

  // Multiplies channel by channel: white parts take on the tint, coloured parts are filtered by
  // it, and black stays black. The tint's alpha fades the whole icon.
  Color Tinted(Color c) const {
    return {c.r * tint_.r, c.g * tint_.g, c.b * tint_.b, c.a * tint_.a};
  }
  // From centre and size to a corner and size: centre (0, 0.42) with 1.7 x 0.5 starts at (-0.85,
  // 0.17).
  Rect Box(float cx, float cy, float w, float h) const {
    return {cx - w * 0.5f, cy - h * 0.5f, w, h};
  }
  void Circle(float cx, float cy, float r, Color c) {
    b_.Shape(f_, Box(cx, cy, 2 * r, 2 * r), Tinted(c), UiShapeKind::Ellipse);
  }
  void Ring(float cx, float cy, float r, float thickness, Color c) {
    b_.Shape(f_, Box(cx, cy, 2 * r, 2 * r), Tinted(c), UiShapeKind::Ring, thickness);
  }
  // A ring shown for `share` of a turn, clockwise from the top.
  void Arc(float cx, float cy, float r, float thickness, float share, Color c) {
    // The share of the turn travels in the first field of the mask's Rect; the other three are
    // left at zero.
    b_.Shape(f_, Box(cx, cy, 2 * r, 2 * r), Tinted(c), UiShapeKind::Ring, thickness,
             UiMask::RadialClockwise, Rect{share, 0, 0, 0});
  }
  void RoundRect(float cx, float cy, float w, float h, float radius, Color c, float turn = 0) {
    // Turns about the shape's own centre, not the icon's, so cx and cy mean the same with or
    // without a turn.
    const UiFrame f = turn != 0 ? f_.Rotated({cx, cy}, turn) : f_;
    b_.Shape(f, Box(cx, cy, w, h), Tinted(c), UiShapeKind::RoundRect, radius);
  }
  // Apex towards +y before turning (degrees, counter-clockwise).
  void Triangle(float cx, float cy, float w, float h, Color c, float turn = 0) {
    const UiFrame f = turn != 0 ? f_.Rotated({cx, cy}, turn) : f_;
    b_.Shape(f, Box(cx, cy, w, h), Tinted(c), UiShapeKind::Triangle);
  }
  void Star(float cx, float cy, float r, float inner, Color c) {
    b_.Shape(f_, Box(cx, cy, 2 * r, 2 * r), Tinted(c), UiShapeKind::Star, inner);
  }
  void Line(float ax, float ay, float bx, float by, float thickness, Color c) {
    b_.Segment(f_, {ax, ay}, {bx, by}, thickness, Tinted(c));
  }

 private:
  UiBatch& b_;
  UiFrame f_;
  Color tint_;
  float unit_ = 1;
};

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGold{1.0f, 0.80f, 0.22f};
constexpr Color kGoldDark{0.88f, 0.56f, 0.10f};
constexpr Color kGoldLight{1.0f, 0.93f, 0.55f};
constexpr Color kRed{0.93f, 0.26f, 0.30f};
constexpr Color kRedDark{0.70f, 0.14f, 0.20f};
constexpr Color kBlue{0.30f, 0.75f, 0.98f};
constexpr Color kBlueDark{0.16f, 0.48f, 0.85f};
constexpr Color kGrey{0.62f, 0.66f, 0.72f};
constexpr Color kGreyDark{0.36f, 0.40f, 0.47f};
constexpr Color kBrown{0.66f, 0.42f, 0.22f};
constexpr Color kBrownDark{0.45f, 0.27f, 0.14f};
constexpr Color kGreen{0.38f, 0.82f, 0.36f};
// A half-transparent white for highlights, so the colour below still shows through.
constexpr Color kShine{1, 1, 1, 0.55f};

void Coin(Pen& p) {
  // The dark disc sits 0.1 lower than the bright one of equal size, which leaves a crescent at the
  // bottom that reads as the coin's edge.
  p.Circle(0, -0.06f, 0.9f, kGoldDark);
  p.Circle(0, 0.04f, 0.9f, kGold);
  p.Ring(0, 0.04f, 0.68f, 0.12f, kGoldDark);
  p.Star(0, 0.04f, 0.42f, 0.45f, kGoldLight);
}

void Gem(Pen& p) {
  // Turned by 180 degrees the apex points down, and the triangle covers y from -0.83 to 0.27. The
  // bar above starts at 0.17, so the two overlap and leave no gap.
  p.Triangle(0, -0.28f, 1.7f, 1.1f, kBlueDark, 180);
  p.RoundRect(0, 0.42f, 1.7f, 0.5f, 0.08f, kBlue);
  p.Triangle(0, -0.2f, 0.7f, 0.8f, kBlue, 180);
  p.Line(-0.5f, 0.5f, -0.2f, 0.5f, 0.1f, kShine);
}

void StarIcon(Pen& p) {
  p.Star(0, -0.06f, 1.0f, 0.48f, kGoldDark);
  p.Star(0, 0.0f, 0.92f, 0.48f, kGold);
  p.Star(0, 0.02f, 0.5f, 0.48f, kGoldLight);
}

void Heart(Pen& p) {
  p.Circle(-0.42f, 0.25f, 0.5f, kRed);
  p.Circle(0.42f, 0.25f, 0.5f, kRed);
  // A square standing on its corner forms the lower point: half its diagonal is about 0.69, so
  // from -0.2 it reaches down to about -0.89 before rounding. The two circles cover its upper
  // sides.
  p.RoundRect(0, -0.2f, 0.98f, 0.98f, 0.12f, kRed, 45);
  p.Circle(-0.48f, 0.38f, 0.16f, kShine);
}

void Lock(Pen& p) {
  p.Ring(0, 0.3f, 0.5f, 0.2f, kGreyDark);
  // Drawn after the ring and reaching up to y = 0.2, so it hides the ring's lower part and leaves
  // a shackle.
  p.RoundRect(0, -0.35f, 1.4f, 1.1f, 0.2f, kGold);
  p.Circle(0, -0.25f, 0.16f, kBrownDark);
  p.Line(0, -0.3f, 0, -0.6f, 0.16f, kBrownDark);
}

void Gift(Pen& p) {
  p.RoundRect(0, -0.35f, 1.5f, 1.1f, 0.1f, kRed);
  p.RoundRect(0, 0.3f, 1.75f, 0.42f, 0.1f, kRedDark);
  // The ribbon runs over both the box and the lid, from -0.95 to 0.65, so it has to follow them.
  p.RoundRect(0, -0.15f, 0.3f, 1.6f, 0.02f, kGold);
  p.Ring(-0.3f, 0.7f, 0.28f, 0.14f, kGold);
  p.Ring(0.3f, 0.7f, 0.28f, 0.14f, kGold);
}

void Crown(Pen& p) {
  p.Triangle(-0.6f, 0.15f, 0.7f, 1.1f, kGold);
  p.Triangle(0.6f, 0.15f, 0.7f, 1.1f, kGold);
  p.Triangle(0, 0.25f, 0.8f, 1.3f, kGold);
  // The three points all have their base at y = -0.4. This band covers -0.75 to -0.15 and hides
  // where they meet.
  p.RoundRect(0, -0.45f, 1.7f, 0.6f, 0.1f, kGoldDark);
  p.Circle(0, -0.45f, 0.15f, kRed);
  p.Circle(-0.55f, -0.45f, 0.1f, kBlue);
  p.Circle(0.55f, -0.45f, 0.1f, kBlue);
}

void Chest(Pen& p) {
  p.RoundRect(0, -0.3f, 1.8f, 1.0f, 0.12f, kBrown);
  p.RoundRect(0, 0.35f, 1.8f, 0.55f, 0.2f, kBrownDark);
  p.RoundRect(0, 0.0f, 1.8f, 0.14f, 0.0f, kGold);
  p.RoundRect(0, -0.05f, 0.34f, 0.4f, 0.06f, kGold);
}

void Trophy(Pen& p) {
  p.Ring(-0.55f, 0.35f, 0.32f, 0.13f, kGoldDark);
  p.Ring(0.55f, 0.35f, 0.32f, 0.13f, kGoldDark);
  // The handles are centred on this cup's left and right edges at -0.55 and 0.55, so drawing it
  // later hides their inner halves.
  p.RoundRect(0, 0.35f, 1.1f, 1.0f, 0.4f, kGold);
  p.RoundRect(0, -0.35f, 0.25f, 0.6f, 0.05f, kGoldDark);
  p.RoundRect(0, -0.75f, 0.9f, 0.3f, 0.08f, kGold);
}

void Bomb(Pen& p) {
  p.Circle(-0.1f, -0.15f, 0.78f, kGreyDark);
  p.Line(0.35f, 0.5f, 0.6f, 0.75f, 0.16f, kBrown);
  p.Star(0.68f, 0.82f, 0.3f, 0.45f, kGold);
  p.Circle(-0.35f, 0.1f, 0.16f, kShine);
}

void Fire(Pen& p) {
  p.Circle(0, -0.3f, 0.65f, kRed);
  p.Triangle(0, 0.35f, 1.0f, 1.2f, kRed);
  p.Circle(0, -0.38f, 0.38f, kGold);
  p.Triangle(0, 0.0f, 0.55f, 0.8f, kGold);
}

void Robot(Pen& p) {
  p.Line(0, 0.6f, 0, 0.9f, 0.1f, kGreyDark);
  p.Circle(0, 0.92f, 0.1f, kRed);
  p.RoundRect(0, 0.1f, 1.5f, 1.1f, 0.3f, kGrey);
  p.Circle(-0.35f, 0.15f, 0.2f, kBlue);
  p.Circle(0.35f, 0.15f, 0.2f, kBlue);
  p.RoundRect(0, -0.25f, 0.6f, 0.12f, 0.06f, kGreyDark);
  p.RoundRect(0, -0.75f, 1.0f, 0.35f, 0.1f, kGreyDark);
}

void Plane(Pen& p) {
  p.Line(-0.85f, 0, 0.8f, 0, 0.36f, kGrey);
  p.Line(0.1f, 0, -0.2f, 0.75f, 0.26f, kGreyDark);
  p.Line(0.1f, 0, -0.2f, -0.75f, 0.26f, kGreyDark);
  p.Line(-0.75f, 0, -0.9f, 0.35f, 0.18f, kGreyDark);
  p.Circle(0.55f, 0.03f, 0.09f, kBlue);
}

void Snowflake(Pen& p) {
  for (int i = 0; i < 3; ++i) {
    // Three lines through the centre at 90, 150 and 210 degrees give six arms, each line serving
    // two opposite ones.
    const float a = static_cast<float>(i) * kPi / 3 + kPi / 2;
    const float x = std::cos(a) * 0.9f, y = std::sin(a) * 0.9f;
    p.Line(-x, -y, x, y, 0.16f, kBlue);
    for (float s : {-1.0f, 1.0f}) {
      const float tx = s * x * 0.6f, ty = s * y * 0.6f;
      // A sideways step at right angles to the arm. For the upright arm, which ends at (0, 0.9),
      // the twigs leave at (0, 0.54) and end at (-0.22, 0.765) and (0.22, 0.765).
      const float ox = -std::sin(a) * 0.22f, oy = std::cos(a) * 0.22f;
      p.Line(tx, ty, s * x * 0.85f + ox, s * y * 0.85f + oy, 0.1f, kBlue);
      p.Line(tx, ty, s * x * 0.85f - ox, s * y * 0.85f - oy, 0.1f, kBlue);
    }
  }
}

void Video(Pen& p) {
  p.RoundRect(-0.15f, 0, 1.3f, 1.1f, 0.2f, kGreen);
  // Turned by -90 degrees the apex points right, and width and height change places: the shape
  // covers x from 0.5 to 1.0, starting exactly where the body ends.
  p.Triangle(0.75f, 0, 0.8f, 0.5f, kGreen, -90);
  p.Triangle(-0.12f, 0, 0.5f, 0.5f, kWhite, -90);
}

void Card(Pen& p) {
  p.RoundRect(0.15f, -0.05f, 1.1f, 1.6f, 0.15f, kBlueDark, -12);
  p.RoundRect(-0.1f, 0.0f, 1.1f, 1.6f, 0.15f, kWhite, 8);
  p.Star(-0.1f, 0.05f, 0.35f, 0.48f, kGold);
}

// The turned triangle spans x from -0.57 to 0.73. The shift to the right offsets its weight, which
// lies towards the base on the left.
void Play(Pen& p) { p.Triangle(0.08f, 0, 1.5f, 1.3f, kWhite, -90); }

void Pause(Pen& p) {
  p.RoundRect(-0.38f, 0, 0.42f, 1.5f, 0.1f, kWhite);
  p.RoundRect(0.38f, 0, 0.42f, 1.5f, 0.1f, kWhite);
}

void Close(Pen& p) {
  p.Line(-0.6f, -0.6f, 0.6f, 0.6f, 0.34f, kWhite);
  p.Line(-0.6f, 0.6f, 0.6f, -0.6f, 0.34f, kWhite);
}

void Check(Pen& p) {
  p.Line(-0.7f, 0.0f, -0.2f, -0.5f, 0.34f, kWhite);
  p.Line(-0.2f, -0.5f, 0.75f, 0.55f, 0.34f, kWhite);
}

void Plus(Pen& p) {
  p.Line(-0.7f, 0, 0.7f, 0, 0.34f, kWhite);
  p.Line(0, -0.7f, 0, 0.7f, 0.34f, kWhite);
}

void Minus(Pen& p) { p.Line(-0.7f, 0, 0.7f, 0, 0.34f, kWhite); }

// The turn is in degrees, counter-clockwise from up. Lines take end points rather than an angle,
// so the shaft is rotated here by hand, while the head turns about its own centre, which must be
// rotated to match. For 90 degrees the head's centre (0, 0.35) moves to (-0.35, 0), an arrow to
// the left.
void Arrow(Pen& p, float turn) {
  const float r = turn * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  auto at = [&](float x, float y) { return Vec2{x * c - y * s, x * s + y * c}; };
  const Vec2 a = at(0, -0.75f), b = at(0, 0.1f);
  p.Line(a.x, a.y, b.x, b.y, 0.4f, kWhite);
  // The head's base lies at 0.35 - 0.45 = -0.1 before turning and the shaft runs up to 0.1, so
  // they overlap and join without a gap.
  const Vec2 h = at(0, 0.35f);
  p.Triangle(h.x, h.y, 1.3f, 0.9f, kWhite, turn);
}

void Back(Pen& p) {
  p.Line(-0.55f, 0, 0.7f, 0, 0.34f, kWhite);
  p.Line(-0.6f, 0, -0.1f, 0.5f, 0.34f, kWhite);
  p.Line(-0.6f, 0, -0.1f, -0.5f, 0.34f, kWhite);
}

void Home(Pen& p) {
  p.Triangle(0, 0.4f, 1.9f, 0.9f, kWhite);
  p.RoundRect(0, -0.35f, 1.3f, 0.9f, 0.08f, kWhite);
  // Black at partial alpha darkens the wall below it, and because black is unaffected by the
  // tint's colour the door stays visible in any tint. The hub in Settings works the same way.
  p.RoundRect(0, -0.5f, 0.36f, 0.6f, 0.06f, Color{0, 0, 0, 0.35f});
}

void Settings(Pen& p) {
  // A bar crosses the whole wheel and makes two teeth, so 8 bars at steps of 22.5 degrees fill the
  // half turn and give 16 teeth. They reach 0.95 from the centre, and the disc of radius 0.72
  // leaves the outer 0.23 showing.
  for (int i = 0; i < 8; ++i)
    p.RoundRect(0, 0, 0.34f, 1.9f, 0.08f, kWhite, static_cast<float>(i) * 22.5f);
  p.Circle(0, 0, 0.72f, kWhite);
  p.Circle(0, 0, 0.3f, Color{0, 0, 0, 0.45f});
}

void Speaker(Pen& p) {
  p.RoundRect(-0.55f, 0, 0.45f, 0.6f, 0.06f, kWhite);
  // The apex points left and is buried in the box, so just the widening part shows as the cone. It
  // ends at x = 0.1, which leaves the right side free for the waves or the cross.
  p.Triangle(-0.3f, 0, 1.3f, 0.8f, kWhite, 90);
}

void SoundOn(Pen& p) {
  Speaker(p);
  p.Line(0.35f, 0.3f, 0.35f, -0.3f, 0.14f, kWhite);
  p.Line(0.65f, 0.55f, 0.65f, -0.55f, 0.14f, kWhite);
}

void SoundOff(Pen& p) {
  Speaker(p);
  p.Line(0.3f, 0.35f, 0.85f, -0.35f, 0.16f, kWhite);
  p.Line(0.3f, -0.35f, 0.85f, 0.35f, 0.16f, kWhite);
}

void Music(Pen& p) {
  p.Circle(-0.45f, -0.55f, 0.3f, kWhite);
  p.Circle(0.5f, -0.35f, 0.3f, kWhite);
  p.Line(-0.2f, -0.5f, -0.2f, 0.75f, 0.14f, kWhite);
  p.Line(0.75f, -0.3f, 0.75f, 0.95f, 0.14f, kWhite);
  p.Line(-0.2f, 0.75f, 0.75f, 0.95f, 0.26f, kWhite);
}

void Info(Pen& p) {
  p.Circle(0, 0.62f, 0.2f, kWhite);
  p.RoundRect(0, -0.25f, 0.36f, 1.1f, 0.12f, kWhite);
}

void Refresh(Pen& p) {
  // A share of 0.8 covers 288 degrees clockwise from the top and leaves the gap at the upper left.
  p.Arc(0, 0, 0.8f, 0.26f, 0.8f, kWhite);
  // Sits at the arc's starting end and points left into the gap. Its height of 0.67 is the radius
  // less half the thickness, 0.8 - 0.13.
  p.Triangle(-0.05f, 0.67f, 0.55f, 0.5f, kWhite, 90);
}

void Hand(Pen& p) {
  p.RoundRect(-0.1f, 0.35f, 0.34f, 1.0f, 0.17f, kWhite);
  p.RoundRect(0.15f, -0.35f, 1.1f, 0.9f, 0.3f, kWhite);
  p.RoundRect(0.55f, -0.1f, 0.3f, 0.6f, 0.15f, kWhite);
}

void Sword(Pen& p) {
  p.Line(-0.55f, -0.55f, 0.75f, 0.75f, 0.26f, kWhite);
  p.Line(-0.75f, -0.2f, -0.2f, -0.75f, 0.2f, kWhite);
  p.Line(-0.6f, -0.6f, -0.85f, -0.85f, 0.22f, kWhite);
}

void Bolt(Pen& p) {
  // Three strokes that share their end points at (-0.3, 0) and (0.3, 0), which makes the zigzag
  // continuous.
  p.Line(0.35f, 0.9f, -0.3f, 0.0f, 0.3f, kWhite);
  p.Line(-0.3f, 0.0f, 0.3f, 0.0f, 0.3f, kWhite);
  p.Line(0.3f, 0.0f, -0.35f, -0.9f, 0.3f, kWhite);
}

// The guns of the shop, side on with the muzzle to the right.
constexpr Color kGunMetal{0.72f, 0.76f, 0.84f};
constexpr Color kGunDark{0.5f, 0.54f, 0.62f};
constexpr Color kGunSteel{0.9f, 0.93f, 0.97f};
constexpr Color kGunWood{0.82f, 0.52f, 0.28f};
constexpr Color kGunGlow{0.36f, 0.86f, 1.0f};

void Pistol(Pen& p) {
  p.RoundRect(0.05f, 0.25f, 1.3f, 0.36f, 0.06f, kGunMetal);
  p.RoundRect(0.62f, 0.3f, 0.3f, 0.18f, 0.04f, kGunDark);
  p.RoundRect(-0.35f, -0.3f, 0.38f, 0.85f, 0.1f, kGunWood, 15);
  p.Ring(0.05f, -0.08f, 0.2f, 0.07f, kGunDark);
  p.Line(-0.5f, 0.35f, 0.6f, 0.35f, 0.05f, kShine);
}

void Revolver(Pen& p) {
  p.RoundRect(0.45f, 0.32f, 1.0f, 0.2f, 0.05f, kGunSteel);
  p.Circle(-0.1f, 0.22f, 0.3f, kGunSteel);
  p.Circle(-0.1f, 0.22f, 0.12f, kGunMetal);
  p.RoundRect(-0.42f, 0.3f, 0.36f, 0.3f, 0.06f, kGunSteel);
  p.RoundRect(-0.58f, -0.3f, 0.34f, 0.8f, 0.14f, kGunWood, 22);
  p.Ring(-0.2f, -0.18f, 0.16f, 0.06f, kGunDark);
}

void Shotgun(Pen& p) {
  p.RoundRect(0.35f, 0.32f, 1.3f, 0.16f, 0.06f, kGunMetal);
  // The two barrels cover y from 0.24 to 0.40 and from 0.07 to 0.23, so a thin gap of 0.01
  // separates them besides the change of colour.
  p.RoundRect(0.35f, 0.15f, 1.3f, 0.16f, 0.06f, kGunDark);
  p.RoundRect(0.25f, 0.0f, 0.5f, 0.16f, 0.05f, kGunWood);
  p.RoundRect(-0.45f, 0.18f, 0.4f, 0.34f, 0.06f, kGunMetal);
  p.RoundRect(-0.82f, 0.0f, 0.5f, 0.3f, 0.08f, kGunWood, 18);
}

void Rifle(Pen& p) {
  p.RoundRect(0.5f, 0.12f, 1.0f, 0.13f, 0.05f, kGunMetal);
  p.RoundRect(-0.05f, 0.08f, 0.7f, 0.2f, 0.06f, kGunWood);
  p.RoundRect(-0.72f, 0.0f, 0.55f, 0.3f, 0.08f, kGunWood, 12);
  p.RoundRect(-0.05f, 0.36f, 0.62f, 0.16f, 0.08f, kGunDark);
  p.Circle(0.28f, 0.36f, 0.1f, kGunSteel);
  p.RoundRect(-0.1f, -0.16f, 0.12f, 0.24f, 0.04f, kGunMetal);
}

void Carbine(Pen& p) {
  p.RoundRect(0.55f, 0.2f, 0.8f, 0.12f, 0.04f, kGunDark);
  p.RoundRect(-0.05f, 0.16f, 0.7f, 0.32f, 0.06f, kGunMetal);
  p.RoundRect(0.05f, -0.32f, 0.22f, 0.6f, 0.06f, kGunDark, -12);
  p.RoundRect(-0.32f, -0.22f, 0.2f, 0.42f, 0.06f, kGunDark, 12);
  p.Line(-0.4f, 0.22f, -0.9f, 0.12f, 0.08f, kGunMetal);
  p.Line(-0.9f, 0.3f, -0.9f, -0.12f, 0.08f, kGunMetal);
  p.RoundRect(0.0f, 0.38f, 0.4f, 0.08f, 0.03f, kGunDark);
}

void MachineGun(Pen& p) {
  p.RoundRect(0.62f, 0.2f, 0.7f, 0.1f, 0.04f, kGunDark);
  p.RoundRect(0.3f, 0.2f, 0.6f, 0.26f, 0.1f, kGunMetal);
  // Dark slots across the barrel's cover. They come after the cover and before the body, whose
  // right edge at 0.05 stays clear of them.
  for (float x : {0.12f, 0.26f, 0.4f}) p.Line(x, 0.32f, x, 0.08f, 0.04f, kGunDark);
  p.RoundRect(-0.3f, 0.2f, 0.7f, 0.4f, 0.08f, kGunMetal);
  p.RoundRect(-0.35f, -0.15f, 0.4f, 0.34f, 0.06f, {0.45f, 0.5f, 0.26f});
  p.RoundRect(-0.8f, 0.1f, 0.3f, 0.34f, 0.08f, kGunWood);
  // Both legs start at the same point on the barrel and spread 0.2 to either side.
  p.Line(0.55f, 0.12f, 0.35f, -0.5f, 0.06f, kGunDark);
  p.Line(0.55f, 0.12f, 0.75f, -0.5f, 0.06f, kGunDark);
}

void Minigun(Pen& p) {
  for (float y : {0.34f, 0.2f, 0.06f}) p.RoundRect(0.35f, y, 1.1f, 0.1f, 0.04f, kGunDark);
  // The bands are 0.46 high around y = 0.2, from -0.03 to 0.43, so they enclose the three barrels,
  // which span 0.01 to 0.39.
  for (float x : {0.1f, 0.75f}) p.RoundRect(x, 0.2f, 0.1f, 0.46f, 0.03f, kGunSteel);
  p.RoundRect(-0.45f, 0.2f, 0.6f, 0.56f, 0.1f, kGunMetal);
  p.RoundRect(-0.45f, 0.56f, 0.3f, 0.12f, 0.04f, kGold);
  p.RoundRect(-0.5f, -0.24f, 0.2f, 0.36f, 0.05f, kGunDark);
}

void Blaster(Pen& p) {
  p.RoundRect(0.5f, 0.2f, 0.7f, 0.2f, 0.08f, kGunMetal);
  // The glowing rings are taller than the barrel, 0.32 against 0.2, so they stand out by 0.06
  // above and below it.
  for (float x : {0.3f, 0.5f, 0.7f}) p.RoundRect(x, 0.2f, 0.07f, 0.32f, 0.03f, kGunGlow);
  p.Circle(0.9f, 0.2f, 0.12f, kGunGlow);
  p.RoundRect(-0.2f, 0.2f, 0.8f, 0.42f, 0.16f, {0.9f, 0.92f, 0.97f});
  p.Circle(-0.2f, 0.42f, 0.12f, kGunGlow);
  p.RoundRect(-0.38f, -0.25f, 0.28f, 0.6f, 0.1f, {0.24f, 0.28f, 0.4f}, 15);
}

// The three worlds of the level strip, each on its own sky.
void MapMeadow(Pen& p) {
  p.RoundRect(0, 0, 1.9f, 1.9f, 0.3f, {0.55f, 0.8f, 0.98f});
  p.Circle(-0.45f, -0.25f, 0.5f, {0.36f, 0.72f, 0.3f});
  // The ground ends at -0.95 like the sky card and has the same width and corner radius, so its
  // lower corners follow the card's. Its place before the tree keeps the trunk in front.
  p.RoundRect(0, -0.55f, 1.9f, 0.8f, 0.3f, {0.3f, 0.62f, 0.26f});
  p.RoundRect(0.35f, 0.05f, 0.14f, 0.5f, 0.04f, kBrown);
  p.Circle(0.35f, 0.42f, 0.34f, {0.2f, 0.55f, 0.22f});
}

void MapDesert(Pen& p) {
  p.RoundRect(0, 0, 1.9f, 1.9f, 0.3f, {0.98f, 0.8f, 0.5f});
  p.Circle(0.5f, 0.5f, 0.25f, {1.0f, 0.95f, 0.7f});
  p.Circle(0.3f, -0.35f, 0.55f, {0.9f, 0.7f, 0.4f});
  p.RoundRect(0, -0.6f, 1.9f, 0.7f, 0.3f, {0.86f, 0.64f, 0.34f});
  p.RoundRect(-0.4f, -0.05f, 0.2f, 0.9f, 0.1f, {0.3f, 0.62f, 0.3f});
  p.RoundRect(-0.62f, 0.05f, 0.14f, 0.4f, 0.07f, {0.3f, 0.62f, 0.3f});
  p.RoundRect(-0.18f, 0.12f, 0.14f, 0.36f, 0.07f, {0.3f, 0.62f, 0.3f});
}

void MapSnow(Pen& p) {
  p.RoundRect(0, 0, 1.9f, 1.9f, 0.3f, {0.62f, 0.76f, 0.92f});
  p.Triangle(-0.25f, -0.1f, 1.3f, 1.4f, {0.5f, 0.56f, 0.68f});
  // The cap keeps nearly the same ratio of width to height as the mountain, 0.5 / 0.54 against 1.3
  // / 1.4, and its apex is at 0.59 against 0.6, so its sides run along the slopes.
  p.Triangle(-0.25f, 0.32f, 0.5f, 0.54f, kWhite);
  p.Triangle(0.45f, -0.3f, 0.9f, 1.0f, {0.6f, 0.66f, 0.78f});
  p.RoundRect(0, -0.72f, 1.9f, 0.46f, 0.2f, kWhite);
}

// A round in its case, point up.
void Bullet(Pen& p) {
  p.RoundRect(0, -0.35f, 0.6f, 0.9f, 0.08f, kGoldDark);
  p.RoundRect(0, -0.3f, 0.46f, 0.8f, 0.06f, kGold);
  // The round tip is as wide as the case, 0.6. The bar drawn next, in the same colour, covers the
  // seam between them.
  p.Circle(0, 0.2f, 0.3f, {0.8f, 0.5f, 0.3f});
  p.RoundRect(0, 0.12f, 0.6f, 0.18f, 0.02f, {0.8f, 0.5f, 0.3f});
  p.Line(-0.12f, -0.6f, -0.12f, 0.0f, 0.08f, kShine);
}

// The drawing function is a plain pointer, so a row can hold a function or a lambda without
// captures, as the arrows do, but no state.
struct Entry {
  std::string_view name;
  void (*draw)(Pen&);
};

const Entry kIcons[] = {
    {"coin", Coin},
    {"gem", Gem},
    {"star", StarIcon},
    {"heart", Heart},
    {"lock", Lock},
    {"gift", Gift},
    {"crown", Crown},
    {"chest", Chest},
    {"trophy", Trophy},
    {"bomb", Bomb},
    {"fire", Fire},
    {"robot", Robot},
    {"plane", Plane},
    {"snowflake", Snowflake},
    {"video", Video},
    {"card", Card},
    {"play", Play},
    {"pause", Pause},
    {"close", Close},
    {"check", Check},
    {"plus", Plus},
    {"minus", Minus},
    {"arrow_up", [](Pen& p) { Arrow(p, 0); }},
    {"arrow_left", [](Pen& p) { Arrow(p, 90); }},
    {"arrow_down", [](Pen& p) { Arrow(p, 180); }},
    {"arrow_right", [](Pen& p) { Arrow(p, -90); }},
    {"back", Back},
    {"home", Home},
    {"settings", Settings},
    {"sound_on", SoundOn},
    {"sound_off", SoundOff},
    {"music", Music},
    {"info", Info},
    {"refresh", Refresh},
    {"hand", Hand},
    {"sword", Sword},
    {"bolt", Bolt},
    {"pistol", Pistol},
    {"revolver", Revolver},
    {"shotgun", Shotgun},
    {"rifle", Rifle},
    {"carbine", Carbine},
    {"machine_gun", MachineGun},
    {"minigun", Minigun},
    {"blaster", Blaster},
    {"map_meadow", MapMeadow},
    {"map_desert", MapDesert},
    {"map_snow", MapSnow},
    {"bullet", Bullet},
};

// Compares exactly and by case, from the top, so with a repeated name the first row would win. The
// result points into the static table and stays valid; an unknown name gives nullptr.
const Entry* Find(std::string_view name) {
  for (const Entry& e : kIcons)
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace

bool IconPainter::Draw(UiBatch& batch, const UiFrame& frame, Rect rect, std::string_view name,
                       Color tint) {
  const Entry* e = Find(name);
  // An unknown name leaves the batch untouched, so the caller can fall back to something else.
  if (!e) return false;
  Pen pen(batch, frame, rect, tint);
  e->draw(pen);
  return true;
}

bool IconPainter::Exists(std::string_view name) { return Find(name) != nullptr; }

// In table order. The views refer to string literals, so they remain valid after the vector is
// gone.
std::vector<std::string_view> IconPainter::Names() {
  std::vector<std::string_view> out;
  for (const Entry& e : kIcons) out.push_back(e.name);
  return out;
}

}  // namespace zd
