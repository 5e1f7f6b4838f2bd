// The shared objects combat behaviours talk to, looked up at the moment of use: the
// session (and through it the display), the sound manager and the preference store.
#pragma once

#include <string_view>

#include "platform/math.h"

namespace zd {
class GameObject;
class Transform;
}  // namespace zd

namespace game {

class FightState;
class idleHeroGameManager;
class SoundManager;

namespace combat {

// None when no live session / sound manager exists (tests, other scenes).
idleHeroGameManager* Session();
SoundManager* Sound();

// The session's fight state; false without a session.
const FightState* Fight();
bool IsEndGame();
bool IsGameOver();  // the result is shown, won or lost

// The save record's music switch (on when there is no record yet).
bool IsMusicOn();

// Copies the template at `path` at a world position and rotation; nullptr (logged) when
// there is no such template.
zd::GameObject* Spawn(std::string_view path, zd::Vec3 position, zd::Quat rotation,
                      zd::Transform* parent = nullptr);

// Makes the button on the object interactable again (a skill gives its button back).
void SetButtonInteractable(zd::GameObject* buttonObject, bool value);

// The explosion of missiles, bombs and the robot's leaving: sound (when asked) and the
// "Skills/Fireball" template at the position.
void Explosion(zd::Vec3 position, bool withSound);

}  // namespace combat
}  // namespace game
