/*
 * Copies the rotation of the nearest camera above it in the hierarchy, else of the main camera,
 * and does nothing when neither exists.
 */
#include "ui/face_camera.h"

#include "platform/camera.h"
#include "platform/game_object.h"

namespace game {

void FaceCamera::LateUpdate() {
  const zd::Camera* camera = nullptr;
  for (const zd::Transform* t = transform().parent(); t && !camera; t = t->parent())
    camera = t->gameObject().GetComponent<zd::Camera>();
  if (!camera) camera = zd::Camera::main();
  if (camera) transform().SetRotation(camera->transform().rotation());
}

}  // namespace game
