/*
 * Registers a demonstration scene with fixed contents: a camera, a field with heroes, monsters and
 * moving objects, and a screen overlay with sample controls. Registration only stores a builder;
 * the builder sets up the camera, then calls BuildField and BuildOverlay. After that the motion
 * defined here comes from two behaviours, Walker and Orbiter, which rewrite their object's
 * position on each Update. The small helpers before BuildOverlay create its widgets and return
 * them, so the caller can adjust what they set.
 */
#include "content/sandbox_scene.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "content/looks/hero_looks.h"
#include "content/looks/monster_looks.h"
#include "content/looks/world_looks.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/model.h"
#include "platform/ui/canvas.h"
#include "platform/ui/particle_effect.h"
#include "platform/ui/poly_line.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/trail_effect.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_toggle.h"

namespace content {

namespace {

// Walks back and forth across the road and counts its turns, so runs have state to
// compare; each turn draws a new lane offset from the game's random source.
class Walker : public zd::Behaviour {
 public:
  // Units per second along x, as the step is scaled by the frame's delta time.
  float speed = 2;
  float lane = 0;  // z of its path
  int turns = 0;
  void Update() override {
    auto& e = zd::Engine::Get();
    zd::Vec3 p = transform().localPosition;
    p.x += speed * e.time.deltaTime * direction_;
    // The walk reverses once a step passes 4 on either side: from 3.99 at speed 1.5, a frame of
    // 0.02 s gives 4.02 and the direction flips.
    if (p.x > 4 || p.x < -4) {
      direction_ = -direction_;
      ++turns;
      // Drawn once per turn, not per frame, so the count of draws from the shared random source
      // follows the count of turns.
      wobble_ = e.random.Range(-1.0f, 1.0f);
    }
    // Worked out afresh from the lane, so offsets do not add up and z stays within 1 of it. This
    // also replaces whatever z the object was created with.
    p.z = lane + wobble_;
    transform().localPosition = p;
    // Faces where it walks (the looks face +z).
    transform().SetLocalEulerAngles({0, direction_ > 0 ? 90.0f : -90.0f, 0});
  }
  // Reports the turn count as this object's state.
  void Describe(nlohmann::ordered_json& out) const override { out["turns"] = turns; }

 private:
  // Either 1 or -1; it gives both the sign of the step and the side the walker faces.
  float direction_ = 1;
  float wobble_ = 0;
};

// Flies a loop above the field, leaving a trail (a stand-in for a thrown spear).
class Orbiter : public zd::Behaviour {
 public:
  zd::Vec3 centre;
  float radius = 3;
  float period = 4;
  void Update() override {
    // The position is a function of the absolute time, not a sum of steps, so the path does not
    // drift with the frame rate. `period` must not be zero.
    const auto t = static_cast<float>(zd::Engine::Get().time.time);
    const float a = 2 * zd::kPi * t / period;
    // An oval seen from above, 0.6 as deep as it is wide, while the height rises and falls twice a
    // loop because of the doubled angle. With the defaults and a centre of {0, 3.2, 6}, at 0.5 s
    // the angle is 45 degrees and the point is about {2.1, 3.8, 7.3}.
    transform().localPosition = centre + zd::Vec3{radius * std::cos(a), 0.6f * std::sin(2 * a),
                                                  radius * 0.6f * std::sin(a)};
  }
};

// [SECTION] the field

constexpr float kBoardZ[3] = {-2.4f, -4.8f, -7.2f};
// Also gives the columns of the monster ranks and the points of the merge stroke, so a change here
// moves those too.
constexpr float kBoardX[5] = {-4, -2, 0, 2, 4};
constexpr int kHeroLevels[5] = {1, 3, 5, 7, 10};

// Builds everything in the 3D world, from the board near the camera to the boss at the far end.
// Objects that belong together hang under a common parent.
void BuildField(zd::Scene& scene) {
  zd::GameObject* world = scene.CreateObject("Environment0");
  BuildEnvironmentLook(*world, 0);
  zd::GameObject* road = scene.CreateObject("Road");
  road->transform.localPosition = {0, 0, 1};
  BuildRoadLook(*road, 0);
  zd::GameObject* wall = scene.CreateObject("wallBrick");
  wall->tag = "wallBrick";
  wall->transform.localPosition = {0, 0, 0.4f};
  BuildBarrierLook(*wall);

  // The board: one hero of each kind and several levels a cell.
  zd::GameObject* board = scene.CreateObject("Board");
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 5; ++col) {
      // The row picks the hero kind and the column picks the level. Row 2, column 3 is cell
      // "area13" with kind 2 at level 7.
      const int kind = row;
      const int level = kHeroLevels[col];
      zd::GameObject* cell =
          scene.CreateObject("area" + std::to_string(row * 5 + col), &board->transform);
      cell->transform.localPosition = {kBoardX[col], 0, kBoardZ[row]};
      auto* tile = cell->AddComponent<zd::Model>();
      // The parity of row plus column alternates the two colours like a chessboard.
      tile->AddBox({0, -0.04f, 0}, {1.8f, 0.1f, 1.7f},
                   (row + col) % 2 ? zd::Color{0.78f, 0.72f, 0.58f} : zd::Color{0.7f, 0.64f, 0.5f});
      static const char* const kNames[3] = {"PlayerNear", "PlayerFar", "PlayerPhep"};
      // A child of its cell with no position of its own, so it stands at the cell's origin.
      zd::GameObject* hero =
          scene.CreateObject(kNames[kind] + std::to_string(level), &cell->transform);
      hero->tag = "Player";
      hero->transform.SetLocalEulerAngles({0, 180, 0});  // facing the camera
      BuildHeroLook(*hero, kind, level);
    }

  // The monsters in ranks, every kind once, and a boss behind them.
  zd::GameObject* crowd = scene.CreateObject("Monsters");
  for (int kind = 0; kind < kMonsterLookKinds; ++kind) {
    zd::GameObject* m =
        scene.CreateObject(std::string("Monster_") + MonsterLookName(kind), &crowd->transform);
    m->tag = "animals";
    // Ranks of five, four units apart. The integer division is done before the cast: kind 7 takes
    // column 2 and rank 1, so it stands at x 0, z 13.
    m->transform.localPosition = {kBoardX[kind % 5], 0, 9.0f + 4.0f * static_cast<float>(kind / 5)};
    m->transform.SetLocalEulerAngles({0, 180, 0});
    BuildMonsterLook(*m, kind, false);
  }
  zd::GameObject* boss = scene.CreateObject("Boss", &crowd->transform);
  boss->tag = "animals";
  boss->transform.localPosition = {0, 0, 21};
  boss->transform.SetLocalEulerAngles({0, 180, 0});
  // The scale is inherited by the sparks and the health bar below, so their offsets and sizes are
  // in the boss's units and come out 2.2 times larger.
  boss->transform.localScale = zd::Vec3::One() * 2.2f;
  const MonsterLookParts bossParts = BuildMonsterLook(*boss, 14, true);

  // Sparks around the boss's crown, a health bar over it on a world canvas.
  zd::GameObject* sparks = scene.CreateObject("CrownSparks", &boss->transform);
  // The height reported by BuildMonsterLook places both the sparks and the bar, the bar half a
  // unit higher, so they follow a change of the boss's look.
  sparks->transform.localPosition = {0, bossParts.height + 0.2f, 0};
  auto* fx = sparks->AddComponent<zd::ParticleEffect>();
  fx->loop = true;
  fx->duration = 1;
  fx->emissionRate = 24;
  fx->startLifetime = 0.9f;
  fx->startSpeed = 0.8f;
  fx->startSize = 0.14f;
  fx->shapeRadius = 0.3f;
  fx->startColor = {1.0f, 0.85f, 0.3f};
  zd::GameObject* bar = scene.CreateObject("BossHealth", &boss->transform);
  bar->transform.localPosition = {0, bossParts.height + 0.7f, 0};
  // Canvas units are shrunk to world size. Together with the boss's scale the factor is 0.0132, so
  // a bar of 220 by 30 is about 2.9 by 0.4 in the world.
  bar->transform.localScale = zd::Vec3::One() * 0.006f;
  // The half turn about y undoes the boss's own.
  bar->transform.SetLocalEulerAngles({-40, 180, 0});  // its face to the camera
  auto* barCanvas = bar->AddComponent<zd::Canvas>();
  barCanvas->worldSpace = true;
  barCanvas->worldSize = {220, 30};
  zd::GameObject* back = scene.CreateObject("Back", &bar->transform);
  zd::RectTransform::Of(*back).Stretch();
  auto* backImage = back->AddComponent<zd::Image>();
  backImage->shape = zd::ImageShape::Rounded;
  backImage->cornerRadius = 15;
  backImage->color = {0.12f, 0.08f, 0.1f, 0.9f};
  zd::GameObject* fill = scene.CreateObject("Fill", &bar->transform);
  // Inset by 4 on each side, and its corner radius is 11 against the back's 15, so the border
  // keeps an even width around the corners.
  zd::RectTransform::Of(*fill).Stretch(4, 4, 4, 4);
  auto* fillImage = fill->AddComponent<zd::Image>();
  fillImage->shape = zd::ImageShape::Rounded;
  fillImage->cornerRadius = 11;
  fillImage->color = {0.92f, 0.2f, 0.22f};
  fillImage->fillMethod = zd::FillMethod::Horizontal;
  fillImage->SetFillAmount(0.7f);

  // A spear on a loop with its trail, and the merge stroke through three heroes.
  zd::GameObject* spear = scene.CreateObject("Spear");
  auto* orbit = spear->AddComponent<Orbiter>();
  orbit->centre = {0, 3.2f, 6};
  auto* spearModel = spear->AddComponent<zd::Model>();
  spearModel->AddSphere({}, 0.25f, {1.0f, 0.95f, 0.8f}).emissive = true;
  auto* trail = spear->AddComponent<zd::TrailEffect>();
  trail->time = 0.6f;
  trail->startWidth = 0.22f;
  trail->startColor = {1.0f, 0.9f, 0.5f, 0.9f};
  trail->endColor = {1.0f, 0.5f, 0.2f, 0};
  zd::GameObject* link = scene.CreateObject("MergeLink");
  auto* line = link->AddComponent<zd::PolyLine>();
  line->SetWidth(0.16f);
  line->SetColor({1.0f, 0.86f, 0.24f, 0.95f});
  // A bent line through cells 11, 7 and 13 of the board: from the nearest row up to the middle one
  // and back. It is raised by 0.35 to clear the tiles.
  line->SetPositions({{kBoardX[1], 0.35f, kBoardZ[2]},
                      {kBoardX[2], 0.35f, kBoardZ[1]},
                      {kBoardX[3], 0.35f, kBoardZ[2]}});

  // The walkers of the engine's own checks, now with faces.
  static const int kWalkerKinds[3] = {0, 2, 10};
  for (int i = 0; i < 3; ++i) {
    zd::GameObject* w = scene.CreateObject("walker" + std::to_string(i));
    w->tag = "animals";
    // Only x matters as a start, because Walker sets z from its lane at the first Update.
    w->transform.localPosition = {static_cast<float>(i) - 1, 0, 0};
    auto* walker = w->AddComponent<Walker>();
    walker->speed = 1.5f + static_cast<float>(i);
    // The lanes are at 3.5, 5.3 and 7.1. Even with a full offset of 1 the walkers stay between z
    // 2.5 and 8.1, beyond the wall and short of the first monster rank at 9.
    walker->lane = 3.5f + 1.8f * static_cast<float>(i);
    BuildMonsterLook(*w, kWalkerKinds[i], false);
  }
}

// [SECTION] the overlay

zd::GameObject* Widget(zd::Scene& scene, const std::string& name, zd::GameObject& parent,
                       zd::Vec2 anchor, zd::Vec2 size, zd::Vec2 position) {
  zd::GameObject* g = scene.CreateObject(name, &parent.transform);
  auto& rect = zd::RectTransform::Of(*g);
  // Place comes first and the pivot after it, so the centred pivot is the one that remains. A
  // caller that wants another pivot sets it on the returned object.
  rect.Place(anchor, size, position);
  rect.pivot = {0.5f, 0.5f};  // `position` places the centre
  return g;
}

// A radius of half the height gives fully round ends, as with the level badge, 96 high with a
// radius of 48.
zd::Image* Rounded(zd::GameObject& g, zd::Color c, float radius) {
  auto* image = g.AddComponent<zd::Image>();
  image->shape = zd::ImageShape::Rounded;
  image->cornerRadius = radius;
  image->color = c;
  return image;
}

// The text box stretches over the parent, so the parent's size is the label's size and the
// alignment works against the parent's edges.
zd::Text* Label(zd::Scene& scene, zd::GameObject& parent, const std::string& text, int size,
                zd::Alignment alignment = zd::Alignment::MiddleCenter) {
  zd::GameObject* g = scene.CreateObject("Label", &parent.transform);
  zd::RectTransform::Of(*g).Stretch();
  auto* t = g->AddComponent<zd::Text>();
  t->text = text;
  t->fontSize = size;
  t->bold = true;
  t->alignment = alignment;
  return t;
}

zd::Image* Icon(zd::Scene& scene, zd::GameObject& parent, const std::string& name, zd::Vec2 anchor,
                float size, zd::Vec2 position, zd::Color c = zd::Color::White()) {
  zd::GameObject* g = Widget(scene, "Icon_" + name, parent, anchor, {size, size}, position);
  auto* image = g->AddComponent<zd::Image>();
  image->shape = zd::ImageShape::Icon;
  image->icon = name;
  image->color = c;
  // Icons lie on top of buttons and the toggle; without raycasts of their own they let a press
  // through to the control beneath.
  image->raycastTarget = false;
  return image;
}

void BuildOverlay(zd::Scene& scene) {
  zd::GameObject* root = scene.CreateObject("SandboxUI");
  root->AddComponent<zd::Canvas>();

  zd::GameObject* badge = Widget(scene, "LevelBadge", *root, {0.5f, 1}, {360, 96}, {0, -40});
  // Replaces the centred pivot from Widget: with the pivot on the top edge, -40 is the gap between
  // badge and screen edge.
  zd::RectTransform::Of(*badge).pivot = {0.5f, 1};
  Rounded(*badge, {0.98f, 0.6f, 0.16f}, 48);
  Label(scene, *badge, "Level 7", 54);

  // Here the pivot stays centred, so half the size is part of the position: 190 - 150 and 82 - 42
  // both leave a margin of 40.
  zd::GameObject* coins = Widget(scene, "Coins", *root, {0, 1}, {300, 84}, {190, -82});
  Rounded(*coins, {0.08f, 0.1f, 0.2f, 0.7f}, 42);
  Icon(scene, *coins, "coin", {0, 0.5f}, 70, {44, 0});
  Label(scene, *coins, "12340", 46)->alignment = zd::Alignment::MiddleRight;

  zd::GameObject* panel = scene.CreateObject("Panel", &root->transform);
  auto& panelRect = zd::RectTransform::Of(*panel);
  // The anchors span the full width of the bottom edge, so the width in sizeDelta is relative: -40
  // leaves 20 on either side. The height of 400 is absolute, as both anchors share the same y.
  panelRect.SetAnchors({0, 0}, {1, 0});
  panelRect.pivot = {0.5f, 0};
  panelRect.sizeDelta = {-40, 400};
  panelRect.anchoredPosition = {0, 20};
  Rounded(*panel, {0.1f, 0.14f, 0.27f, 0.94f}, 36);

  zd::GameObject* title = Widget(scene, "Title", *panel, {0, 1}, {600, 80}, {340, -56});
  Label(scene, *title, "Sandbox", 52, zd::Alignment::MiddleLeft);

  zd::GameObject* fight = Widget(scene, "FightButton", *panel, {0, 0}, {360, 150}, {220, 110});
  Rounded(*fight, {0.3f, 0.8f, 0.36f}, 30);
  fight->AddComponent<zd::Button>();
  Label(scene, *fight, "Fight", 60);

  zd::GameObject* locked = Widget(scene, "LockedButton", *panel, {0, 0}, {220, 150}, {540, 110});
  Rounded(*locked, {0.96f, 0.56f, 0.18f}, 30);
  // The button is present but does not respond, to show the disabled state.
  locked->AddComponent<zd::Button>()->interactable = false;
  Icon(scene, *locked, "lock", {0.5f, 0.5f}, 96, {0, 0});

  zd::GameObject* toggle = Widget(scene, "SoundToggle", *panel, {1, 0}, {96, 96}, {-120, 250});
  Rounded(*toggle, {0.94f, 0.95f, 0.98f}, 20);
  auto* t = toggle->AddComponent<zd::Toggle>();
  zd::Image* check = Icon(scene, *toggle, "check", {0.5f, 0.5f}, 76, {0, 0}, {0.2f, 0.7f, 0.3f});
  // The graphic is set before the state, so the check mark is already linked when the toggle is
  // switched on. The setter raises no change event.
  t->graphic = &check->gameObject();
  t->SetIsOnWithoutNotify(true);
  zd::GameObject* soundIcon = Widget(scene, "SoundIcon", *panel, {1, 0}, {84, 84}, {-240, 250});
  soundIcon->AddComponent<zd::Image>()->shape = zd::ImageShape::Icon;
  soundIcon->GetComponent<zd::Image>()->icon = "sound_on";

  zd::GameObject* slider = Widget(scene, "VolumeSlider", *panel, {1, 0}, {300, 40}, {-195, 110});
  Rounded(*slider, {0.05f, 0.07f, 0.14f}, 20);
  auto* s = slider->AddComponent<zd::Slider>();
  zd::GameObject* sliderFill = scene.CreateObject("Fill", &slider->transform);
  zd::RectTransform::Of(*sliderFill).Stretch();
  // Neither the fill nor the handle takes raycasts, so a drag that begins on them reaches the
  // slider's own background.
  Rounded(*sliderFill, {1.0f, 0.8f, 0.2f}, 20)->raycastTarget = false;
  zd::GameObject* handle = Widget(scene, "Handle", *slider, {0, 0.5f}, {64, 64}, {});
  auto* knob = handle->AddComponent<zd::Image>();
  knob->shape = zd::ImageShape::Circle;
  knob->raycastTarget = false;
  s->fillRect = &zd::RectTransform::Of(*sliderFill);
  s->handleRect = &zd::RectTransform::Of(*handle);
  // Comes after both rectangles are assigned, so the fill and the handle can follow the starting
  // value. No change event is raised.
  s->SetValueWithoutNotify(0.65f);
}

}  // namespace

void RegisterSandboxScene(zd::Engine& engine) {
  // The builder captures nothing, so it can run whenever the scene is loaded without depending on
  // the state at registration.
  engine.scenes.Register(kSandboxScene, [](zd::Scene& scene) {
    zd::GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 14, -17};
    // From 14 up and 17 back, a pitch of 38 degrees meets the ground about 17.9 ahead, near z 0.9.
    // That aims the view at the wall, with the board in front of it and the monsters behind.
    cam->transform.SetLocalEulerAngles({38, 0, 0});
    auto* camera = cam->AddComponent<zd::Camera>();
    // Taken from environment 0, the one BuildField builds, so the two indices should change
    // together. Only the colour channels are copied; alpha keeps its default.
    const zd::Color sky = EnvironmentSkyColor(0);
    camera->backgroundColor = {sky.r, sky.g, sky.b};
    BuildField(scene);
    BuildOverlay(scene);
  });
}

}  // namespace content
