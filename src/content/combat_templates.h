// The combat side of the game's templates: the parts that go onto the hero and monster
// templates, the gun, and the prefabs of projectiles, bullets, skills, effects, the ground
// and the barrier. Placeholder models of primitives.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "combat/combat_tuning.h"
#include "persistence/type_player.h"

namespace zd {
class Engine;
class GameObject;
}  // namespace zd

namespace content {

// Resource paths of the combat templates.
inline constexpr const char* kSpearPath = "Weapons/Spear";
inline constexpr const char* kArrowPath = "Weapons/Arrow";
inline constexpr const char* kMagicBoltPath = "Weapons/MagicBolt";
inline constexpr const char* kGunBulletPath = "Guns/BulletGunEnemy";
inline constexpr const char* kRobotPath = "Skills/Robot";
inline constexpr const char* kRobotMissilePath = "Skills/BulletRobot";
inline constexpr const char* kPlanePath = "Skills/MayBay";
inline constexpr const char* kBombPath = "Skills/BulletMayBay";
inline constexpr const char* kRobotArrivalPath = "Skills/EffectXuatHienRobot";
inline constexpr const char* kPlaneArrivalPath = "Skills/EffectXuatHienMayBay";
inline constexpr const char* kGroundPath = "Scene/Collider_Ground";
inline constexpr const char* kBarrierPath = "Scene/wallBrick";
// The session's effect templates (its default resource paths).
inline constexpr const char* kDamagePopupPath = "Effects/MonsterDmgNormalTxt";
inline constexpr const char* kCriticalPopupPath = "Effects/MonsterDmgCriticalTxt";
inline constexpr const char* kCoinBlastPath = "Effects/RabbitCoinBlast";
inline constexpr const char* kCrownEffectPath = "Effects/BossCrownEffect";
inline constexpr int kGunCount = 8;
// How high the gun's barrel stands on its post (the y of the tuned gun position).
inline constexpr float kGunStandHeight = 0.8f;
// "Guns/Gun0" .. "Guns/Gun7"
std::string GunTemplatePath(int gun);

// Registers every combat template, with the combat values of the built-in tuning or of
// `tuningRoot` (the whole tuning file).
void RegisterCombatTemplates(zd::Engine& engine);
void RegisterCombatTemplates(zd::Engine& engine, const nlohmann::ordered_json& tuningRoot);

// The fighting parts of a hero template (call while building it): the behaviour's kind,
// level, weapon (attrib.type), reach and pace, throw point, weapon in hand, shields, body
// shape (tag "Player"), a melee hero's hit shape, health bar and scale tween, and the state
// machine. Keeps what the template already has (behaviour, health bar object, collider);
// a second call changes nothing.
void AddHeroCombatParts(zd::GameObject& hero, game::TYPE_PLAYER kind, int level);
void AddHeroCombatParts(zd::GameObject& hero, game::TYPE_PLAYER kind, int level,
                        const game::CombatTuning& tuning);

// The fighting parts of a monster template: tag "animals", a trigger box over the whole
// model, body parts mirroring the model ("animalsBody" boxes, "animalsHead" spheres, an
// "animalShield" on shielded kinds) with kinematic bodies, a health bar, a crown (kept if
// set; shown from the start for a boss-only template) and the state machine.
void AddMonsterCombatParts(zd::GameObject& monster, int kind, bool boss = false);
void AddMonsterCombatParts(zd::GameObject& monster, int kind, bool boss,
                           const game::CombatTuning& tuning);

// Makes a gun model the player's gun: EnemyGun with its two muzzles and the bullet.
void AddGunCombatParts(zd::GameObject& gun, int gunIndex);
void AddGunCombatParts(zd::GameObject& gun, int gunIndex, const game::CombatTuning& tuning);

// Wraps the hero templates "Heroes/Player..." and monster templates "Monsters/Monster..."
// already registered so every copy gets its combat parts. For wiring the game templates
// without changing their builders.
void AddCombatToGameTemplates(zd::Engine& engine, const game::CombatTuning& tuning);

}  // namespace content
