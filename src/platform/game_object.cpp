#include "platform/game_object.h"

#include "platform/scene.h"

namespace zd {

GameObject::GameObject(Scene& scene, std::string n, uint64_t serial)
    : name(std::move(n)), transform(this), scene_(&scene), serial_(serial) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  // Asked many times a frame and changed rarely: kept until the scene's hierarchy changes.
  const uint64_t stamp = scene_->hierarchyStamp_;
  if (activeStamp_ == stamp) return activeCached_;
  const Transform* parent = transform.parent();
  activeCached_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
  activeStamp_ = stamp;
  return activeCached_;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  scene_->HierarchyChanged();
  scene_->Refresh(*this);
}

Component* GameObject::Attach(std::unique_ptr<Component> c, UpdateMask mask) {
  Component* raw = c.get();
  raw->owner_ = this;
  // Most objects carry a few components: one allocation for them, not one per doubling.
  if (components_.empty()) components_.reserve(4);
  raw->hearsStay_ = mask.stay;
  hearsStay_ = hearsStay_ || mask.stay;
  components_.push_back(std::move(c));
  scene_->OnAttached(*this, *raw, mask.update, mask.late, mask.fixed);
  return raw;
}

bool GameObject::SendMessage(std::string_view operation) {
  bool any = false;
  // Index loop: an operation may add components.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->destroyed() && c->CallOperation(operation)) any = true;
  }
  return any;
}

}  // namespace zd
