// The heroes' models, built of primitives as children of a hero object.
//
//   content::BuildHeroLook(hero, kind, level);
//
// kind: 0 near (armour, sword and shield), 1 far (hooded spear thrower), 2 mage (robe,
// pointed hat, staff with a glowing orb). Each kind wears its own colour front and back
// (KindColor) so it reads from any side. level 1..10 (clamped) shows three ways: the model
// grows 3.5 % a level on top of the object's own scale; a badge above the head
// ("HeroBody/LevelBadge", a world canvas that turns to the camera) shows the level's number; the
// trim (helmet crest, shoulder pads, belt, hat band) goes bronze, iron, silver, gold, violet
// crystal every two levels.
//
// Frame: feet on y = 0, facing +z, about 1.55 high at level 1 (HeroLookHeight). The
// children are plain models: colliders, tags and behaviours stay with the template.
#pragma once

#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/ui/ui_types.h"

namespace content {

struct HeroLookParts {
  zd::Handle<zd::GameObject> body;    // "HeroBody": everything but the weapon; casts the shadow
  zd::Handle<zd::GameObject> weapon;  // "HeroWeapon": pivot at the right hand, to swing or hide
  float height = 0;                   // top of the level badge, local units (health bars above it)
};

HeroLookParts BuildHeroLook(zd::GameObject& hero, int kind, int level);

// The kind's own colour (near blue, far green, mage purple), unlit.
zd::Color HeroKindColor(int kind);
// Trim colour of a level (1..10).
zd::Color HeroTrimColor(int level);
// Height of the model's top (head or hat, without the badge) at a level, local units.
float HeroLookHeight(int kind, int level);

}  // namespace content
