/*
 * Pans its object while a finger is dragged outside a fight. A touch's first frame only records
 * the origin; later frames move the object by the offset from it.
 */
#include "ui/drag_move_camera.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "session/idle_hero_game_manager.h"

namespace game {

void DragMoveCamera::Update() {
  const idleHeroGameManager* session = idleHeroGameManager::Instance.Get();
  if (session && session->isGameStarted) return;
  const zd::Input& input = zd::Engine::Get().input;
  if (input.touchCount() == 0) return;
  const zd::Touch& touch = input.GetTouch(0);
  const zd::Vec3 position{touch.position.x, touch.position.y, 0};
  if (touch.phase == zd::TouchPhase::Began) {
    dragOrigin = position;
    isMouseDragging = true;
    return;
  }
  if (isMouseDragging) {
    // The origin stays where the finger came down, so a finger held still away from it keeps the
    // object moving.
    const zd::Vec3 offset = position - dragOrigin;
    const zd::Camera* cam = zd::Camera::main();
    // Without a main camera the offset becomes zero and nothing moves.
    const zd::Vec3 v = cam ? cam->ScreenToViewportPoint(offset) : zd::Vec3{};
    transform().Translate({v.x * dragSpeed, 0, v.y * dragSpeed}, zd::Space::World);
  }
  if (touch.phase == zd::TouchPhase::Ended || touch.phase == zd::TouchPhase::Canceled)
    isMouseDragging = false;
}

}  // namespace game
