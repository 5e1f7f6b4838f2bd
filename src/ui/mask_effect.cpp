/*
 * Builds the tint canvas at the first enabling, then reuses it, copying the material's colour to
 * its image in LateUpdate. The canvas is created as a root object of its own, not under the
 * camera's object, so OnDisable and OnDestroy must hide and remove it by hand.
 */
#include "ui/mask_effect.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"

namespace game {

void MaskEffect::OnEnable() {
  if (!gameObject().GetComponent<zd::Camera>()) return;  // a pass needs a camera's frame
  if (!overlay_) {
    zd::Scene& scene = zd::Engine::Get().scene;
    zd::GameObject* root = scene.CreateObject(gameObject().name + "_MaskEffect");
    auto* canvas = root->AddComponent<zd::Canvas>();
    canvas->sortOrder = kSortOrder;
    zd::GameObject* image = scene.CreateObject("mat", &root->transform);
    zd::RectTransform::Of(*image).Stretch();
    auto* picture = image->AddComponent<zd::Image>();
    picture->raycastTarget = false;
    overlay_ = root;
  }
  overlay_->SetActive(true);
  // Colours the image at once instead of leaving its default colour until the next LateUpdate.
  LateUpdate();
}

void MaskEffect::LateUpdate() {
  zd::GameObject* root = overlay_.Get();
  if (!root) return;
  if (zd::Transform* t = root->transform.Find("mat"))
    if (auto* picture = t->gameObject().GetComponent<zd::Image>()) picture->color = mat.color;
}

void MaskEffect::OnDisable() {
  if (zd::GameObject* root = overlay_.Get()) root->SetActive(false);
}

void MaskEffect::OnDestroy() {
  if (zd::GameObject* root = overlay_.Get()) zd::Engine::Get().Destroy(root);
}

}  // namespace game
