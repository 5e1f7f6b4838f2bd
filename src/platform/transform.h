// Position, rotation and scale of a game object, local to its parent, with the hierarchy.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math.h"

namespace zd {

class GameObject;

enum class Space { World, Self };

struct WorldPose {
  Vec3 position;
  Quat rotation;
  Vec3 scale;  // lossy
};

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale = Vec3::One();

  GameObject& gameObject() const { return *owner_; }

  // World values, composed through the parents. Kept between calls and worked out again
  // when this transform's or a parent's local values or the parents change.
  Vec3 position() const { return World().position; }
  Quat rotation() const { return World().rotation; }
  Vec3 lossyScale() const { return World().scale; }
  WorldPose worldPose() const { return World(); }
  // Changes whenever the world values may have changed (never repeats across transforms).
  uint64_t worldStamp() const {
    World();
    return cache_.stamp;
  }
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  Vec3 localEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { localRotation = Quat::Euler(degrees); }
  Mat4 localToWorldMatrix() const;

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }

  void Translate(Vec3 delta, Space space = Space::Self);
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::Up());
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform& root();
  // Keeps the world position, rotation and scale when worldPositionStays is true,
  // otherwise keeps the local values. A null parent moves the object to the roots.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform& other) const;
  // A path of child names "a/b/c" below this transform, inactive children included.
  Transform* Find(std::string_view path) const;

 private:
  friend class Scene;
  // The world values, and the local values and parent stamp they were worked out from.
  struct Cache {
    WorldPose world;
    Vec3 localPosition, localScale;
    Quat localRotation;
    const Transform* parent = nullptr;
    uint64_t parentStamp = 0;
    uint64_t stamp = 0;  // 0: nothing cached yet
  };
  const WorldPose& World() const;
  Vec3 ComputePosition() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Cache cache_;
};

}  // namespace zd
