// Resource paths and object names that combat code and scene content agree on.
#pragma once

namespace game::combat {

inline constexpr const char* kEffectDongBang = "Skills/EffectDongBang";
inline constexpr const char* kFireball = "Skills/Fireball";
inline constexpr const char* kEffectDamageEnemy = "Effects/EffectDamageEnemy";
inline constexpr const char* kEffectPunchPlayer = "Effects/EffectPunchPlayer";

// Tags.
inline constexpr const char* kTagMonster = "animals";
inline constexpr const char* kTagBody = "animalsBody";
inline constexpr const char* kTagHead = "animalsHead";
inline constexpr const char* kTagShield = "animalShield";
inline constexpr const char* kTagHero = "Player";
inline constexpr const char* kTagBarrier = "wallBrick";

// Names found in the scene.
inline constexpr const char* kGroundName = "Collider_Ground";
inline constexpr const char* kRobotButtonName = "Skill1Button";
inline constexpr const char* kPlaneButtonName = "Skill2Button";
inline constexpr const char* kPlaneEndName = "PosEndPlane";

}  // namespace game::combat
