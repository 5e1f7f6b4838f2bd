// A bullet of the player's gun: chases its monster a fixed step per frame, hits it once
// and goes; deleted 2 s after it appeared whatever happens.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {
class GameObject;
}

namespace game {

class BulletGunEnemy : public zd::Behaviour {
 public:
  static constexpr float kLifetime = 2.0f;
  static constexpr float kAimHeight = 0.4f;

  zd::Handle<zd::GameObject> target;
  float xOffset = 0;      // not used
  float yOffset = 0;      // not used
  float speedBullet = 1;  // units per frame

  void Start() override;
  void Update() override;
  void OnTriggerStay(zd::Collider& other) override;

 private:
  bool spent_ = false;  // hit once; the deletion waits for the frame's end
};

}  // namespace game
