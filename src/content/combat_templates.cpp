// The prefabs of the fight: projectiles, the guns and their bullet, the robot and the
// plane with their missile and bomb, the ground, the barrier and the effects.
#include "content/combat_templates.h"

#include <nlohmann/json.hpp>

#include "combat/bomb_sight.h"
#include "combat/bullet_gun_enemy.h"
#include "combat/bullets.h"
#include "combat/combat_paths.h"
#include "combat/effect_lifetimes.h"
#include "combat/fight_flashes.h"
#include "combat/may_bay_control.h"
#include "combat/robot_control.h"
#include "content/collision_layers.h"
#include "content/combat_build.h"
#include "content/looks/gun_looks.h"
#include "content/looks/world_looks.h"
#include "content/scene_tuning.h"
#include "platform/engine.h"
#include "platform/model.h"
#include "platform/physics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/particle_effect.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/trail_effect.h"
#include "platform/ui/ui_text.h"

namespace content {

namespace {

using namespace combat_build;
using zd::GameObject;
using zd::PrimitiveType;
using zd::Scene;
using zd::Transform;

constexpr float kDongBangLife = 30;  // a safety net: the monster removes it when the freeze ends
// The lowest monster's top is 0.55 above its feet, the missile's aim 1.2: this reaches it
// from the aim point with room for the missile's last step (16 units/s in 1/60 s).
constexpr float kMissileFuseRadius = 0.8f;

// [SECTION] projectiles

template <typename Flight>
GameObject* Projectile(Scene& scene, Transform* parent, const char* name, float length,
                       float thickness, zd::Color color, zd::Color trailColor) {
  // Spear and arrow share this builder. The template argument is the behaviour that flies the
  // object, and everything is laid out along +z, the direction the tip points.
  GameObject* g = scene.CreateObject(name, parent);
  g->AddComponent<Flight>();
  g->AddComponent<zd::BoxCollider>()->size = {thickness * 2, thickness * 2, length};
  auto* model = g->AddComponent<zd::Model>();
  // Unit cylinders are 2 high along y, so half the length goes into the y scale and the 90 degree
  // turn lays the shaft along z. A spear of length 1.3 gets a scale of 0.65, which gives 1.3
  // again.
  model->Add(PrimitiveType::Cylinder, {}, {thickness, length * 0.5f, thickness}, color, {90, 0, 0});
  // The head is centred on the front end of the shaft, at z 0.65 for the spear.
  model->Add(PrimitiveType::Cone, {0, 0, length * 0.5f},
             {thickness * 2.5f, thickness * 4, thickness * 2.5f}, kSteel, {90, 0, 0});
  GameObject* trail = Child(scene, *g, "trail");
  auto* t = trail->AddComponent<zd::TrailEffect>();
  t->time = 0.25f;
  t->startWidth = thickness * 2;
  t->startColor = trailColor;
  return g;
}

// Carries the same Bullets behaviour as the spear and the arrow, so a mage's shot flies by the
// same code and differs only in shape and look.
GameObject* MagicBolt(Scene& scene, Transform* parent) {
  GameObject* g = scene.CreateObject("MagicBolt", parent);
  g->AddComponent<game::Bullets>();
  g->AddComponent<zd::BoxCollider>()->size = {0.3f, 0.3f, 0.5f};
  g->AddComponent<zd::Model>()->AddSphere({}, 0.3f, {0.75f, 0.5f, 1.0f}).emissive = true;
  GameObject* trail = Child(scene, *g, "trail");
  auto* t = trail->AddComponent<zd::TrailEffect>();
  t->time = 0.35f;
  t->startWidth = 0.25f;
  t->startColor = {0.7f, 0.45f, 1.0f, 0.8f};
  return g;
}

// [SECTION] guns and skills

GameObject* Gun(Scene& scene, Transform* parent, int index, const game::CombatTuning& tuning) {
  GameObject* g = scene.CreateObject("EnemyGun" + std::to_string(index), parent);
  // The gun shop's gun of that index on its turret post; the bullets leave its barrel.
  const GunLookParts look = BuildGunLook(*g, index, kGunStandHeight);
  // Both points must exist before AddGunCombatParts runs. It reuses children with these names and
  // otherwise makes its own at a fixed offset, which would not match this gun's barrel.
  Child(scene, *g, "PointShooterLeft", look.muzzleLeft);
  Child(scene, *g, "PointShooterRight", look.muzzleRight);
  AddGunCombatParts(*g, index, tuning);
  // A flash at the barrel's tip at each shot.
  GameObject* flash = Child(scene, *g, "MuzzleFlash", (look.muzzleLeft + look.muzzleRight) * 0.5f);
  auto* fire = flash->AddComponent<zd::Model>();
  fire->AddSphere({0, 0, 0.15f}, 0.5f, {1.0f, 0.85f, 0.35f, 0.9f}).emissive = true;
  fire->Add(PrimitiveType::Cone, {0, 0, 0.45f}, {0.35f, 0.7f, 0.35f}, {1.0f, 0.6f, 0.2f, 0.85f},
            {90, 0, 0})
      .emissive = true;
  // Starts hidden, so a newly placed gun shows no flash. MuzzleFlash gets the object to work with,
  // and its place halfway between the two muzzles serves guns with one barrel or two.
  flash->SetActive(false);
  g->AddComponent<game::MuzzleFlash>()->flash = flash;
  return g;
}

GameObject* GunBullet(Scene& scene, Transform* parent, const game::CombatTuning& tuning) {
  GameObject* g = scene.CreateObject("BulletGunEnemy", parent);
  // The speed is set on each spawned bullet from the tuning that was captured when the template
  // was registered.
  g->AddComponent<game::BulletGunEnemy>()->speedBullet = tuning.gunBulletSpeed;
  auto* shape = g->AddComponent<zd::SphereCollider>();
  shape->isTrigger = true;
  shape->radius = 0.15f;
  g->AddComponent<zd::Model>()->AddSphere({}, 0.26f, {1.0f, 0.9f, 0.4f}).emissive = true;
  // A streak behind it, so a shot reads as a shot.
  GameObject* trail = Child(scene, *g, "trail");
  auto* t = trail->AddComponent<zd::TrailEffect>();
  t->time = 0.15f;
  t->startWidth = 0.2f;
  t->startColor = {1.0f, 0.85f, 0.4f, 0.9f};
  // Zero alpha at the tail lets the streak fade out instead of ending in a hard edge.
  t->endColor = {1.0f, 0.5f, 0.2f, 0};
  return g;
}

GameObject* Robot(Scene& scene, Transform* parent) {
  GameObject* g = scene.CreateObject("Robot", parent);
  auto* robot = g->AddComponent<game::RobotControl>();
  // The robot holds the missile's template path, not an object, so that path has to be registered
  // too.
  robot->bulletRobot = kRobotMissilePath;
  auto* model = g->AddComponent<zd::Model>();
  model->castsBlobShadow = true;
  model->AddBox({0, 0.9f, 0}, {1.0f, 1.0f, 0.7f}, {0.45f, 0.5f, 0.58f});
  model->AddBox({0, 1.65f, 0}, {0.6f, 0.45f, 0.5f}, {0.55f, 0.6f, 0.68f});
  model->AddBox({0, 1.7f, 0.26f}, {0.4f, 0.1f, 0.02f}, {0.2f, 0.9f, 1.0f}).emissive = true;
  model->AddBox({-0.3f, 0.2f, 0}, {0.3f, 0.4f, 0.4f}, {0.3f, 0.32f, 0.38f});
  model->AddBox({0.3f, 0.2f, 0}, {0.3f, 0.4f, 0.4f}, {0.3f, 0.32f, 0.38f});
  // Runs twice, with side at -1 and then 1, which puts the arms at x -0.7 and 0.7. Each pass also
  // fills the robot's hand and flash fields for that side, so neither is left unset.
  for (int side = -1; side <= 1; side += 2) {
    const bool left = side < 0;
    const float x = 0.7f * static_cast<float>(side);
    GameObject* arm = Child(scene, *g, left ? "armLeft" : "armRight", {x, 1.0f, 0});
    arm->AddComponent<zd::Model>()->AddBox({0, 0, 0.2f}, {0.3f, 0.3f, 0.8f}, {0.35f, 0.38f, 0.45f});
    // The hand and the flash are children of the arm, so they follow when it moves. The arm's box
    // is centred at z 0.2 and 0.8 long, so it ends at 0.6 and the hand lies 0.1 in front of it.
    GameObject* hand = Child(scene, *arm, left ? "posHandLeft" : "posHandRight", {0, 0, 0.7f});
    GameObject* flash =
        Child(scene, *arm, left ? "EffectShot_Left" : "EffectShot_Right", {0, 0, 0.75f});
    flash->AddComponent<zd::Model>()->AddSphere({}, 0.35f, kFire).emissive = true;
    flash->SetActive(false);
    (left ? robot->posHandLeft : robot->posHandRight) = hand;
    (left ? robot->EffectShot_Left : robot->EffectShot_Right) = flash;
  }
  return g;
}

GameObject* Missile(Scene& scene, Transform* parent, const game::CombatTuning& tuning) {
  GameObject* g = scene.CreateObject("BulletRobot", parent);
  g->AddComponent<game::BulletRobot>()->speedBullet = tuning.robotMissileSpeed;
  // The missile closes on a point above the monster's feet that the smallest monsters do
  // not reach; its fuse reaches down from there into their bodies.
  auto* shape = g->AddComponent<zd::SphereCollider>();
  shape->isTrigger = true;
  // From an aim height of 1.2 the sphere reaches down to 0.4, which is 0.15 below a top at 0.55.
  // The radius is fixed while the speed comes from the tuning, so a faster missile, with its
  // longer steps, needs this sum done again.
  shape->radius = kMissileFuseRadius;
  auto* model = g->AddComponent<zd::Model>();
  model->Add(PrimitiveType::Cylinder, {}, {0.14f, 0.25f, 0.14f}, {0.85f, 0.85f, 0.9f}, {90, 0, 0});
  // The shaft is 0.5 long and ends at z -0.25, so the flame at -0.3 shows behind it.
  model->AddSphere({0, 0, -0.3f}, 0.16f, kFire).emissive = true;
  return g;
}

GameObject* Plane(Scene& scene, Transform* parent) {
  GameObject* g = scene.CreateObject("MayBay", parent);
  auto* plane = g->AddComponent<game::MayBayControl>();
  plane->bulletMayBay = kBombPath;
  auto* model = g->AddComponent<zd::Model>();
  const zd::Color body{0.35f, 0.5f, 0.35f};
  model->Add(PrimitiveType::Capsule, {}, {0.5f, 1.0f, 0.5f}, body, {90, 0, 0});
  model->AddBox({0, 0, 0.1f}, {3.0f, 0.08f, 0.6f}, body);
  model->AddBox({0, 0.25f, -0.85f}, {0.08f, 0.5f, 0.35f}, body);
  model->AddBox({0, 0, -0.9f}, {1.0f, 0.06f, 0.3f}, body);
  // Both drop points hang 0.2 below the wing's centre line and 0.6 to each side, well inside its
  // half span of 1.5.
  plane->posHand1 = Child(scene, *g, "posHand1", {-0.6f, -0.2f, 0.1f});
  plane->posHand2 = Child(scene, *g, "posHand2", {0.6f, -0.2f, 0.1f});
  g->AddComponent<game::BombSight>();  // lays each bomb on a monster of the road
  return g;
}

GameObject* Bomb(Scene& scene, Transform* parent) {
  GameObject* g = scene.CreateObject("BulletMayBay", parent);
  g->AddComponent<game::BulletMayBay>();
  auto* shape = g->AddComponent<zd::SphereCollider>();
  shape->isTrigger = true;
  shape->radius = 0.25f;
  g->AddComponent<zd::Rigidbody>()->useGravity = true;  // it falls by its body
  auto* model = g->AddComponent<zd::Model>();
  model->Add(PrimitiveType::Capsule, {}, {0.22f, 0.2f, 0.22f}, {0.2f, 0.22f, 0.2f});
  model->AddBox({0, 0.25f, 0}, {0.25f, 0.1f, 0.03f}, {0.2f, 0.22f, 0.2f});
  return g;
}

// [SECTION] scene pieces

GameObject* Ground(Scene& scene, Transform* parent) {
  GameObject* g = scene.CreateObject(game::combat::kGroundName, parent);
  // The box is 1 high, so a centre at -0.5 puts its top face exactly at y 0. Along z it runs from
  // -23 to 47, and along x from -20 to 20. It has no model and draws nothing.
  g->transform.localPosition = {0, -0.5f, 12};
  g->layer = kGroundLayer;
  g->AddComponent<zd::BoxCollider>()->size = {40, 1, 70};
  return g;
}

GameObject* Barrier(Scene& scene, Transform* parent) {
  GameObject* g = scene.CreateObject(game::combat::kTagBarrier, parent);
  g->tag = game::combat::kTagBarrier;
  g->layer = kBarrierLayer;
  // With a height of 1.2, a centre at 0.6 makes the shape stand on y 0. Change the two together.
  // It covers z 4.2 to 4.8.
  g->transform.localPosition = {0, 0.6f, 4.5f};
  const zd::Vec3 size{14, 1.2f, 0.6f};
  auto* box = g->AddComponent<zd::BoxCollider>();
  box->isTrigger = true;
  box->size = size;
  // The brick wall stands on the ground below the shape's centre and spans the shape.
  GameObject* look = scene.CreateObject("BarrierLook", &g->transform);
  // Takes back the height set above, so the look's origin comes to 0.6 - 0.6 = 0. It reads the
  // transform, so the root has to be placed before this line.
  look->transform.localPosition = {0, -g->transform.localPosition.y, 0};
  // Only the width is stretched to fit the shape; height and depth keep the look's own size. A
  // look 7 wide would get a factor of 2.
  look->transform.localScale = {size.x / kBarrierLookWidth, 1, 1};
  BuildBarrierLook(*look);
  return g;
}

// [SECTION] effects

GameObject* Burst(Scene& scene, Transform* parent, const char* name, zd::Color color, int count,
                  float speed, float duration) {
  // Sets no end for the object itself, so each builder that uses it adds a component with a
  // lifetime.
  GameObject* g = scene.CreateObject(name, parent);
  AddBurst(*g, color, count, speed, duration);
  return g;
}

GameObject* Explosion(Scene& scene, Transform* parent, const char* name, zd::Color color, int count,
                      float life) {
  // The particles get 60 percent of the object's life, so they are gone before it is removed. The
  // fireball, with a life of 1.0, has particles for 0.6 s and 0.4 s to spare.
  GameObject* g = Burst(scene, parent, name, color, count, 4, life * 0.6f);
  g->AddComponent<EffectExplosionControl>()->timeDestroy = life;
  return g;
}

GameObject* DongBang(Scene& scene, Transform* parent) {
  GameObject* g = scene.CreateObject("EffectDongBang", parent);
  // Relative to the parent, the ice spans y -0.1 to 1.2, so it closes around the feet as well. Its
  // colour is partly transparent, which keeps the frozen monster visible.
  g->transform.localPosition = {0, 0.55f, 0};
  g->AddComponent<zd::Model>()->AddBox({}, {1.2f, 1.3f, 1.3f}, kIce);
  g->AddComponent<stgEffectCommonTimer>()->moveTime = kDongBangLife;
  return g;
}

GameObject* DamageEnemy(Scene& scene, Transform* parent) {
  GameObject* g = Burst(scene, parent, "EffectDamageEnemy", {1.0f, 0.3f, 0.2f}, 8, 2, 0.35f);
  g->AddComponent<game::HurtFlash>();  // the monster it lands on lights up
  // A bright spark where the hit lands.
  GameObject* spark = Child(scene, *g, "spark");
  spark->AddComponent<zd::Model>()->AddSphere({}, 0.45f, {1.0f, 0.95f, 0.7f, 0.8f}).emissive = true;
  // The spark has a timer of its own and goes after 0.08 s, while the parent stays for 0.5 s, long
  // enough for the 0.35 s burst to finish.
  spark->AddComponent<stgEffectCommonTimer>()->moveTime = 0.08f;
  g->AddComponent<stgEffectCommonTimer>()->moveTime = 0.5f;
  return g;
}

GameObject* PunchPlayer(Scene& scene, Transform* parent) {
  GameObject* g = Burst(scene, parent, "EffectPunchPlayer", zd::Color::White(), 10, 3, 0.3f);
  // The damage numbers use this behaviour too and leave its flags at their defaults. Here the
  // flags mark the object as particles without text.
  auto* life = g->AddComponent<stgNormaHitEffect>();
  life->isHitTxt = false;
  life->isParticle = true;
  life->moveTime = 0.5f;
  return g;
}

// A number that rises and fades out over the monster; the session writes its text.
GameObject* Popup(Scene& scene, Transform* parent, const char* name, zd::Color color, int size) {
  GameObject* g = scene.CreateObject(name, parent);
  g->transform.SetLocalEulerAngles({40, 0, 0});  // towards the fight camera
  g->transform.localScale = zd::Vec3::One() * 0.01f;
  auto* canvas = g->AddComponent<zd::Canvas>();
  canvas->worldSpace = true;
  // At the scale of 0.01 the canvas covers 3.6 by 1.1 units, and a font size of 72 comes to about
  // 0.72 units. Changing the scale changes both.
  canvas->worldSize = {360, 110};
  canvas->sortOrder = 10;
  GameObject* label = scene.CreateObject("Text", &g->transform);
  // The label fills the whole canvas, so the text has its full width to use.
  zd::RectTransform::Of(*label).Stretch();
  auto* text = label->AddComponent<zd::Text>();
  text->fontSize = size;
  text->bold = true;
  text->color = color;
  g->AddComponent<stgNormaHitEffect>()->moveTime = 1;
  g->AddComponent<game::PopupSpread>();
  return g;
}

// For builders that need only the scene and the parent. Those that also take tuning or other
// values are registered through lambdas instead.
void Register(zd::Engine& engine, const char* path, GameObject* (*build)(Scene&, Transform*)) {
  engine.prefabs.Register(path, build);
}

}  // namespace

// Gun indexes start at 0, so index 2 gives "Guns/Gun2". Registration below builds its paths here,
// which keeps them in one form.
std::string GunTemplatePath(int gun) { return "Guns/Gun" + std::to_string(gun); }

// For callers with no tuning tree at hand: it loads one and leaves the registering to the overload
// below.
void RegisterCombatTemplates(zd::Engine& engine) {
  RegisterCombatTemplates(engine, LoadTuningJson(""));
}

// The tuning is worked out once, and the lambdas keep copies of it. They stay valid after this
// function returns, and later edits to the JSON tree reach no template until it is registered
// again.
void RegisterCombatTemplates(zd::Engine& engine, const nlohmann::ordered_json& tuningRoot) {
  const game::CombatTuning tuning = TuningOver<game::CombatTuning>(tuningRoot);
  auto& prefabs = engine.prefabs;

  prefabs.Register(kSpearPath, [](Scene& s, Transform* p) {
    return Projectile<game::Bullets>(s, p, "Spear", 1.3f, 0.05f, kWood, {1, 1, 1, 0.6f});
  });
  prefabs.Register(kArrowPath, [](Scene& s, Transform* p) {
    return Projectile<game::Bullets>(s, p, "Arrow", 0.8f, 0.03f, kWood, {1, 1, 0.8f, 0.6f});
  });
  Register(engine, kMagicBoltPath, MagicBolt);

  // The index is captured by value, because the loop is long over when a gun is spawned; each path
  // keeps its own number.
  for (int i = 0; i < kGunCount; ++i)
    prefabs.Register(GunTemplatePath(i),
                     [i, tuning](Scene& s, Transform* p) { return Gun(s, p, i, tuning); });
  prefabs.Register(kGunBulletPath,
                   [tuning](Scene& s, Transform* p) { return GunBullet(s, p, tuning); });

  Register(engine, kRobotPath, Robot);
  prefabs.Register(kRobotMissilePath,
                   [tuning](Scene& s, Transform* p) { return Missile(s, p, tuning); });
  Register(engine, kPlanePath, Plane);
  Register(engine, kBombPath, Bomb);

  Register(engine, kGroundPath, Ground);
  Register(engine, kBarrierPath, Barrier);

  Register(engine, game::combat::kEffectDongBang, DongBang);
  prefabs.Register(game::combat::kFireball, [](Scene& s, Transform* p) {
    return Explosion(s, p, "Fireball", kFire, 24, 1.0f);
  });
  Register(engine, game::combat::kEffectDamageEnemy, DamageEnemy);
  Register(engine, game::combat::kEffectPunchPlayer, PunchPlayer);
  // Damage numbers large enough to read on a phone.
  prefabs.Register(kDamagePopupPath, [](Scene& s, Transform* p) {
    return Popup(s, p, "MonsterDmgNormalTxt", {1.0f, 0.96f, 0.82f}, 72);
  });
  // Critical hits differ only in name, colour and size: 88 against 72, or about 0.88 units against
  // 0.72.
  prefabs.Register(kCriticalPopupPath, [](Scene& s, Transform* p) {
    return Popup(s, p, "MonsterDmgCriticalTxt", {1.0f, 0.85f, 0.2f}, 88);
  });
  prefabs.Register(kCoinBlastPath, [](Scene& s, Transform* p) {
    // The coins' behaviour is added on top of the explosion's own timer, so it has the object's
    // 1.2 s to work in, with particles for the first 0.72 s.
    GameObject* g = Explosion(s, p, "RabbitCoinBlast", kGold, 20, 1.2f);
    g->AddComponent<game::CoinsToPurse>();
    return g;
  });
  prefabs.Register(kCrownEffectPath, [](Scene& s, Transform* p) {
    return Explosion(s, p, "BossCrownEffect", kGold, 40, 1.5f);
  });
  // A life of 0.5 leaves the particles 0.3 s, half of what the plane's arrival below gets.
  prefabs.Register(kRobotArrivalPath, [](Scene& s, Transform* p) {
    return Explosion(s, p, "EffectXuatHienRobot", {0.4f, 0.8f, 1.0f}, 30, 0.5f);
  });
  prefabs.Register(kPlaneArrivalPath, [](Scene& s, Transform* p) {
    return Explosion(s, p, "EffectXuatHienMayBay", {0.8f, 0.9f, 1.0f}, 30, 1.0f);
  });
}

}  // namespace content
