/*
 * Places a unit, then its arrival effect, and reports whether the unit came into being. The start
 * point and the unit copy are checked before the effect is made, so a failed launch shows no
 * effect and leaves effectOut untouched.
 */
#include "combat/skill_launch.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace game::combat {

namespace {

constexpr const char* kSkillParent = "spawnPosGrp_Chan";
constexpr float kRobotEffectLifetime = 0.5f;
constexpr float kPlaneEffectLifetime = 1.0f;

}  // namespace

bool LaunchSkillUnit(SkillUnit kind, const std::string& unit, const std::string& effect,
                     const zd::Handle<zd::GameObject>& at, zd::Handle<zd::GameObject>& effectOut) {
  zd::Engine& engine = zd::Engine::Get();
  if (!at) {
    zd::Log::Error("skills: no start point for \"" + unit + "\"");
    return false;
  }
  const zd::Vec3 position = at->transform.position();
  // The unit keeps its template's rotation.
  zd::GameObject* copy = engine.Instantiate(unit, nullptr);
  if (!copy) return false;
  copy->transform.SetPosition(position);
  // Without this group the unit simply has no parent, and the launch still succeeds.
  if (zd::GameObject* parent = engine.scene.FindByName(kSkillParent))
    copy->transform.SetParent(&parent->transform, true);
  effectOut = engine.Instantiate(effect, position, zd::Quat::Identity());
  const float lifetime = kind == SkillUnit::Robot ? kRobotEffectLifetime : kPlaneEffectLifetime;
  // A missing effect does not fail the launch either; the caller gets an empty handle.
  if (effectOut) engine.Destroy(effectOut.Get(), lifetime);
  return true;
}

}  // namespace game::combat
