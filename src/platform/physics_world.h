// The collision world: bodies with one shape each, a contact pass per step that reports
// begin / stay / end per overlapping pair, and ray and overlap queries. It knows nothing of
// game objects; bodies are its own records, found by a generational id and carrying an
// opaque userData for whoever owns them.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/physics_shapes.h"

namespace zd {

// Slot index plus generation. Index 0 is none; a destroyed body's id never matches again.
struct PhysicsBodyId {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool IsNone() const { return index == 0; }
  constexpr bool operator==(const PhysicsBodyId&) const = default;
};

enum class BodyMotion : uint8_t {
  Kinematic,  // moved only by SetPose
  Dynamic,    // integrates velocity (and gravity) each step; no collision response
};

constexpr int kPhysicsLayerCount = 32;
constexpr uint32_t kAllLayers = 0xffffffffu;

struct BodyDef {
  ShapeDef shape;
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};  // lossy scale of the owner, applied to the shape
  BodyMotion motion = BodyMotion::Kinematic;
  bool useGravity = true;  // dynamic bodies only
  Vec3 velocity;
  bool isTrigger = false;
  bool enabled = true;
  int layer = 0;  // 0..31
  // Bodies of one nonzero group never meet (the parts of one moving thing).
  uint32_t group = 0;
  uint64_t userData = 0;
};

BodyDef DefaultBodyDef();

enum class ContactPhase : uint8_t { Begin, Stay, End };

// One pair's state change in a step. `a` is the body with the lower slot index.
struct ContactEvent {
  PhysicsBodyId a, b;
  uint64_t userDataA = 0, userDataB = 0;
  ContactPhase phase = ContactPhase::Begin;
  bool trigger = false;  // either side is a trigger; otherwise a solid (collision) contact
};

struct RaycastHit {
  PhysicsBodyId body;
  uint64_t userData = 0;
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

class PhysicsWorld {
 public:
  PhysicsWorld();

  // Returns none (and logs) for a def with non-finite values, a bad capsule axis or a layer
  // outside 0..31.
  PhysicsBodyId CreateBody(const BodyDef& def);
  // Contacts of a destroyed body end at the next step (End events name the stale id).
  bool DestroyBody(PhysicsBodyId id);
  bool IsValid(PhysicsBodyId id) const;
  size_t BodyCount() const { return bodyCount_; }

  // Setters log and return false for a stale id or bad values, leaving the body as it was.
  bool SetPose(PhysicsBodyId id, Vec3 position, Quat rotation, Vec3 scale);
  bool SetPosition(PhysicsBodyId id, Vec3 position);
  bool SetShape(PhysicsBodyId id, const ShapeDef& shape);
  // A disabled body takes no part in contacts or queries and does not move.
  bool SetEnabled(PhysicsBodyId id, bool enabled);
  bool SetTrigger(PhysicsBodyId id, bool isTrigger);
  bool SetLayer(PhysicsBodyId id, int layer);
  bool SetMotion(PhysicsBodyId id, BodyMotion motion);
  bool SetUseGravity(PhysicsBodyId id, bool useGravity);
  bool SetVelocity(PhysicsBodyId id, Vec3 velocity);
  bool SetUserData(PhysicsBodyId id, uint64_t userData);
  bool SetGroup(PhysicsBodyId id, uint32_t group);

  // Getters return defaults for a stale id.
  Vec3 Position(PhysicsBodyId id) const;
  Quat Rotation(PhysicsBodyId id) const;
  Vec3 Scale(PhysicsBodyId id) const;
  Vec3 Velocity(PhysicsBodyId id) const;
  ShapeDef Shape(PhysicsBodyId id) const;
  WorldShape WorldShapeOf(PhysicsBodyId id) const;
  Aabb Bounds(PhysicsBodyId id) const;  // world bounds of the shape at its current pose
  bool IsEnabled(PhysicsBodyId id) const;
  bool IsTrigger(PhysicsBodyId id) const;
  int Layer(PhysicsBodyId id) const;
  BodyMotion Motion(PhysicsBodyId id) const;
  bool UsesGravity(PhysicsBodyId id) const;
  uint64_t UserData(PhysicsBodyId id) const;
  uint32_t Group(PhysicsBodyId id) const;

  void SetGravity(Vec3 gravity) { gravity_ = gravity; }
  Vec3 Gravity() const { return gravity_; }

  // Symmetric; all layers collide by default. Takes effect at the next step.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  // Integrates dynamic bodies, then finds every overlapping pair and buffers its events.
  // Events are sorted by (lower slot index, higher slot index); when a pair changes kind,
  // or a slot was reused by a new body, its End comes before its Begin.
  void Step(float dt);
  // The events of the last step; valid until the next Step (creating or destroying bodies
  // does not touch them).
  std::span<const ContactEvent> Events() const { return events_; }

  // Queries see the current poses, including changes made since the last step. Ties in
  // distance go to the lower slot index.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    uint32_t layerMask = kAllLayers, bool hitTriggers = true) const;
  // All hits, nearest first.
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction,
                                     float maxDistance = std::numeric_limits<float>::infinity(),
                                     uint32_t layerMask = kAllLayers,
                                     bool hitTriggers = true) const;
  std::optional<RaycastHit> Linecast(Vec3 from, Vec3 to, uint32_t layerMask = kAllLayers,
                                     bool hitTriggers = true) const;
  // Bodies whose shape touches the sphere, in slot order.
  std::vector<PhysicsBodyId> OverlapSphere(Vec3 centre, float radius,
                                           uint32_t layerMask = kAllLayers,
                                           bool hitTriggers = true) const;

 private:
  struct Body {
    uint32_t generation = 1;
    bool alive = false;
    bool enabled = true;
    bool isTrigger = false;
    bool useGravity = true;
    bool shapeOk = true;      // world shape finite; otherwise left out of everything
    bool queryDirty = false;  // moved or added since the sweep; listed in queryDirty_
    uint8_t layer = 0;
    BodyMotion motion = BodyMotion::Kinematic;
    ShapeDef shape;
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    Vec3 velocity;
    uint32_t group = 0;
    uint64_t userData = 0;
  };
  // A body in the sweep, in sorted order; the sweep axis bounds live in sweepMin_/Max_.
  struct SweepEntry {
    float minB, maxB, minC, maxC;
    uint32_t slot;
    uint32_t layerBit;
    uint32_t collideMask;
    uint32_t group;
    bool big;  // much longer than the rest on the sweep axis; queries test it apart
  };
  struct SortKey {
    float key;
    uint32_t slot;
  };
  struct Contact {
    uint64_t key;  // lower slot << 32 | higher slot
    uint32_t genA, genB;
    uint64_t userDataA, userDataB;
    bool trigger;
  };

  Body* Find(PhysicsBodyId id);
  const Body* Find(PhysicsBodyId id) const;
  Body* FindForWrite(PhysicsBodyId id, const char* what);
  void RefreshShape(uint32_t slot);
  void MarkQueryDirty(uint32_t slot);
  bool Participates(const Body& b) const { return b.alive && b.enabled && b.shapeOk; }
  bool QueryAccepts(const Body& b, uint32_t layerMask, bool hitTriggers) const;

  void BuildSweep();
  int StripOf(float v) const;
  void FindPairs();
  void EmitEvents();
  void PushEvent(const Contact& c, ContactPhase phase);

  template <typename Fn>
  void ForEachCandidate(const Aabb& box, Fn&& fn) const;
  bool QueryBounds(Aabb* out) const;

  std::vector<Body> bodies_;  // slot 0 unused
  // By slot, apart from the bodies so the sweep reads them densely.
  std::vector<WorldShape> shapes_;
  std::vector<Aabb> bounds_;
  std::vector<uint32_t> freeSlots_;
  size_t bodyCount_ = 0;
  Vec3 gravity_{0, -9.81f, 0};
  uint32_t layerMatrix_[kPhysicsLayerCount];
  bool locked_ = false;

  // Sweep and prune state, kept across steps so the sort starts nearly sorted.
  bool membershipDirty_ = true;
  int axis_ = 0, axisB_ = 1, axisC_ = 2;
  std::vector<SortKey> order_;
  std::vector<uint8_t> scratchMark_;
  std::vector<float> sweepMin_, sweepMax_;
  std::vector<SweepEntry> sweep_;
  std::vector<uint32_t> bigSlots_;
  float maxNormalExtent_ = 0;
  Aabb sweepBounds_;
  std::vector<uint32_t> queryDirty_;
  // The pair pass works on strips across the second axis (see BuildSweep).
  static constexpr size_t kMaxStrips = 32;
  int stripCount_ = 1;
  float stripOrigin_ = 0, stripScale_ = 0;
  std::vector<uint32_t> stripStart_, stripCursor_;
  std::vector<std::pair<uint8_t, uint8_t>> stripSpan_;
  std::vector<float> stripMin_, stripMax_;
  std::vector<SweepEntry> stripEntries_;

  std::vector<uint64_t> pairs_, pairScratch_;
  std::vector<uint32_t> pairStarts_;
  std::vector<Contact> contacts_, nextContacts_;
  std::vector<ContactEvent> events_;
};

}  // namespace zd
