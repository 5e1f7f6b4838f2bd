/*
 * Assembles each monster from coloured primitives under the object it is given. BuildMonsterLook
 * makes a Rig, the kind's builder fills it with a body, a head and perhaps a shield, and Finish
 * adds the shadow and crown and hands back the parts. Upright and four-legged kinds share builders
 * driven by tables of proportions; the others place their pieces by hand. The tops that seat the
 * crown come from the same formulas that MonsterLookHeight returns, so a height can be had without
 * building. A builder must create the body and head before asking the Rig for them again.
 */
#include "content/looks/monster_looks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/looks/look_kit.h"
#include "platform/scene.h"

namespace content {

namespace {

using looks::Ball;
using looks::Box;
using looks::Glow;
using looks::Limb;
using looks::Pill;
using looks::Rgb;
using looks::Rod;
using looks::Shade;
using looks::Spike;
using zd::Color;
using zd::Model;
using zd::Vec3;

constexpr Color kWhite = Rgb(245, 245, 240);
// Used beyond the pupils: the four-legged noses and the knight's visor take it, and the skeleton
// has it in place of the eye whites.
constexpr Color kPupil = Rgb(25, 20, 30);
constexpr Color kBone = Rgb(232, 226, 206);
constexpr Color kGold = Rgb(255, 196, 48);
constexpr Color kIron = Rgb(120, 124, 134);
constexpr Color kWood = Rgb(132, 88, 50);

// The monster's parts as they are made: the body and head models (each on its tagged
// child), an optional shield, and where the crown goes.
class Rig {
 public:
  // The Rig serves one build. It keeps a reference to the root and bare pointers to models on the
  // root's children, and owns none of them.
  explicit Rig(zd::GameObject& root) : root_(root) {}

  // Creates the child and remembers it. A second call would add another child and leave the first
  // out of the returned parts.
  Model& Body(Vec3 at) { return *(body_ = &Part("animalsBody", at)); }
  // Dereferences the stored pointer without a check, so Body must have run first; the same goes
  // for head() and Head.
  Model& body() { return *body_; }
  Model& head() { return *head_; }
  Model& Head(Vec3 at) { return *(head_ = &Part("animalsHead", at)); }
  Model& Shield(Vec3 at) { return *(shield_ = &Part("animalShield", at)); }
  // Radius of the ground the monster covers (its shadow).
  void Footprint(float radius) { footprint_ = radius; }
  // Top of the head in the root's frame and the head's width (the crown's size).
  void Top(float y, float width, float z = 0) {
    // This value becomes the reported height. Pieces that rise above the skull, such as the
    // knight's plume, are not counted in it.
    top_ = y;
    crownWidth_ = width;
    crownZ_ = z;
  }

  // Must come after the builder, since it reads the top, crown size, footprint and part pointers
  // that the builder left behind.
  MonsterLookParts Finish(bool boss) {
    // The shadow sits at the feet: a model of no parts on the root's origin.
    Model& shadow = looks::AddModelChild(root_, "MonsterShadow");
    shadow.castsBlobShadow = true;
    // The radius comes from the builder, not from the pieces, so a change to a monster's width
    // needs its Footprint changed too.
    shadow.shadowRadius = footprint_;

    // Sinking the crown by 0.02 lets the band bite into the rounded head instead of resting on a
    // single point.
    Model& crown = looks::AddModelChild(root_, "boosCrown", {0, top_ - 0.02f, crownZ_});
    // The crown is modelled 0.42 across, so this ratio fits it to the head: the slime's width of
    // 0.46 gives a scale of about 1.1.
    crown.transform().localScale = Vec3::One() * (crownWidth_ / 0.42f);
    Crown(crown);
    // The crown is built for ordinary monsters as well and merely left inactive, so it can be
    // shown later without making a model.
    crown.gameObject().SetActive(boss);

    MonsterLookParts parts;
    // A part the builder did not make stays null here; the wolf, for one, comes back with no
    // shield.
    parts.body = body_ ? &body_->gameObject() : nullptr;
    parts.head = head_ ? &head_->gameObject() : nullptr;
    parts.shield = shield_ ? &shield_->gameObject() : nullptr;
    parts.crown = &crown.gameObject();
    parts.height = top_;
    return parts;
  }

 private:
  // Body, head and shield are siblings under the root, so their positions are all in the root's
  // frame and moving the body does not carry the others along.
  Model& Part(const char* name, Vec3 at) {
    Model& m = looks::AddModelChild(root_, name, at);
    // One string serves as both name and tag, so renaming a part here changes what a lookup by tag
    // finds.
    m.gameObject().tag = name;
    return m;
  }
  // A gold band with five points and a ruby, 0.42 across, resting on y = 0.
  static void Crown(Model& m) {
    Rod(m, {0, 0.06f, 0}, 0.42f, 0.12f, kGold);
    for (int i = 0; i < 5; ++i) {
      // The points stand 72 degrees apart. The added quarter turn puts the first at x = 0, z =
      // 0.17, directly above the ruby at the front.
      const float a = static_cast<float>(i) * 2 * zd::kPi / 5 + zd::kPi / 2;
      Spike(m, {0.17f * std::cos(a), 0.19f, 0.17f * std::sin(a)}, 0.1f, 0.16f, kGold);
    }
    // The band's radius is 0.21, so the ruby is centred on its surface and half of it stands out.
    Glow(m, {0, 0.07f, 0.21f}, {0.08f, 0.08f, 0.04f}, Rgb(230, 30, 60));
  }

  zd::GameObject& root_;
  Model* body_ = nullptr;
  Model* head_ = nullptr;
  Model* shield_ = nullptr;
  // Fallbacks for a builder that does not call Top or Footprint; the builders here call both.
  float top_ = 1, crownWidth_ = 0.4f, crownZ_ = 0, footprint_ = 0.5f;
};

// Two eyes on a head of diameter `d`, looking forward.
void Eyes(Model& m, float d, Color white, Color pupil, float spread = 0.28f, float y = 0.06f) {
  for (float s : {-1.0f, 1.0f}) {
    Ball(m, {spread * d * s, y * d, 0.4f * d}, Vec3{0.2f, 0.24f, 0.12f} * d, white);
    // The pupil is centred 0.06d further forward than the white. Its front reaches 0.49d against
    // the white's 0.46d, which keeps it visible.
    Ball(m, {spread * d * s, y * d, 0.46f * d}, Vec3{0.1f, 0.12f, 0.06f} * d, pupil);
  }
}

// One glowing ball for each eye with no pupil, placed by the same fractions of d as Eyes.
void GlowEyes(Model& m, float d, Color c, float spread = 0.26f, float y = 0.06f) {
  for (float s : {-1.0f, 1.0f})
    Glow(m, {spread * d * s, y * d, 0.44f * d}, Vec3{0.14f, 0.1f, 0.06f} * d, c);
}

// [SECTION] upright figures

struct Biped {
  // Lengths in BuildBiped are multiplied by this, while the held weapons use fixed sizes and must
  // be adjusted by hand if it changes.
  float s = 1;     // overall size
  // Widens the torso, limbs and stance but not the height. The open rib cage ignores it, so the
  // skeleton's 0.62 thins only its limbs and draws them inwards.
  float bulk = 1;  // width of body and limbs
  float head = 1;  // head size
  float arm = 1;   // arm length
  Color skin, cloth, legs;
  // When set, BuildBiped does not use the cloth colour, because the spine, ribs and hips take the
  // skin colour.
  bool ribs = false;  // a skeleton's open chest instead of a torso
};

// What a kind's builder needs to hang weapons and shields on the finished figure.
struct BipedFrame {
  // Add bodyAt before using a hand for a child of the root such as the shield; pieces added to the
  // body model take the hand as it is.
  Vec3 rightHand, leftHand;  // in the body's frame
  Vec3 bodyAt;               // the body's place in the root's frame
  float headSize;            // diameter
};

// Designated initialisers must follow the order of the struct's fields. Fields left out keep their
// defaults, here an arm factor of 1 and a solid torso.
constexpr Biped kGoblin{.s = 0.8f,
                        .bulk = 0.9f,
                        .head = 1.3f,
                        .skin = Rgb(132, 184, 70),
                        .cloth = Rgb(124, 92, 60),
                        .legs = Rgb(132, 184, 70)};
constexpr Biped kSkeleton{.s = 1.0f,
                          .bulk = 0.62f,
                          .head = 1.0f,
                          .skin = kBone,
                          .cloth = kBone,
                          .legs = kBone,
                          .ribs = true};
constexpr Biped kOrc{.s = 1.15f,
                     .bulk = 1.3f,
                     .head = 0.95f,
                     .skin = Rgb(104, 146, 72),
                     .cloth = Rgb(112, 78, 50),
                     .legs = Rgb(84, 62, 46)};
constexpr Biped kKnight{.s = 1.1f,
                        .bulk = 1.1f,
                        .head = 1.05f,
                        .skin = Rgb(74, 78, 98),
                        .cloth = Rgb(150, 32, 44),
                        .legs = Rgb(66, 70, 88)};
// With an arm factor of 1.35 the arms are about 0.84 long, which brings the hands down to about
// 0.34 above the ground.
constexpr Biped kTroll{.s = 1.35f,
                       .bulk = 1.4f,
                       .head = 0.8f,
                       .arm = 1.35f,
                       .skin = Rgb(118, 136, 160),
                       .cloth = Rgb(96, 84, 70),
                       .legs = Rgb(118, 136, 160)};
constexpr Biped kDemon{.s = 1.4f,
                       .bulk = 1.2f,
                       .head = 0.9f,
                       .skin = Rgb(172, 38, 46),
                       .cloth = Rgb(44, 22, 32),
                       .legs = Rgb(120, 26, 34)};

// Kept apart from BuildBiped so that BipedTop can work out a height from the table alone.
float BipedHeadSize(const Biped& b) { return 0.36f * b.s * b.head; }
Vec3 BipedHeadAt(const Biped& b) {
  // The torso's centre is at 0.66s and its top 0.23s higher. Raising the head by only 0.45 of its
  // diameter, not half, sinks it slightly into the torso and leaves no gap at the neck.
  return {0, 0.66f * b.s + 0.23f * b.s + BipedHeadSize(b) * 0.45f, 0.02f * b.s};
}
// For the goblin the head is 0.36 * 0.8 * 1.3 = 0.374 across, its centre lies at 0.712 + 0.168 =
// 0.880, and the top comes to about 1.07.
float BipedTop(const Biped& b) { return BipedHeadAt(b).y + BipedHeadSize(b) * 0.5f; }

// Builds legs, torso, arms and head, and sets the crown's place and the shadow, so a kind's
// builder only adds its own details. The returned frame carries the hand positions those details
// hang on.
BipedFrame BuildBiped(Rig& r, const Biped& b) {
  const float s = b.s, w = b.bulk;
  // The body's origin is the middle of the torso, not the feet, so heights measured from the
  // ground have at.y subtracted below.
  const Vec3 at{0, 0.66f * s, 0};
  Model& body = r.Body(at);
  const float legH = 0.44f * s;
  const float legX = 0.11f * s * w;
  for (float side : {-1.0f, 1.0f}) {
    // Half the leg's length less at.y puts the sole at the root's y = 0. The leg is 0.44s long and
    // the torso starts at 0.43s, so the two overlap a little.
    Pill(body, {legX * side, legH * 0.5f - at.y, 0}, 0.15f * s * w, legH, b.legs);
    Box(body, {legX * side, 0.05f * s - at.y, 0.03f * s}, Vec3{0.16f * w, 0.1f, 0.22f} * s,
        Shade(b.legs, 0.7f));
  }
  if (b.ribs) {
    Rod(body, {0, 0, 0}, 0.07f * s, 0.46f * s, b.skin);
    // Three ribs at 0.14, 0.02 and -0.10 times s, each 0.04s narrower than the one above, give the
    // chest its taper.
    for (int i = 0; i < 3; ++i)
      Box(body, {0, (0.14f - 0.12f * static_cast<float>(i)) * s, 0.02f * s},
          Vec3{0.36f - 0.04f * static_cast<float>(i), 0.045f, 0.22f} * s, b.skin);
    Box(body, {0, -0.22f * s, 0}, Vec3{0.3f, 0.08f, 0.18f} * s, b.skin);
  } else {
    Box(body, {0, 0, 0}, Vec3{0.44f * w, 0.46f, 0.3f * w} * s, b.cloth);
  }
  // Half the torso's width plus a fixed 0.08s, so the arms stay outside the chest however bulky
  // the figure is.
  const float armX = (0.22f * w + 0.08f) * s;
  const float armH = 0.46f * s * b.arm;
  // The shoulder is at 0.21s, so a longer arm lowers the hand instead of raising the shoulder.
  const float handY = 0.21f * s - armH;
  for (float side : {-1.0f, 1.0f}) {
    Pill(body, {armX * side, 0.21f * s - armH * 0.5f, 0}, 0.13f * s * w, armH, b.skin,
         {0, 0, 6 * side});
    // The extra 0.015s outwards lets the hand follow the arm's 6 degree tilt.
    Ball(body, {(armX + 0.015f * s) * side, handY, 0.02f * s}, Vec3::One() * (0.13f * s * w),
         b.skin);
  }
  const float hd = BipedHeadSize(b);
  const Vec3 headAt = BipedHeadAt(b);
  Model& head = r.Head(headAt);
  Ball(head, {0, 0, 0}, Vec3::One() * hd, b.skin);
  // Passing the head's own z keeps the crown over the head, which sits slightly in front of the
  // body's axis.
  r.Top(BipedTop(b), hd, headAt.z);
  r.Footprint(0.3f * s * w + 0.12f * s);
  // The right hand is on +x and the left on -x. Both points lie a little in front of the hand
  // balls, where a held thing belongs.
  return {{armX, handY, 0.06f * s}, {-armX, handY, 0.06f * s}, at, hd};
}

// A round wooden shield with an iron rim, facing forward, on the left hand.
void RoundShield(Rig& r, const BipedFrame& f, float size) {
  // The shield is a child of the root while the hand is in the body's frame, hence the added
  // bodyAt.
  Model& m = r.Shield(f.bodyAt + f.leftHand + Vec3{-0.04f, 0.08f, 0.12f} * size);
  Rod(m, {0, 0, 0}, 0.52f * size, 0.06f * size, kWood, {90, 0, 0});
  // The iron disc is wider than the wood and set slightly back, so only a ring 0.03 * size wide
  // shows around the wooden face.
  Rod(m, {0, 0, -0.01f * size}, 0.58f * size, 0.04f * size, kIron, {90, 0, 0});
  Ball(m, {0, 0, 0.04f * size}, Vec3{0.12f, 0.12f, 0.08f} * size, kIron);
}

// The loop variable s in this and the other figure builders is the side, -1 or 1; the figure's
// scale is b.s.
void Goblin(Rig& r) {
  const Biped& b = kGoblin;
  const BipedFrame f = BuildBiped(r, b);
  const float d = f.headSize;
  Model& h = r.head();
  for (float s : {-1.0f, 1.0f})
    Spike(h, {0.5f * d * s, 0.08f * d, -0.05f * d}, 0.22f * d, 0.6f * d, b.skin, {0, 0, -78 * s});
  GlowEyes(h, d, Rgb(255, 220, 60));
  Spike(h, {0, -0.05f * d, 0.5f * d}, 0.14f * d, 0.3f * d, Shade(b.skin, 0.85f), {90, 0, 0});
  Model& body = r.body();
  Box(body, f.rightHand + Vec3{0, 0.12f, 0.04f}, {0.04f, 0.24f, 0.06f}, kIron, {15, 0, 0});
  // The belt is 0.42 wide against the torso's 0.44 * 0.9 = 0.396, just enough to wrap around it. A
  // larger bulk in the table would swallow it.
  Box(body, {0, -0.2f * b.s, 0}, Vec3{0.42f, 0.1f, 0.3f} * b.s, Shade(b.cloth, 0.8f));
}

void Skeleton(Rig& r) {
  const Biped& b = kSkeleton;
  const BipedFrame f = BuildBiped(r, b);
  const float d = f.headSize;
  Model& h = r.head();
  // The two colours are used the other way round: dark sockets with red points in them.
  Eyes(h, d, kPupil, Rgb(255, 60, 40), 0.24f, 0.08f);
  Box(h, {0, -0.36f * d, 0.18f * d}, Vec3{0.5f, 0.16f, 0.5f} * d, Shade(kBone, 0.9f));  // jaw
  Model& body = r.body();
  Box(body, f.rightHand + Vec3{0, 0.24f, 0.06f}, {0.05f, 0.5f, 0.03f}, Rgb(150, 120, 96),
      {20, 0, 0});
}

void Orc(Rig& r) {
  const Biped& b = kOrc;
  const BipedFrame f = BuildBiped(r, b);
  const float d = f.headSize;
  Model& h = r.head();
  Eyes(h, d, Rgb(250, 230, 120), kPupil, 0.24f, 0.1f);
  Box(h, {0, 0.22f * d, 0.36f * d}, Vec3{0.7f, 0.12f, 0.2f} * d, Shade(b.skin, 0.75f));  // brow
  for (float s : {-1.0f, 1.0f})
    Spike(h, {0.16f * d * s, -0.24f * d, 0.4f * d}, 0.1f * d, 0.22f * d, kWhite);  // tusks
  Model& body = r.body();
  Box(body, {0, 0.1f * b.s, 0.16f * b.s}, Vec3{0.3f, 0.06f, 0.03f} * b.s, kIron, {0, 0, 30});
  Rod(body, f.rightHand + Vec3{0, 0.2f, 0.1f}, 0.09f, 0.55f, kWood, {25, 0, 0});  // club
  // Sits on the end of the tilted club. Half its length, 0.275, at 25 degrees reaches 0.25 up and
  // 0.12 forward from its middle, close to the 0.47 and 0.23 used here, so the two lines must
  // change together.
  Ball(body, f.rightHand + Vec3{0, 0.47f, 0.23f}, {0.2f, 0.24f, 0.2f}, Shade(kWood, 0.8f));
  RoundShield(r, f, 1.15f);
}

void Knight(Rig& r) {
  const Biped& b = kKnight;
  // The knight wears no separate helmet: the head and arms that BuildBiped made already have the
  // armour colour, since it is stored as skin.
  const Color armour = b.skin, coat = b.cloth;
  const BipedFrame f = BuildBiped(r, b);
  const float d = f.headSize;
  Model& h = r.head();
  Box(h, {0, 0.02f * d, 0.42f * d}, Vec3{0.7f, 0.1f, 0.2f} * d, kPupil);  // visor slit
  GlowEyes(h, d, Rgb(255, 90, 60), 0.18f, 0.02f);
  Box(h, {0, 0.6f * d, -0.05f * d}, Vec3{0.12f, 0.4f, 0.8f} * d, coat);  // plume
  Model& body = r.body();
  for (float s : {-1.0f, 1.0f})
    Ball(body, {0.3f * b.s * s, 0.2f * b.s, 0}, Vec3{0.26f, 0.18f, 0.28f} * b.s,
         Shade(armour, 1.2f));
  Box(body, f.rightHand + Vec3{0, 0.36f, 0.06f}, {0.07f, 0.7f, 0.025f}, Rgb(210, 214, 224),
      {15, 0, 0});
  Model& shield = r.Shield(f.bodyAt + f.leftHand + Vec3{-0.05f, 0.12f, 0.14f});
  Box(shield, {0, 0, 0}, {0.46f, 0.62f, 0.06f}, coat);
  // The shield's face is at z = 0.03 and the gold strips reach 0.045, so they stand out from it
  // and do not flicker against a surface at the same depth.
  Box(shield, {0, 0, 0.035f}, {0.08f, 0.5f, 0.02f}, kGold);
  Box(shield, {0, 0.08f, 0.035f}, {0.36f, 0.08f, 0.02f}, kGold);
}

void Troll(Rig& r) {
  const Biped& b = kTroll;
  const BipedFrame f = BuildBiped(r, b);
  const float d = f.headSize;
  Model& h = r.head();
  Eyes(h, d, Rgb(255, 240, 200), kPupil, 0.22f, 0.15f);
  Ball(h, {0, -0.06f * d, 0.48f * d}, Vec3{0.3f, 0.34f, 0.3f} * d, Shade(b.skin, 1.1f));  // nose
  Model& body = r.body();
  // Slightly larger than the torso, 0.64 against 0.44 * 1.4 = 0.616 wide, so it shows as a thicker
  // band around the hips.
  Box(body, {0, -0.2f * b.s, 0}, Vec3{0.64f, 0.14f, 0.44f} * b.s, b.cloth);
  Box(body, f.rightHand + Vec3{0, -0.05f, 0.1f}, {0.34f, 0.3f, 0.3f}, Rgb(130, 126, 118),
      {20, 30, 10});
}

void Demon(Rig& r) {
  const Biped& b = kDemon;
  const BipedFrame f = BuildBiped(r, b);
  const float d = f.headSize;
  Model& h = r.head();
  GlowEyes(h, d, Rgb(255, 230, 60));
  for (float s : {-1.0f, 1.0f})
    Spike(h, {0.3f * d * s, 0.5f * d, 0}, 0.16f * d, 0.6f * d, Rgb(52, 36, 36), {-10, 0, -28 * s});
  Model& body = r.body();
  const Color wing = Rgb(110, 24, 34);
  // Multiplying the yaw and roll by the side mirrors the wings. The offsets are fixed numbers and
  // do not follow b.s.
  for (float s : {-1.0f, 1.0f})
    Box(body, {0.45f * s, 0.22f, -0.28f}, {0.8f, 0.5f, 0.04f}, wing, {0, 30 * s, -25 * s});
  Spike(body, {0, -0.26f, -0.42f}, 0.1f, 0.6f, b.skin, {-115, 0, 0});  // tail
}

// [SECTION] four-legged

struct Quad {
  // The scale s applies to all lengths, while bulk widens the body and legs and enlarges the head
  // by its square root.
  float s = 1, bulk = 1;
  Color fur, belly;
  bool tail = true, roundEars = false;
};

constexpr Quad kWolf{
    .s = 0.9f, .bulk = 1.0f, .fur = Rgb(128, 132, 146), .belly = Rgb(206, 206, 216)};
constexpr Quad kBear{.s = 1.2f,
                     .bulk = 1.35f,
                     .fur = Rgb(124, 82, 50),
                     .belly = Rgb(186, 146, 104),
                     .tail = false,
                     .roundEars = true};

float QuadHeadSize(const Quad& q) { return 0.38f * q.s * std::sqrt(q.bulk); }
float QuadTop(const Quad& q) {
  // Round ears end 0.42 + 0.13 = 0.55 head diameters above the head's centre, while pointed ears
  // are counted as 0.7. The 0.76 is the head's height in BuildQuad and must stay equal to it.
  return 0.76f * q.s + QuadHeadSize(q) * (q.roundEars ? 0.55f : 0.7f);
}

// Builds the whole animal, so the wolf and the bear differ only through their tables and need no
// builder of their own.
void BuildQuad(Rig& r, const Quad& q) {
  const float s = q.s, w = q.bulk;
  const Vec3 at{0, 0.52f * s, 0};
  Model& body = r.Body(at);
  // The quarter turn about x lays the upright pill along z, the way the animal faces.
  Pill(body, {0, 0, 0}, 0.46f * s * w, 1.0f * s, q.fur, {90, 0, 0});
  Box(body, {0, -0.14f * s * w, 0.05f * s}, Vec3{0.3f * w, 0.1f, 0.6f} * s, q.belly);
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f})
      Pill(body, {0.15f * s * w * x, -0.3f * s, 0.3f * s * z}, 0.14f * s * w, 0.46f * s,
           Shade(q.fur, 0.85f));
  if (q.tail) Pill(body, {0, 0.12f * s, -0.6f * s}, 0.12f * s, 0.42f * s, q.fur, {-55, 0, 0});

  const float d = QuadHeadSize(q);
  const Vec3 headAt{0, 0.76f * s, 0.58f * s};
  Model& h = r.Head(headAt);
  Ball(h, {0, 0, 0}, Vec3::One() * d, q.fur);
  Pill(h, {0, -0.12f * d, 0.5f * d}, 0.42f * d, 0.6f * d, q.belly, {90, 0, 0});  // snout
  Ball(h, {0, -0.05f * d, 0.82f * d}, Vec3{0.16f, 0.13f, 0.12f} * d, kPupil);    // nose
  Eyes(h, d, kWhite, kPupil, 0.26f, 0.18f);
  for (float x : {-1.0f, 1.0f}) {
    if (q.roundEars) {
      Ball(h, {0.34f * d * x, 0.42f * d, -0.05f * d}, Vec3{0.26f, 0.26f, 0.14f} * d, q.fur);
    } else {
      Spike(h, {0.26f * d * x, 0.55f * d, -0.05f * d}, 0.24f * d, 0.4f * d, q.fur);
    }
  }
  r.Top(QuadTop(q), d, headAt.z);
  r.Footprint(0.55f * s * std::sqrt(w));
}

// [SECTION] the rest of the crowd

// Tops of the heads, shared by the builders and MonsterLookHeight.
constexpr float kSlimeTop = 0.6f;
// The head's centre is at 0.4 and its diameter is 0.36, flattened to 0.84 of that in height, so
// half its height is 0.42 * 0.36; all of it is scaled by 0.9.
constexpr float kSpiderTop = 0.9f * (0.4f + 0.42f * 0.36f);
// This is the top of the shell, not of the head: the shell reaches 0.61 before scaling and the
// head only about 0.46.
constexpr float kBeetleTop = 0.9f * (0.36f + 0.25f);
constexpr float kGhostTop = 1.04f + 0.52f * 0.5f;
constexpr float kMushroomTop = 0.72f + 0.23f;
constexpr float kGolemTop = 1.55f + 0.19f;
constexpr float kDragonlingTop = 1.24f + 0.24f;

void Slime(Rig& r) {
  const Color green = Rgb(88, 204, 96);
  Model& body = r.Body({0, 0.3f, 0});
  Ball(body, {0, 0, 0}, {0.86f, 0.6f, 0.86f}, green);
  Ball(body, {-0.16f, 0.14f, 0.12f}, {0.26f, 0.14f, 0.2f}, Rgb(186, 246, 180));
  Rod(body, {0, -0.27f, 0}, 0.8f, 0.04f, Shade(green, 0.75f));
  // The slime has no skull. Its head model holds only the face, and the 0.6 given to Eyes merely
  // sets the size and spacing of the eyes.
  Model& h = r.Head({0, 0.4f, 0.3f});
  Eyes(h, 0.6f, kWhite, kPupil, 0.22f, 0.0f);
  Box(h, {0, -0.12f, 0.06f}, {0.16f, 0.04f, 0.04f}, kPupil);
  r.Footprint(0.55f);
  // With no z given the crown sits over the middle of the body, whose top is 0.3 + 0.3 = 0.6.
  r.Top(kSlimeTop, 0.46f);
}

void Spider(Rig& r) {
  const float s = 0.9f;
  const Color shell = Rgb(58, 42, 76);
  Model& body = r.Body({0, 0.4f * s, -0.12f * s});
  Ball(body, {0, 0.04f * s, -0.1f * s}, Vec3{0.62f, 0.5f, 0.7f} * s, shell);
  Ball(body, {0, 0.28f * s, -0.12f * s}, Vec3{0.16f, 0.06f, 0.22f} * s, Rgb(220, 40, 50));
  for (float x : {-1.0f, 1.0f})
    for (int i = 0; i < 4; ++i) {
      // Before scaling, the four legs start at 0.22, 0.06, -0.10 and -0.26 from front to back.
      const float z = (0.22f - 0.16f * static_cast<float>(i)) * s;
      const Vec3 hip{0.16f * s * x, 0.02f * s, z + 0.1f * s};
      // Stretching z by 1.5 at the knee and 2 at the foot fans the legs out: the front foot lands
      // at 0.44 + 0.1 and the rear one at -0.52 + 0.1, before scaling.
      const Vec3 knee{0.5f * s * x, 0.26f * s, z * 1.5f + 0.1f * s};
      // The body's origin is 0.4s above the ground, so -0.4s sets the foot on y = 0.
      const Vec3 foot{0.7f * s * x, -0.4f * s, z * 2.0f + 0.1f * s};
      Limb(body, hip, knee, 0.06f * s, Shade(shell, 0.8f));
      Limb(body, knee, foot, 0.05f * s, Shade(shell, 0.8f));
    }
  const float d = 0.36f * s;
  Model& h = r.Head({0, 0.4f * s, 0.3f * s});
  Ball(h, {0, 0, 0}, Vec3{1.0f, 0.84f, 1.0f} * d, Shade(shell, 1.15f));
  for (float x : {-1.0f, 1.0f}) {
    Glow(h, {0.14f * d * x, 0.16f * d, 0.44f * d}, Vec3::One() * (0.16f * d), Rgb(255, 40, 40));
    Glow(h, {0.3f * d * x, 0.26f * d, 0.36f * d}, Vec3::One() * (0.1f * d), Rgb(255, 40, 40));
    Spike(h, {0.1f * d * x, -0.42f * d, 0.38f * d}, 0.1f * d, 0.3f * d, kWhite, {180, 0, 0});
  }
  r.Footprint(0.7f);
  r.Top(kSpiderTop, d, 0.3f * s);
}

void Beetle(Rig& r) {
  const float s = 0.9f;
  const Color shell = Rgb(44, 100, 200), dark = Rgb(28, 28, 48);
  Model& body = r.Body({0, 0.36f * s, 0});
  Ball(body, {0, 0, 0}, Vec3{0.72f, 0.5f, 0.92f} * s, shell);
  Ball(body, {-0.14f * s, 0.17f * s, 0.06f * s}, Vec3{0.16f, 0.08f, 0.3f} * s, Rgb(150, 200, 255));
  Box(body, {0, 0.245f * s, -0.02f * s}, Vec3{0.025f, 0.02f, 0.8f} * s, dark);
  for (float x : {-1.0f, 1.0f})
    for (int i = 0; i < 3; ++i) {
      const float z = (0.2f - 0.2f * static_cast<float>(i)) * s;
      Limb(body, {0.26f * s * x, -0.1f * s, z}, {0.46f * s * x, -0.34f * s, z * 1.3f}, 0.06f * s,
           dark);
    }
  const float d = 0.34f * s;
  Model& h = r.Head({0, 0.32f * s, 0.5f * s});
  Ball(h, {0, 0, 0}, Vec3{1.0f, 0.8f, 0.9f} * d, dark);
  Spike(h, {0, 0.3f * d, 0.5f * d}, 0.3f * d, 0.9f * d, dark, {55, 0, 0});
  GlowEyes(h, d, Rgb(240, 250, 255), 0.3f, 0.05f);
  r.Footprint(0.55f);
  // The crown rests on the middle of the shell, so its width is a chosen 0.5s and not the head's
  // diameter.
  r.Top(kBeetleTop, 0.5f * s);
}

void Ghost(Rig& r) {
  const Color pale = Rgb(214, 232, 255);
  Model& body = r.Body({0, 0.72f, 0});
  Ball(body, {0, 0, 0}, {0.62f, 0.72f, 0.56f}, pale);
  // Turned almost upside down, the cone narrows towards the ground and ends the ghost in a tail
  // instead of legs.
  Spike(body, {0, -0.42f, -0.06f}, 0.5f, 0.5f, pale, {165, 0, 0});
  for (float x : {-1.0f, 1.0f})
    Pill(body, {0.32f * x, 0.02f, 0.06f}, 0.14f, 0.34f, pale, {20, 0, 60 * x});
  const float d = 0.52f;
  Model& h = r.Head({0, 1.04f, 0.02f});
  Ball(h, {0, 0, 0}, Vec3::One() * d, pale);
  for (float x : {-1.0f, 1.0f}) Ball(h, {0.11f * x, 0.03f, 0.23f}, {0.1f, 0.14f, 0.05f}, kPupil);
  Ball(h, {0, -0.12f, 0.23f}, {0.1f, 0.12f, 0.05f}, kPupil);
  r.Footprint(0.4f);
  r.Top(kGhostTop, d);
}

void Mushroom(Rig& r) {
  const Color stem = Rgb(240, 228, 200), cap = Rgb(218, 50, 50);
  Model& body = r.Body({0, 0.32f, 0});
  Pill(body, {0, 0, 0}, 0.42f, 0.6f, stem);
  for (float x : {-1.0f, 1.0f}) {
    // The eyes belong to the stem, so the face is part of the body model and the cap alone makes
    // up the head.
    Ball(body, {0.09f * x, 0.08f, 0.19f}, {0.07f, 0.09f, 0.04f}, kPupil);
    Ball(body, {0.12f * x, -0.28f, 0.05f}, {0.16f, 0.1f, 0.2f}, Rgb(120, 80, 50));
  }
  Model& h = r.Head({0, 0.72f, 0});
  Ball(h, {0, 0, 0}, {0.9f, 0.46f, 0.9f}, cap);
  Rod(h, {0, -0.11f, 0}, 0.72f, 0.04f, Shade(stem, 0.85f));
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * 2 * zd::kPi / 6;
    Ball(h, {0.27f * std::cos(a), 0.14f, 0.27f * std::sin(a)}, {0.12f, 0.07f, 0.12f}, kWhite);
  }
  Ball(h, {0, 0.23f, 0}, {0.13f, 0.05f, 0.13f}, kWhite);
  r.Footprint(0.45f);
  r.Top(kMushroomTop, 0.5f);
}

void Golem(Rig& r) {
  const Color stone = Rgb(140, 136, 126), moss = Rgb(92, 146, 70), core = Rgb(90, 230, 255);
  Model& body = r.Body({0, 0.95f, 0});
  Box(body, {0, 0, 0}, {0.95f, 0.8f, 0.6f}, stone);
  for (float x : {-1.0f, 1.0f}) {
    Box(body, {0.38f * x, 0.42f, 0}, {0.32f, 0.1f, 0.5f}, moss);
    Box(body, {0.64f * x, 0.05f, 0}, {0.3f, 0.5f, 0.3f}, Shade(stone, 0.9f));
    Box(body, {0.68f * x, -0.38f, 0.05f}, {0.36f, 0.32f, 0.36f}, stone);
    Box(body, {0.24f * x, -0.68f, 0}, {0.32f, 0.55f, 0.34f}, Shade(stone, 0.85f));
  }
  Glow(body, {0, 0.05f, 0.3f}, {0.18f, 0.18f, 0.04f}, core);
  Model& h = r.Head({0, 1.55f, 0.05f});
  Box(h, {0, 0, 0}, {0.44f, 0.38f, 0.4f}, stone);
  Box(h, {0, 0.08f, 0.2f}, {0.4f, 0.06f, 0.04f}, Shade(stone, 0.6f));
  for (float x : {-1.0f, 1.0f}) Glow(h, {0.1f * x, -0.02f, 0.2f}, {0.09f, 0.05f, 0.03f}, core);
  r.Footprint(0.8f);
  // The head stands 0.05 forward, and the crown is given the same offset to stay centred on it.
  r.Top(kGolemTop, 0.44f, 0.05f);
}

void Dragonling(Rig& r) {
  const Color red = Rgb(206, 64, 44), belly = Rgb(250, 200, 100), wing = Rgb(150, 40, 30);
  Model& body = r.Body({0, 0.7f, 0});
  Pill(body, {0, 0, 0}, 0.52f, 0.8f, red, {20, 0, 0});
  Box(body, {0, -0.02f, 0.2f}, {0.34f, 0.5f, 0.1f}, belly, {20, 0, 0});
  for (float x : {-1.0f, 1.0f}) {
    // The feet meet the ground exactly: 0.7 - 0.52 - 0.18 = 0, where 0.18 is half the leg's
    // length.
    Pill(body, {0.18f * x, -0.52f, -0.05f}, 0.2f, 0.36f, Shade(red, 0.85f));
    Pill(body, {0.26f * x, 0.08f, 0.18f}, 0.1f, 0.26f, red, {-40, 0, 0});
    Box(body, {0.42f * x, 0.28f, -0.18f}, {0.7f, 0.04f, 0.42f}, wing, {0, -20 * x, 30 * x});
  }
  Spike(body, {0, -0.24f, -0.55f}, 0.26f, 0.8f, red, {-110, 0, 0});
  // Each spike is 0.16 lower and 0.05 further back than the one before, following the slope of the
  // body tilted by 20 degrees.
  for (int i = 0; i < 3; ++i)
    Spike(body, {0, 0.3f - 0.16f * static_cast<float>(i), -0.24f - 0.05f * static_cast<float>(i)},
          0.1f, 0.16f, belly, {-30, 0, 0});
  const float d = 0.44f;
  Model& h = r.Head({0, 1.24f, 0.3f});
  Ball(h, {0, 0, 0}, Vec3{0.95f, 0.86f, 1.05f} * d, red);
  Box(h, {0, -0.06f, 0.26f}, {0.26f, 0.18f, 0.26f}, red);
  GlowEyes(h, d, Rgb(255, 176, 40), 0.26f, 0.16f);
  for (float x : {-1.0f, 1.0f})
    Spike(h, {0.12f * x, 0.22f, -0.1f}, 0.08f, 0.26f, belly, {-40, 0, 0});
  r.Footprint(0.6f);
  r.Top(kDragonlingTop, d, 0.3f);
}

}  // namespace

// The order must match the two switches below. A kind out of range is clamped, so -1 gives "slime"
// and 99 gives "demon", and the result points to static text the caller must not free.
const char* MonsterLookName(int kind) {
  static const char* const kNames[kMonsterLookKinds] = {
      "slime", "goblin",   "wolf",   "skeleton", "spider", "orc",        "beetle", "bear",
      "ghost", "mushroom", "knight", "troll",    "golem",  "dragonling", "demon"};
  return kNames[std::clamp(kind, 0, kMonsterLookKinds - 1)];
}

// Each case returns the expression that kind's builder passes to Top, so the result equals the
// height in MonsterLookParts. A new kind needs a case here, one in BuildMonsterLook and a name.
float MonsterLookHeight(int kind) {
  switch (std::clamp(kind, 0, kMonsterLookKinds - 1)) {
    case 0:
      return kSlimeTop;
    case 1:
      return BipedTop(kGoblin);
    case 2:
      return QuadTop(kWolf);
    case 3:
      return BipedTop(kSkeleton);
    case 4:
      return kSpiderTop;
    case 5:
      return BipedTop(kOrc);
    case 6:
      return kBeetleTop;
    case 7:
      return QuadTop(kBear);
    case 8:
      return kGhostTop;
    case 9:
      return kMushroomTop;
    case 10:
      return BipedTop(kKnight);
    case 11:
      return BipedTop(kTroll);
    case 12:
      return kGolemTop;
    case 13:
      return kDragonlingTop;
    // After the clamp only the last kind, 14, gets here.
    default:
      return BipedTop(kDemon);
  }
}

// Adds children to the monster without removing earlier ones, so a second call on the same object
// would leave two looks on it.
MonsterLookParts BuildMonsterLook(zd::GameObject& monster, int kind, bool boss) {
  Rig r(monster);
  switch (std::clamp(kind, 0, kMonsterLookKinds - 1)) {
    case 0:
      Slime(r);
      break;
    case 1:
      Goblin(r);
      break;
    case 2:
      BuildQuad(r, kWolf);
      break;
    case 3:
      Skeleton(r);
      break;
    case 4:
      Spider(r);
      break;
    case 5:
      Orc(r);
      break;
    case 6:
      Beetle(r);
      break;
    case 7:
      BuildQuad(r, kBear);
      break;
    case 8:
      Ghost(r);
      break;
    case 9:
      Mushroom(r);
      break;
    case 10:
      Knight(r);
      break;
    case 11:
      Troll(r);
      break;
    case 12:
      Golem(r);
      break;
    case 13:
      Dragonling(r);
      break;
    default:
      Demon(r);
      break;
  }
  return r.Finish(boss);
}

}  // namespace content
