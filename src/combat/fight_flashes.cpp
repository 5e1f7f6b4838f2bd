/*
 * Drives short visual effects, each a component that counts its own time. The hurt flash lights
 * the models under its parent, the muzzle flash watches the ammo count of the gun on its own
 * object, and the number popups share one running slot counter. The coin burst acts once, at its
 * start. The image fade runs on unscaled time and the other timed effects on game time.
 */
#include "combat/fight_flashes.h"

#include <algorithm>
#include <cmath>

#include "combat/enemy_gun.h"
#include "combat/idle_hunt_monster_controller.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/model.h"
#include "platform/ui/ui_image.h"
#include "ui/coin_flight.h"

namespace game {

// [SECTION] hits

void HurtFlash::Start() {
  SetFlash(1);
  const zd::Transform* parent = transform().parent();
  const auto* monster =
      parent ? parent->gameObject().GetComponent<idleHuntMonsterController>() : nullptr;
  if (!monster || !monster->isBoss) return;
  // A boss takes hits all the time: one flash now and then, not a flicker.
  static double last = -1e9;
  const double now = zd::Engine::Get().time.time;
  // The absolute difference lets the flash through when the clock has jumped well back, too.
  if (std::fabs(now - last) < kScreenFlashGap) return;
  if (zd::GameObject* f = zd::Engine::Get().scene.FindPath(kScreenFlash); f && !f->activeSelf()) {
    // The gap runs from a flash really shown; one missing or still on leaves `last` alone.
    last = now;
    f->SetActive(true);
  }
}

void HurtFlash::Update() {
  // Tested before time is added, so the frame that passes kTime still writes 0 and leaves the
  // models unlit.
  if (elapsed > kTime) return;
  elapsed += zd::Engine::Get().time.deltaTime;
  SetFlash(std::max(0.0f, 1 - elapsed / kTime));
}

void HurtFlash::SetFlash(float amount) {
  zd::Transform* parent = transform().parent();
  if (!parent) return;
  parent->gameObject().ForEachComponentInChildren<zd::Model>(false, [&](zd::Model& m) {
    if (&m.gameObject() != &gameObject()) m.flash = std::max(amount * 0.8f, 0.0f);
  });
}

void FadeOut::Update() {
  auto* image = gameObject().GetComponent<zd::Image>();
  elapsed_ += zd::Engine::Get().time.unscaledDeltaTime;
  if (image) image->color.a = peak * std::max(0.0f, 1 - elapsed_ / time);
  if (elapsed_ >= time) gameObject().SetActive(false);
}

// [SECTION] the gun

void MuzzleFlash::Update() {
  const auto* gun = gameObject().GetComponent<EnemyGun>();
  zd::GameObject* f = flash.Get();
  if (!gun || !f) return;
  // A drop in the count, say 10 to 9, is a shot; a refill raises it and shows nothing. At -1 no
  // count has been seen yet.
  if (lastShots_ >= 0 && gun->currentNumberBullet < lastShots_) shown_ = kTime;
  lastShots_ = gun->currentNumberBullet;
  shown_ -= zd::Engine::Get().time.deltaTime;
  const bool on = shown_ > 0;
  if (f->activeSelf() != on) f->SetActive(on);
}

// [SECTION] damage numbers and coins

zd::Vec2 PopupSpread::Offset(uint64_t index) {
  // Across and up from the hit, in turn: six numbers in a row stand apart.
  static constexpr zd::Vec2 kSlots[] = {{0, 0},          {-0.9f, 0.4f},  {0.9f, 0.4f},
                                        {-0.45f, 0.85f}, {0.45f, 0.85f}, {0, 1.25f}};
  return kSlots[index % (sizeof kSlots / sizeof kSlots[0])];
}

void PopupSpread::Start() {
  // Each number the next slot: a burst of hits fans out instead of piling up.
  static uint64_t shown = 0;
  const zd::Vec2 slot = Offset(shown++);
  zd::Vec3 right{1, 0, 0};
  if (const zd::Camera* cam = zd::Camera::main()) right = cam->transform().right();
  transform().SetPosition(transform().position() + right * slot.x + zd::Vec3{0, slot.y, 0});
  baseScale_ = transform().localScale.x;
  transform().localScale = zd::Vec3::One() * (baseScale_ * kPop);
}

void PopupSpread::Update() {
  if (elapsed_ >= kPopTime) return;
  elapsed_ += zd::Engine::Get().time.deltaTime;
  const float t = std::min(elapsed_ / kPopTime, 1.0f);
  // Shrinks from 1.5 times the template's scale to 1; halfway it is 1.25.
  transform().localScale = zd::Vec3::One() * (baseScale_ * (kPop + (1 - kPop) * t));
}

void CoinsToPurse::Start() {
  const zd::Camera* cam = zd::Camera::main();
  if (!cam) return;
  const zd::Vec3 s = cam->WorldToScreenPoint(transform().position());
  // Only a point in front of the camera has a usable screen position.
  if (s.z > 0) CoinFlight::Launch(count, {s.x, s.y});
}

}  // namespace game
