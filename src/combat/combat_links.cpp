/*
 * Gives combat code null-tolerant access to the session, its fight state and the sound manager,
 * plus a few shared actions. Each lookup goes through the current instance, so callers follow a
 * change of session.
 */
#include "combat/combat_links.h"

#include <string>

#include "combat/combat_paths.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/ui_button.h"
#include "services/sound_manager.h"
#include "session/idle_hero_game_manager.h"

namespace game::combat {

idleHeroGameManager* Session() { return idleHeroGameManager::Instance.Get(); }

SoundManager* Sound() { return SoundManager::instance.Get(); }

const FightState* Fight() {
  const idleHeroGameManager* s = Session();
  // Points into the session itself, so it must not be kept beyond the session's life.
  return s ? &s->fight : nullptr;
}

bool IsEndGame() {
  const FightState* f = Fight();
  // Without a session this reads as a fight still running.
  return f && f->endGame();
}

bool IsGameOver() {
  const FightState* f = Fight();
  return f && f->over();
}

bool IsMusicOn() { return SoundManager::IsMusicOn(); }

zd::GameObject* Spawn(std::string_view path, zd::Vec3 position, zd::Quat rotation,
                      zd::Transform* parent) {
  return zd::Engine::Get().Instantiate(path, position, rotation, parent);
}

void SetButtonInteractable(zd::GameObject* buttonObject, bool value) {
  if (!buttonObject) return;
  if (auto* b = buttonObject->GetComponent<zd::Button>()) b->interactable = value;
}

void Explosion(zd::Vec3 position, bool withSound) {
  // A missing sound manager only silences the explosion; the fireball is spawned either way.
  if (withSound)
    if (SoundManager* s = Sound()) s->ExploinAudioBtn();
  Spawn(kFireball, position, zd::Quat::Identity());
}

}  // namespace game::combat
