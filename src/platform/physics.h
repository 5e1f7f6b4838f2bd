// Colliders and bodies on game objects, over the collision world. Each fixed step the
// engine copies the colliders' poses into the world, steps it, writes moved bodies back and
// delivers the buffered contact events to the behaviours of both objects.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/camera.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/physics_overlap2d.h"
#include "platform/physics_world.h"

namespace zd {

class Rigidbody;

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center;

  // World bounds at the current pose.
  Aabb bounds() const;
  Rigidbody* attachedRigidbody() const;
  PhysicsBodyId bodyId() const { return body_; }
  // Call after changing isTrigger, center or the size fields at run time.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Describe(nlohmann::ordered_json& out) const override;

 protected:
  virtual ShapeDef Shape() const = 0;

 private:
  friend class Physics;
  PhysicsBodyId body_;
  uint64_t syncedStamp_ = 0;  // the transform's world stamp the body was last placed at
};

class BoxCollider : public Collider {
 public:
  Vec3 size = Vec3::One();

 protected:
  ShapeDef Shape() const override { return ShapeDef::Box(center, size); }
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

 protected:
  ShapeDef Shape() const override { return ShapeDef::Sphere(center, radius); }
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;
  int direction = 1;  // 0 = X, 1 = Y, 2 = Z

 protected:
  ShapeDef Shape() const override { return ShapeDef::Capsule(center, radius, height, direction); }
};

// Makes the object's colliders move by velocity and gravity (no collision response).
// Final: the physics step finds bodies by their exact type and by the owner's mark.
class Rigidbody final : public Component {
 public:
  // Objects without a body answer GetComponent<Rigidbody> at once.
  static constexpr uint8_t kOwnerMark = 1;
  bool isKinematic = false;
  bool useGravity = true;
  Vec3 velocity;
  void Describe(nlohmann::ordered_json& out) const override;
};

struct Collision {
  Collider* collider = nullptr;  // the other object's collider
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;
};

struct RaycastInfo {
  Collider* collider = nullptr;
  Transform* transform = nullptr;
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

// 2D trigger shapes in canvas space, posed from the object's position (x, y), its rotation
// about z and its scale.
class Collider2D : public Component {
 public:
  Vec2 offset;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Refresh();

 protected:
  virtual Shape2D Shape() const = 0;

 private:
  friend class Physics;
  Overlap2DId id_;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};

 protected:
  Shape2D Shape() const override { return Shape2D::Rect(offset, size); }
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

 protected:
  Shape2D Shape() const override { return Shape2D::Circle(offset, radius); }
};

class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;

 protected:
  Shape2D Shape() const override;
};

class Physics {
 public:
  Physics();
  PhysicsWorld& world() { return world_; }
  Overlap2D& overlap2D() { return overlap2d_; }

  // One fixed step: poses in, step, moved bodies out, contact events to behaviours.
  void Step(float dt);

  std::optional<RaycastInfo> Raycast(const Ray& ray, float maxDistance = 1e9f,
                                     uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  std::vector<RaycastInfo> RaycastAll(const Ray& ray, float maxDistance = 1e9f,
                                      uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  std::optional<RaycastInfo> Linecast(Vec3 from, Vec3 to, uint32_t layerMask = kAllLayers,
                                      bool hitTriggers = true);
  std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, uint32_t layerMask = kAllLayers,
                                       bool hitTriggers = true);
  void IgnoreLayerCollision(int a, int b, bool ignore = true) {
    world_.SetLayerCollision(a, b, !ignore);
  }

  static uint64_t Pack(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
  static ObjectId Unpack(uint64_t v) {
    return {static_cast<uint32_t>(v >> 32), static_cast<uint32_t>(v)};
  }

 private:
  friend class Collider;
  friend class Collider2D;
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(Collider2D& c);
  void Unregister(Collider2D& c);
  void SyncPoses();
  std::optional<RaycastInfo> ToInfo(const RaycastHit& hit) const;

  PhysicsWorld world_;
  Overlap2D overlap2d_;
  std::vector<Handle<Collider>> colliders_;
  std::vector<Handle<Collider2D>> colliders2d_;
  // Copies of the step's events (handlers may create or destroy colliders).
  std::vector<ContactEvent> eventScratch_;
  std::vector<Overlap2DEvent> event2dScratch_;
  bool stepping_ = false;
};

}  // namespace zd
