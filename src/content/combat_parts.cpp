// The combat parts added to the hero, monster and gun templates.
#include <algorithm>
#include <string>

#include "combat/enemy_gun.h"
#include "combat/idle_hunt_hero_controller.h"
#include "combat/idle_hunt_monster_controller.h"
#include "content/combat_animators.h"
#include "content/combat_build.h"
#include "content/combat_templates.h"
#include "content/game_templates.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/model.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "platform/ui/ui_image.h"

namespace content {

namespace {

using namespace combat_build;
using game::TYPE_PLAYER;

constexpr zd::Color kHealthGreen{0.3f, 0.85f, 0.3f};
constexpr zd::Color kHealthRed{0.9f, 0.2f, 0.15f};
constexpr zd::Color kBarBack{0.12f, 0.12f, 0.12f};
constexpr float kFightScaleUp = 0.2f;  // added to a melee hero's scale when it runs out
constexpr float kFightScaleTime = 0.3f;

template <typename T>
T* GetOrAdd(zd::GameObject& g) {
  if (T* c = g.GetComponent<T>()) return c;
  return g.AddComponent<T>();
}

void SetController(zd::GameObject& g, std::shared_ptr<const zd::AnimatorController> c) {
  GetOrAdd<zd::Animator>(g)->SetController(std::move(c));
}

// The look library's weapon, when the hero wears one ("HeroBody/HeroWeapon").
bool HasLookWeapon(const zd::GameObject& hero) {
  const zd::Transform* body = hero.transform.Find("HeroBody");
  return body && body->Find("HeroWeapon");
}

// The hand object the thrown spear leaves and comes back to. A look shows its own weapon,
// so the hand then draws nothing.
zd::GameObject* HeldWeapon(zd::Scene& scene, zd::GameObject& hero, TYPE_PLAYER kind) {
  zd::GameObject* hand = Child(scene, hero, "handSpear", {0.38f, 0.85f, 0.15f});
  if (HasLookWeapon(hero)) return hand;
  auto* model = hand->AddComponent<zd::Model>();
  switch (kind) {
    case TYPE_PLAYER::NEAR:  // a sword
      model->AddBox({0, 0.3f, 0}, {0.08f, 0.6f, 0.03f}, kSteel);
      model->AddBox({0, 0, 0}, {0.25f, 0.05f, 0.06f}, kGold);
      break;
    case TYPE_PLAYER::FAR:  // an arrow ready on the string
      model->Add(zd::PrimitiveType::Cylinder, {0, 0, 0.2f}, {0.04f, 0.3f, 0.04f}, kWood,
                 {90, 0, 0});
      break;
    case TYPE_PLAYER::MAGE:  // a glowing orb
      model->AddSphere({0, 0.1f, 0}, 0.22f, {0.7f, 0.5f, 1.0f}).emissive = true;
      break;
  }
  return hand;
}

// The shield on the back and in the hand, which the hero swaps while it fights. A look
// carries its shield on the arm already: the two objects stay for the swap, unseen.
void Shields(zd::Scene& scene, zd::GameObject& hero, game::idleHuntHeroController& h) {
  const bool drawn = !HasLookWeapon(hero);
  if (!h.shieldBack) {
    zd::GameObject* back = Child(scene, hero, "shieldBack", {0, 0.85f, -0.3f});
    if (drawn) back->AddComponent<zd::Model>()->AddBox({}, {0.45f, 0.55f, 0.08f}, kGold);
    h.shieldBack = back;
  }
  if (!h.shieldHand) {
    zd::GameObject* held = Child(scene, hero, "shieldHand", {-0.35f, 0.75f, 0.3f});
    if (drawn) held->AddComponent<zd::Model>()->AddBox({}, {0.45f, 0.55f, 0.08f}, kGold);
    held->SetActive(false);
    h.shieldHand = held;
  }
}

void MeleeParts(zd::Scene& scene, zd::GameObject& hero, game::idleHuntHeroController& h) {
  zd::GameObject* attack = Child(scene, hero, "AttackColliderObj", {0, 0.6f, 0.55f});
  auto* shape = attack->AddComponent<zd::BoxCollider>();
  shape->isTrigger = true;
  shape->size = {0.9f, 1.2f, 1.0f};
  attack->AddComponent<game::HeroHitShape>();
  h.AttackColliderObj = attack;

  zd::GameObject* bar = h.ObjectHP.Get();
  if (!bar) {
    bar = Child(scene, hero, "ObjectHP", {0, 1.9f, 0});
    bar->AddComponent<zd::Model>()->AddBox({}, {0.9f, 0.1f, 0.05f}, kBarBack);
    bar->SetActive(false);
    h.ObjectHP = bar;
  }
  const bool hasFill = bar->transform.childCount() > 0 &&
                       bar->transform.GetChild(0)->gameObject().GetComponent<zd::Image>();
  if (!hasFill) AddBarFill(scene, *bar, 0.86f, kHealthGreen);

  auto* tween = hero.AddComponent<zd::TweenAnimation>();
  tween->animationId = game::idleHuntHeroController::kScaleTweenId;
  tween->kind = zd::TweenKind::Scale;
  tween->relative = true;
  tween->endValue = zd::Vec3::One() * kFightScaleUp;
  tween->duration = kFightScaleTime;
  tween->ease = zd::Ease::OutBack;
  tween->autoPlay = false;
}

// A model part's bounds in the object's frame, as an axis-aligned box.
struct PartBox {
  zd::PrimitiveType type;
  zd::Vec3 center, size;
};

PartBox PartExtent(const zd::ModelPart& p) {
  zd::Vec3 size = p.scale;
  if (p.type == zd::PrimitiveType::Capsule || p.type == zd::PrimitiveType::Cylinder)
    size.y *= 2;  // unit capsules and cylinders are 2 high
  return {p.type, p.position, size};
}

// Bounds of a look's part model in the monster's frame, parts' and objects' turns included.
bool LookPartBox(const zd::GameObject& monster, const zd::Transform& part, PartBox& out) {
  const auto* model = part.gameObject().GetComponent<zd::Model>();
  if (!model || model->parts.empty()) return false;
  zd::Vec3 lo = zd::Vec3::One() * 1e9f, hi = zd::Vec3::One() * -1e9f;
  for (const zd::ModelPart& p : model->parts) {
    const zd::Vec3 half = PartExtent(p).size * 0.5f;
    for (int corner = 0; corner < 8; ++corner) {
      const zd::Vec3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                           corner & 4 ? half.z : -half.z};
      const zd::Vec3 at = monster.transform.InverseTransformPoint(
          part.TransformPoint(p.position + p.rotation * local));
      for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(lo[a], at[a]);
        hi[a] = std::max(hi[a], at[a]);
      }
    }
  }
  out.center = (lo + hi) * 0.5f;
  out.size = hi - lo;
  return true;
}

// A look built on the monster (or on its look pivot): its "animalsBody" becomes the body
// box and its "animalsHead" a head sphere as wide as the head's mean extent.
std::vector<PartBox> LookBoxes(const zd::GameObject& monster) {
  std::vector<PartBox> out;
  const zd::Transform* frame = monster.transform.Find(kMonsterLookPivot);
  if (!frame) frame = &monster.transform;
  PartBox box{};
  if (const zd::Transform* body = frame->Find("animalsBody");
      body && LookPartBox(monster, *body, box)) {
    box.type = zd::PrimitiveType::Box;
    out.push_back(box);
  }
  if (const zd::Transform* head = frame->Find("animalsHead");
      head && LookPartBox(monster, *head, box)) {
    box.type = zd::PrimitiveType::Sphere;
    box.size = zd::Vec3::One() * ((box.size.x + box.size.y + box.size.z) / 3);
    out.push_back(box);
  }
  return out;
}

// The model's parts in the object's frame, as axis-aligned boxes (rotation ignored), or
// the look's body and head when the object has no model of its own.
std::vector<PartBox> ModelBoxes(const zd::GameObject& g) {
  std::vector<PartBox> out;
  if (const auto* model = g.GetComponent<zd::Model>())
    for (const zd::ModelPart& p : model->parts) out.push_back(PartExtent(p));
  if (out.empty()) out = LookBoxes(g);
  if (out.empty()) {
    out.push_back({zd::PrimitiveType::Box, {0, 0.45f, 0}, {0.8f, 0.7f, 1.0f}});
    out.push_back({zd::PrimitiveType::Sphere, {0, 0.95f, 0.45f}, {0.5f, 0.5f, 0.5f}});
  }
  return out;
}

zd::GameObject* BodyPart(zd::Scene& scene, zd::GameObject& monster, const std::string& name,
                         const char* tag, zd::Vec3 center) {
  zd::GameObject* part = Child(scene, monster, name, center);
  part->tag = tag;
  auto* body = part->AddComponent<zd::Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  return part;
}

}  // namespace

// [SECTION] heroes

void AddHeroCombatParts(zd::GameObject& hero, TYPE_PLAYER kind, int level) {
  AddHeroCombatParts(hero, kind, level, game::CombatTuning{});
}

void AddHeroCombatParts(zd::GameObject& hero, TYPE_PLAYER kind, int level,
                        const game::CombatTuning& tuning) {
  if (hero.transform.Find("shotPos")) return;  // added already
  zd::Scene& scene = hero.scene();
  if (hero.tag == "Untagged") hero.tag = "Player";
  auto* h = GetOrAdd<game::idleHuntHeroController>(hero);
  h->typePlayer = kind;
  h->heroLevel = level;
  h->repeatAttackDelay = tuning.repeatAttackDelay;
  h->speedPlayer = tuning.speedPlayer;
  h->spearPrefab = kind == TYPE_PLAYER::MAGE ? kMagicBoltPath : kSpearPath;
  h->arrowPrefab = kArrowPath;
  switch (kind) {
    case TYPE_PLAYER::NEAR:
      h->attrib.type = game::HERO_TYPE::SINGLE_SWORD;
      h->attackDistance = game::idleHuntHeroController::kMeleeReach;
      h->attackAngle = 60;
      break;
    case TYPE_PLAYER::FAR:
      h->attrib.type = level >= 6 ? game::HERO_TYPE::CROSSBOW : game::HERO_TYPE::BOW;
      h->attackDistance = tuning.attackDistanceFar;
      h->attackAngle = 30;
      break;
    case TYPE_PLAYER::MAGE:
      h->attrib.type = game::HERO_TYPE::SPEAR;
      h->attackDistance = tuning.attackDistancePhep;
      h->attackAngle = 30;
      break;
  }

  // The body monsters run into (one shape only: each shape would count its own contact).
  if (!hero.GetComponent<zd::Collider>()) {
    auto* body = hero.AddComponent<zd::CapsuleCollider>();
    body->isTrigger = true;
    body->center = {0, 0.7f, 0};
    body->radius = 0.3f;
    body->height = 1.4f;
  }
  h->shotPos = Child(scene, hero, "shotPos", {0.3f, 1.25f, 0.3f});
  h->handSpear = HeldWeapon(scene, hero, kind);
  if (kind == TYPE_PLAYER::NEAR) {
    Shields(scene, hero, *h);
    MeleeParts(scene, hero, *h);
    SetController(hero, MeleeHeroController());
  } else {
    SetController(hero, RangedHeroController());
  }
}

// [SECTION] monsters

void AddMonsterCombatParts(zd::GameObject& monster, int kind, bool boss) {
  AddMonsterCombatParts(monster, kind, boss, game::CombatTuning{});
}

void AddMonsterCombatParts(zd::GameObject& monster, int kind, bool boss,
                           const game::CombatTuning& tuning) {
  if (monster.transform.Find("HPBar")) return;  // added already
  zd::Scene& scene = monster.scene();
  monster.tag = "animals";
  auto* m = GetOrAdd<game::idleHuntMonsterController>(monster);
  m->MaxTimerDie = tuning.MaxTimerDie;

  const std::vector<PartBox> boxes = ModelBoxes(monster);
  zd::Vec3 lo = boxes.front().center - boxes.front().size * 0.5f;
  zd::Vec3 hi = boxes.front().center + boxes.front().size * 0.5f;
  for (const PartBox& b : boxes)
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], b.center[a] - b.size[a] * 0.5f);
      hi[a] = std::max(hi[a], b.center[a] + b.size[a] * 0.5f);
    }
  const zd::Vec3 center = (lo + hi) * 0.5f, size = hi - lo;

  // Body parts mirror the model: spheres are heads, everything else body.
  int n = 0;
  for (const PartBox& b : boxes) {
    const bool head = b.type == zd::PrimitiveType::Sphere;
    zd::GameObject* part = BodyPart(scene, monster, (head ? "Head" : "Body") + std::to_string(n++),
                                    head ? "animalsHead" : "animalsBody", b.center);
    if (head) {
      part->AddComponent<zd::SphereCollider>()->radius = 0.5f * b.size.x;
    } else {
      part->AddComponent<zd::BoxCollider>()->size = b.size;
    }
  }
  // A shield towards the base; hits on it still count. A look carries its own (on the kinds
  // that have one), so the shape takes its bounds and draws nothing; without a look every
  // fifth kind has a plain one.
  const zd::Transform* lookFrame = monster.transform.Find(kMonsterLookPivot);
  if (!lookFrame) lookFrame = &monster.transform;
  const zd::Transform* lookShield = lookFrame->Find("animalShield");
  const bool hasLook = lookFrame->Find("animalsBody") != nullptr;
  PartBox shieldBox{};
  if (lookShield && LookPartBox(monster, *lookShield, shieldBox)) {
    zd::GameObject* shield = BodyPart(scene, monster, "Shield", "animalShield", shieldBox.center);
    shield->AddComponent<zd::BoxCollider>()->size = shieldBox.size;
  } else if (!hasLook && kind % 5 == 4) {
    zd::GameObject* shield =
        BodyPart(scene, monster, "Shield", "animalShield", {center.x, center.y, lo.z - 0.08f});
    const zd::Vec3 s{size.x * 0.8f, size.y * 0.7f, 0.1f};
    shield->AddComponent<zd::BoxCollider>()->size = s;
    shield->AddComponent<zd::Model>()->AddBox({}, s, kSteel);
  }

  if (!monster.GetComponent<zd::BoxCollider>()) {
    auto* box = monster.AddComponent<zd::BoxCollider>();
    box->isTrigger = true;
    box->center = center;
    box->size = size;
  }

  zd::GameObject* bar = Child(scene, monster, "HPBar", {0, hi.y + 0.35f, 0});
  bar->AddComponent<zd::Model>()->AddBox({}, {1.0f, 0.12f, 0.04f}, kBarBack);
  m->currentHP = AddBarFill(scene, *bar, 0.96f, kHealthRed);

  if (!m->boosCrown) {
    zd::GameObject* crown = Child(scene, monster, "boosCrown", {0, hi.y + 0.1f, 0});
    crown->AddComponent<zd::Model>()->Add(zd::PrimitiveType::Cone, {}, {0.4f, 0.3f, 0.4f}, kGold);
    crown->SetActive(false);
    m->boosCrown = crown;
  }
  if (boss) m->boosCrown->SetActive(true);

  SetController(monster, MonsterController());
}

// [SECTION] guns

void AddGunCombatParts(zd::GameObject& gun, int gunIndex) {
  AddGunCombatParts(gun, gunIndex, game::CombatTuning{});
}

void AddGunCombatParts(zd::GameObject& gun, int /*gunIndex*/, const game::CombatTuning& tuning) {
  zd::Scene& scene = gun.scene();
  auto* g = GetOrAdd<game::EnemyGun>(gun);
  g->BulletGunEnemy = kGunBulletPath;
  g->MaxTimerFire = tuning.MaxTimerFire;
  auto muzzle = [&](const char* name, float x) {
    if (zd::Transform* t = gun.transform.Find(name)) return &t->gameObject();
    return Child(scene, gun, name, {x, 0.1f, 0.9f});
  };
  g->PointShooterLeft = muzzle("PointShooterLeft", -0.15f);
  g->PointShooterRight = muzzle("PointShooterRight", 0.15f);
}

// [SECTION] wiring the game templates

void AddCombatToGameTemplates(zd::Engine& engine, const game::CombatTuning& tuning) {
  auto wrap = [&engine](const std::string& path, auto add) {
    const zd::PrefabFactory* found = engine.prefabs.Lookup(path);
    if (!found) return;
    zd::PrefabFactory inner = *found;  // copied: Register replaces the stored one
    engine.prefabs.Register(path, [inner, add](zd::Scene& scene, zd::Transform* parent) {
      zd::GameObject* g = inner(scene, parent);
      if (g) add(*g);
      return g;
    });
  };
  for (int kind = 0; kind < 3; ++kind)
    for (int level = 1; level <= kHeroLevels; ++level)
      wrap(HeroTemplatePath(kind, level), [kind, level, tuning](zd::GameObject& g) {
        AddHeroCombatParts(g, static_cast<TYPE_PLAYER>(kind), level, tuning);
      });
  for (int kind = 0; kind < SceneTuning::kMonsterKinds; ++kind)
    wrap(MonsterTemplatePath(kind),
         [kind, tuning](zd::GameObject& g) { AddMonsterCombatParts(g, kind, false, tuning); });
}

}  // namespace content
