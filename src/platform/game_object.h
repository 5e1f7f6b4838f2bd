// A named object in the scene with a transform and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/transform.h"

namespace zd {

class Scene;

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name, uint64_t serial);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  Transform transform;

  Scene& scene() const { return *scene_; }
  uint64_t serial() const { return serial_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }
  bool destroying() const { return destroying_; }
  // A component that hears "still touching" was ever added here (never cleared).
  bool hearsStay() const { return hearsStay_; }
  // Colliders of this object that have a body in the physics world.
  int colliderBodies() const { return colliderBodies_; }
  // Kept when a scene is loaded (root objects only).
  bool dontDestroyOnLoad = false;

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args);
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;
  // The same components as GetComponents / GetComponentsInChildren, handed to fn(T&) one by
  // one without building a list (for calls every frame). fn must not add or remove
  // components or children.
  template <typename T, typename Fn>
  void ForEachComponent(Fn&& fn) const;
  template <typename T, typename Fn>
  void ForEachComponentInChildren(bool includeInactive, Fn&& fn) const;

  using ComponentList =
      std::vector<std::unique_ptr<Component>, BlockPoolAllocator<std::unique_ptr<Component>>>;
  const ComponentList& components() const { return components_; }
  // Calls the operation of that name on every component of this object that binds it.
  bool SendMessage(std::string_view operation);

 private:
  friend class Scene;
  friend class Physics;
  Scene* scene_;
  uint64_t serial_;
  size_t ownedIndex_ = 0;
  bool activeSelf_ = true;
  bool destroying_ = false;
  // activeInHierarchy as of the scene's hierarchy stamp it was worked out at.
  mutable bool activeCached_ = false;
  mutable uint64_t activeStamp_ = 0;
  bool hearsStay_ = false;
  int colliderBodies_ = 0;
  // Kinds (a final class's kOwnerMark) ever added here; never cleared, so a clear bit
  // proves there is none without looking.
  uint8_t marks_ = 0;
  ComponentList components_;

  struct UpdateMask {
    bool update, late, fixed, stay;
  };
  Component* Attach(std::unique_ptr<Component> c, UpdateMask mask);
  template <typename T>
  static void Collect(const GameObject& g, bool inactive, std::vector<T*>& out);
  // The first that Collect would list, found without building the list.
  template <typename T>
  static T* FindFirst(const GameObject& g, bool inactive);
  // A final class has no subclasses, so its exact type answers what dynamic_cast would,
  // without walking the class hierarchy (the physics step asks for bodies very often).
  template <typename T>
  static T* As(Component* c) {
    if constexpr (std::is_final_v<T>) {
      return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
      return dynamic_cast<T*>(c);
    }
  }
};

// [SECTION] templates

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  UpdateMask mask{
      !std::is_same_v<decltype(&T::Update), void (Component::*)()>,
      !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>,
      !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>,
      !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)> ||
          !std::is_same_v<decltype(&T::OnCollisionStay), void (Component::*)(const Collision&)>};
  if constexpr (requires { T::kOwnerMark; }) marks_ |= T::kOwnerMark;
  return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...), mask));
}

template <typename T>
T* GameObject::GetComponent() const {
  if constexpr (requires { T::kOwnerMark; }) {
    static_assert(std::is_final_v<T>,
                  "only a final class's instances all come from AddComponent<T>");
    if (!(marks_ & T::kOwnerMark)) return nullptr;
  }
  for (const auto& c : components_)
    if (!c->destroyed())
      if (auto* t = As<T>(c.get())) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->destroyed())
      if (auto* t = As<T>(c.get())) out.push_back(t);
  return out;
}

template <typename T>
void GameObject::Collect(const GameObject& g, bool inactive, std::vector<T*>& out) {
  if (!inactive && !g.activeInHierarchy()) return;
  for (const auto& c : g.components_)
    if (!c->destroyed())
      if (auto* t = As<T>(c.get())) out.push_back(t);
  for (Transform* child : g.transform.children()) Collect(child->gameObject(), inactive, out);
}

template <typename T>
T* GameObject::FindFirst(const GameObject& g, bool inactive) {
  if (!inactive && !g.activeInHierarchy()) return nullptr;
  for (const auto& c : g.components_)
    if (!c->destroyed())
      if (auto* t = As<T>(c.get())) return t;
  for (Transform* child : g.transform.children())
    if (T* t = FindFirst<T>(child->gameObject(), inactive)) return t;
  return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  return FindFirst<T>(*this, includeInactive);
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  Collect(*this, includeInactive, out);
  return out;
}

template <typename T, typename Fn>
void GameObject::ForEachComponent(Fn&& fn) const {
  for (const auto& c : components_)
    if (!c->destroyed())
      if (auto* t = As<T>(c.get())) fn(*t);
}

template <typename T, typename Fn>
void GameObject::ForEachComponentInChildren(bool includeInactive, Fn&& fn) const {
  if (!includeInactive && !activeInHierarchy()) return;
  ForEachComponent<T>(fn);
  for (Transform* child : transform.children())
    child->gameObject().ForEachComponentInChildren<T>(includeInactive, fn);
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform; t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace zd
