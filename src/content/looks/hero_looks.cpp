/*
 * Builds a hero as a tree: a body object scaled by level, with the level badge and the weapon as
 * its children, so both follow the body's growth and motion. BuildHeroLook clamps its inputs
 * first, derives the kind's colour, the trim and the growth, and then hands the body's model to
 * one of three figure builders, which share the limbs and the face. Part positions are in level 1
 * units and the scale does the rest. The badge reports how much room it takes, from which the
 * total height is returned in the hero's own units.
 */
#include "content/looks/hero_looks.h"

#include <algorithm>
#include <string>

#include "content/looks/look_kit.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "ui/face_camera.h"

namespace content {

namespace {

using looks::Ball;
using looks::Box;
using looks::Glow;
using looks::Pill;
using looks::Rgb;
using looks::Rod;
using looks::Shade;
using looks::Spike;
using zd::Color;
using zd::Model;
using zd::Vec3;

constexpr Color kSkin = Rgb(240, 196, 160);
constexpr Color kEye = Rgb(40, 30, 35);
constexpr Color kSteel = Rgb(158, 168, 184);
constexpr Color kSteelDark = Rgb(88, 94, 108);
constexpr Color kBlade = Rgb(226, 232, 242);
constexpr Color kWood = Rgb(140, 96, 52);
constexpr Color kWoodDark = Rgb(96, 62, 34);
constexpr Color kLeather = Rgb(116, 84, 56);
constexpr Color kBoot = Rgb(70, 50, 38);
constexpr Color kBeard = Rgb(232, 232, 240);

constexpr float kGrowthPerLevel = 0.035f;
// Model tops at level 1, below the level badge.
constexpr float kTopNear = 1.52f, kTopFar = 1.47f, kTopMage = 1.97f;

// Linear from 1 at level 1 to 1.315 at level 10. Callers pass a clamped level.
float Growth(int level) { return 1 + kGrowthPerLevel * static_cast<float>(level - 1); }

float BaseTop(int kind) { return kind == 0 ? kTopNear : (kind == 1 ? kTopFar : kTopMage); }

// Legs, boots, arms, hands, face: what every kind shares.
void Figure(Model& m, Color legs, Color arms, Color boots) {
  // The side s mirrors both the x offset and the arm's roll, so the arms lean outward towards the
  // hands at x = 0.33. The weapon's pivot is set to match the right hand.
  for (float s : {-1.0f, 1.0f}) {
    Pill(m, {0.12f * s, 0.28f, 0}, 0.17f, 0.5f, legs);
    Box(m, {0.12f * s, 0.06f, 0.03f}, {0.18f, 0.12f, 0.25f}, boots);
    Pill(m, {0.31f * s, 0.8f, 0}, 0.14f, 0.46f, arms, {0, 0, 8 * s});
    Ball(m, {0.33f * s, 0.56f, 0.02f}, {0.12f, 0.12f, 0.12f}, kSkin);
  }
}

void Face(Model& m, float y) {
  Ball(m, {0, y, 0.01f}, {0.34f, 0.34f, 0.34f}, kSkin);
  // The eyes are mostly sunk in the head and stand out by less than 0.01, so moving them back even
  // slightly hides them.
  for (float s : {-1.0f, 1.0f})
    Ball(m, {0.065f * s, y + 0.01f, 0.16f}, {0.05f, 0.06f, 0.03f}, kEye);
}

void Near(Model& m, Color kind, Color trim) {
  Figure(m, kSteelDark, kSteel, kBoot);
  Box(m, {0, 0.78f, 0}, {0.5f, 0.52f, 0.32f}, kSteel);
  // Front face at z = 0.18, just ahead of the armour's 0.16, so the two surfaces do not coincide
  // and flicker.
  Box(m, {0, 0.76f, 0.165f}, {0.3f, 0.42f, 0.03f}, kind);              // tabard
  Box(m, {0, 0.72f, -0.19f}, {0.44f, 0.62f, 0.04f}, kind, {6, 0, 0});  // cape
  Box(m, {0, 0.57f, 0}, {0.53f, 0.07f, 0.35f}, trim);                  // belt
  for (float s : {-1.0f, 1.0f}) Ball(m, {0.3f * s, 0.98f, 0}, {0.24f, 0.18f, 0.27f}, trim);
  Face(m, 1.2f);
  Ball(m, {0, 1.27f, -0.02f}, {0.4f, 0.34f, 0.4f}, kSteel);  // helmet
  Rod(m, {0, 1.25f, -0.01f}, 0.41f, 0.05f, kSteelDark);      // its rim
  Box(m, {0, 1.46f, -0.02f}, {0.05f, 0.12f, 0.34f}, trim);   // crest
  // Shield on the left arm, facing forward.
  Rod(m, {-0.42f, 0.72f, 0.1f}, 0.44f, 0.04f, kind, {90, 0, 0});
  // Wider than the shield's face (0.5 against 0.44) and set slightly behind it, so from the front
  // it shows only as a rim 0.03 wide.
  Rod(m, {-0.42f, 0.72f, 0.085f}, 0.5f, 0.03f, trim, {90, 0, 0});
  Ball(m, {-0.42f, 0.72f, 0.13f}, {0.1f, 0.1f, 0.06f}, trim);
}

void Far(Model& m, Color kind, Color trim) {
  Figure(m, Rgb(112, 84, 56), Shade(kind, 0.9f), kBoot);
  // Pill gives a capsule equal width and depth; the torso is flatter, 0.44 wide and 0.32 deep, so
  // it is added directly. The y scale 0.29 makes it 0.58 tall.
  m.Add(zd::PrimitiveType::Capsule, {0, 0.8f, 0}, {0.44f, 0.29f, 0.32f}, kind);  // tunic
  Box(m, {0, 0.57f, 0}, {0.42f, 0.07f, 0.3f}, trim);                             // belt
  Box(m, {0, 0.82f, 0.155f}, {0.06f, 0.56f, 0.02f}, kLeather, {0, 0, 35});       // strap
  for (float s : {-1.0f, 1.0f})
    Rod(m, {0.32f * s, 0.66f, 0.01f}, 0.16f, 0.12f, trim, {0, 0, 8 * s});  // bracers
  // Quiver on the back with fletchings.
  Rod(m, {0.1f, 0.9f, -0.2f}, 0.13f, 0.5f, kLeather, {0, 0, -15});
  for (float dx : {-0.03f, 0.03f}) Box(m, {0.17f + dx, 1.2f, -0.2f}, {0.03f, 0.1f, 0.05f}, kBeard);
  Face(m, 1.19f);
  Ball(m, {0, 1.24f, -0.04f}, {0.42f, 0.4f, 0.42f}, Shade(kind, 0.7f));      // hood
  Spike(m, {0, 1.3f, -0.24f}, 0.2f, 0.28f, Shade(kind, 0.7f), {-70, 0, 0});  // its tip
  Rod(m, {0, 1.07f, 0}, 0.34f, 0.05f, trim);                                 // scarf
}

void Mage(Model& m, Color kind, Color trim) {
  Figure(m, Shade(kind, 0.8f), kind, kBoot);
  // Height 0.84 centred at 0.42 stands the cone's base on the ground.
  Spike(m, {0, 0.42f, 0}, 0.74f, 0.84f, kind);  // robe skirt
  Rod(m, {0, 0.04f, 0}, 0.72f, 0.06f, trim);    // hem
  m.Add(zd::PrimitiveType::Capsule, {0, 0.84f, 0}, {0.42f, 0.28f, 0.34f}, Shade(kind, 1.05f));
  Rod(m, {0, 0.66f, 0}, 0.44f, 0.06f, trim);  // sash
  for (float s : {-1.0f, 1.0f})
    Rod(m, {0.325f * s, 0.62f, 0.01f}, 0.19f, 0.08f, trim, {0, 0, 8 * s});  // cuffs
  Face(m, 1.22f);
  // Turned upside down: the wide end meets the middle of the face at y = 1.22 and the point hangs
  // to 0.92 as a beard.
  Spike(m, {0, 1.07f, 0.13f}, 0.24f, 0.3f, kBeard, {180, 0, 0});
  const Color hat = Shade(kind, 0.72f);
  Rod(m, {0, 1.36f, 0}, 0.6f, 0.035f, hat);  // brim
  Spike(m, {0, 1.66f, -0.02f}, 0.4f, 0.62f, hat, {-10, 0, 0});
  Rod(m, {0, 1.41f, 0}, 0.41f, 0.06f, trim);  // band
}

// Weapons are modelled around the grip: the origin is where the hand holds them and +y runs
// towards the business end. Turning the weapon object therefore swings it about the hand.
void Sword(Model& m, Color trim) {
  Rod(m, {0, 0, 0}, 0.05f, 0.16f, kWoodDark);
  Ball(m, {0, -0.09f, 0}, {0.07f, 0.07f, 0.07f}, trim);
  Box(m, {0, 0.09f, 0}, {0.24f, 0.045f, 0.07f}, trim);
  Box(m, {0, 0.44f, 0}, {0.075f, 0.66f, 0.025f}, kBlade);
}

void Spear(Model& m, Color trim) {
  Rod(m, {0, 0.35f, 0}, 0.045f, 1.2f, kWood);
  Rod(m, {0, 0.93f, 0}, 0.065f, 0.05f, trim);
  Spike(m, {0, 1.05f, 0}, 0.09f, 0.2f, kBlade);
}

void Staff(Model& m, Color trim, Color orb) {
  Rod(m, {0, 0.3f, 0}, 0.05f, 1.25f, kWoodDark);
  Ball(m, {0, 0.93f, 0}, {0.11f, 0.1f, 0.11f}, trim);
  Glow(m, {0, 1.02f, 0}, {0.17f, 0.17f, 0.17f}, orb);
}

// The level as a number on a disc of the trim's colour above the head, square to the
// camera whichever way the hero turns: readable at phone size on a full board. Returns the
// height above the top it takes.
float LevelBadge(zd::GameObject& body, int level, float top, Color trim, float growth) {
  constexpr float kUnitsPerWorld = 100, kSide = 56, kLift = 0.3f;
  zd::Scene& scene = body.scene();
  zd::GameObject* badge = scene.CreateObject("LevelBadge", &body.transform);
  badge->transform.localPosition = {0, top + kLift, 0};
  // The same size at every level: the body's growth is taken back out.
  badge->transform.localScale = Vec3::One() * (1 / (kUnitsPerWorld * growth));
  auto* canvas = badge->AddComponent<zd::Canvas>();
  canvas->worldSpace = true;
  canvas->worldSize = {kSide, kSide};
  canvas->sortOrder = 5;
  auto* disc = badge->AddComponent<zd::Image>();
  disc->shape = zd::ImageShape::Circle;
  disc->color = Rgb(24, 26, 40);
  // The badge is only for show, so neither of its images takes pointer hits.
  disc->raycastTarget = false;
  zd::GameObject* ring = scene.CreateObject("ring", &badge->transform);
  zd::RectTransform::Of(*ring).Stretch(5, 5, 5, 5);
  auto* inner = ring->AddComponent<zd::Image>();
  inner->shape = zd::ImageShape::Circle;
  inner->color = Shade(trim, 0.8f);
  inner->raycastTarget = false;
  zd::GameObject* label = scene.CreateObject("level", &badge->transform);
  zd::RectTransform::Of(*label).Stretch();
  auto* text = label->AddComponent<zd::Text>();
  text->text = std::to_string(level);
  // Two digits need the smaller size to fit inside the ring, which is 56 - 2 * 5 = 46 across.
  text->fontSize = level >= 10 ? 36 : 44;
  text->bold = true;
  text->color = zd::Color::White();
  badge->AddComponent<game::FaceCamera>();
  // In body units, because the caller multiplies by growth afterwards. The lift grows with the
  // body but the disc's radius does not, hence the division.
  return kLift + kSide * 0.5f / (kUnitsPerWorld * growth);
}

Color OrbColor(int level) {
  static constexpr Color kOrbs[10] = {Rgb(110, 230, 255), Rgb(90, 210, 255),  Rgb(80, 255, 210),
                                      Rgb(120, 255, 140), Rgb(220, 255, 110), Rgb(255, 220, 90),
                                      Rgb(255, 160, 80),  Rgb(255, 110, 170), Rgb(220, 120, 255),
                                      Rgb(250, 250, 255)};
  // Unchecked index: the level must already be within 1 to 10, as BuildHeroLook ensures.
  return kOrbs[level - 1];
}

}  // namespace

zd::Color HeroKindColor(int kind) {
  switch (kind) {
    case 0:
      return Rgb(52, 112, 232);
    case 1:
      return Rgb(70, 176, 72);
    default:
      return Rgb(150, 70, 214);
  }
}

zd::Color HeroTrimColor(int level) {
  static constexpr Color kTrims[5] = {Rgb(196, 124, 62), Rgb(150, 158, 170), Rgb(228, 232, 240),
                                      Rgb(255, 198, 52), Rgb(190, 110, 255)};
  // Integer division pairs the levels: 1 and 2 give entry 0, 5 and 6 entry 2, 9 and 10 entry 4.
  return kTrims[(std::clamp(level, 1, 10) - 1) / 2];
}

float HeroLookHeight(int kind, int level) {
  // Clamps as BuildHeroLook does, so the height matches the model built from the same arguments: a
  // mage at level 5 gives 1.97 * 1.14, about 2.25.
  return BaseTop(std::clamp(kind, 0, 2)) * Growth(std::clamp(level, 1, 10));
}

HeroLookParts BuildHeroLook(zd::GameObject& hero, int kind, int level) {
  // Both clamps come before any use, since the colours, growth, orb lookup and badge number below
  // all rely on them.
  kind = std::clamp(kind, 0, 2);
  level = std::clamp(level, 1, 10);
  const Color own = HeroKindColor(kind);
  const Color trim = HeroTrimColor(level);
  const float g = Growth(level);

  Model& body = looks::AddModelChild(hero, "HeroBody");
  body.transform().localScale = Vec3::One() * g;
  body.castsBlobShadow = true;
  body.shadowRadius = 0.55f;
  switch (kind) {
    case 0:
      Near(body, own, trim);
      break;
    case 1:
      Far(body, own, trim);
      break;
    default:
      Mage(body, own, trim);
      break;
  }
  const float starTop =
      BaseTop(kind) + LevelBadge(body.gameObject(), level, BaseTop(kind), trim, g);

  // A separate object under the body, so it can be turned or hidden alone yet still grows with the
  // level. The position is the right hand's, slightly forward.
  Model& weapon = looks::AddModelChild(body.gameObject(), "HeroWeapon", {0.34f, 0.56f, 0.06f});
  switch (kind) {
    case 0:
      Sword(weapon, trim);
      // Tips the blade forward; the spear below leans back and a little outward instead, and the
      // staff stays upright.
      weapon.transform().SetLocalEulerAngles({20, 0, 0});
      break;
    case 1:
      Spear(weapon, trim);
      weapon.transform().SetLocalEulerAngles({-15, 0, -6});
      break;
    default:
      Staff(weapon, trim, OrbColor(level));
      break;
  }

  HeroLookParts parts;
  parts.body = &body.gameObject();
  parts.weapon = &weapon.gameObject();
  // From body units to the hero's: a near hero gets 1.52 + 0.3 + 0.28 = 2.1 at level 1 and 1.82 *
  // 1.315 + 0.28, about 2.67, at level 10.
  parts.height = starTop * g;
  return parts;
}

}  // namespace content
