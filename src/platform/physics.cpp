/*
 * Ties the colliders of game objects to a 3D body world and a 2D overlap world, and turns contacts
 * there into calls on behaviours. Enabling a collider registers it, disabling it switches its body
 * off, and destroying it removes the body. Each step pushes poses and rigidbody settings in,
 * advances both worlds, writes dynamic bodies back to their objects and then delivers events.
 * Packed object ids travel through the worlds as user data, so a collider that is gone resolves to
 * null. Queries outside a step sync poses first, so they see moves made since the last one.
 */
#include "platform/physics.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/game_object.h"

namespace zd {

namespace {

Physics& Phys() { return Engine::Get().physics; }

// The cast is unchecked, so T must match what was packed: Collider for the 3D world, Collider2D
// for the 2D one. A stale id gives null.
template <typename T>
T* FromUserData(uint64_t v) {
  return static_cast<T*>(ObjectTable::Lookup(Physics::Unpack(v)));
}

// One body is an object with colliders and the colliders below it, down through objects
// that all carry colliders (a monster's trigger and its head and body parts, a hero and
// its hit shape). Its colliders never meet each other: a body does not touch itself.
uint32_t BodyGroup(const Collider& c) {
  // The collider's own object is taken without a test, so this works before its first body is
  // counted. The climb stops at the first parent without bodies: with bodies on a root and a
  // grandchild but none on the child between, the grandchild forms its own group.
  const GameObject* top = &c.gameObject();
  for (const Transform* t = top->transform.parent(); t && t->gameObject().colliderBodies() > 0;
       t = t->parent())
    top = &t->gameObject();
  return top->id().index;
}

bool Alive(const Component* c) {
  return c && !c->destroyed() && c->gameObject().activeInHierarchy() &&
         !c->gameObject().destroying();
}

// Each component's state is tested just before its call, so one that an earlier handler disabled
// is passed over.
template <typename Fn>
void ForBehaviours(GameObject& g, bool staysOnly, Fn&& fn) {
  // Index loop: a handler may add components.
  const auto& comps = g.components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->isActiveAndEnabled() && (!staysOnly || c->hearsStay())) fn(*c);
  }
}

}  // namespace

// [SECTION] colliders

Aabb Collider::bounds() const {
  // Places the body first so the box reflects moves made since the last sync. Without a valid body
  // the result is a box of zero size at the object's position.
  if (!body_.IsNone() && Phys().world().IsValid(body_)) {
    Phys().world().SetPose(body_, transform().position(), transform().rotation(),
                           transform().lossyScale());
    return Phys().world().Bounds(body_);
  }
  Vec3 p = transform().position();
  return {p, p};
}

Rigidbody* Collider::attachedRigidbody() const {
  return gameObject().GetComponentInParent<Rigidbody>();
}

// SyncPoses sends pose, group and motion but not these three, so a change to the shape, trigger
// flag or layer of an existing body takes effect through this call.
void Collider::Refresh() {
  if (body_.IsNone()) return;
  auto& w = Phys().world();
  w.SetShape(body_, Shape());
  w.SetTrigger(body_, isTrigger);
  w.SetLayer(body_, gameObject().layer);
}

void Collider::OnEnable() { Phys().Register(*this); }
void Collider::OnDisable() {
  // The body is kept, so enabling the collider again reuses it instead of creating a new one.
  if (!body_.IsNone()) Phys().world().SetEnabled(body_, false);
}
void Collider::OnDestroy() { Phys().Unregister(*this); }

void Collider::Describe(nlohmann::ordered_json& out) const {
  if (isTrigger) out["trigger"] = true;
}

void Rigidbody::Describe(nlohmann::ordered_json& out) const {
  if (isKinematic) out["kinematic"] = true;
}

Shape2D PolygonCollider2D::Shape() const {
  std::vector<Vec2> pts;
  for (Vec2 p : points) pts.push_back(p + offset);
  return Shape2D::Polygon(pts);
}

// Flattens the transform onto the xy plane: depth, z scale and the x and y angles are dropped.
static Pose2D PoseOf(const Transform& t) {
  Vec3 p = t.position();
  Vec3 s = t.lossyScale();
  return {{p.x, p.y}, t.eulerAngles().z, {s.x, s.y}};
}

void Collider2D::OnEnable() { Phys().Register(*this); }
void Collider2D::OnDisable() {
  if (!id_.IsNone()) Phys().overlap2D().SetEnabled(id_, false);
}
void Collider2D::OnDestroy() { Phys().Unregister(*this); }
void Collider2D::Refresh() {
  if (!id_.IsNone()) Phys().overlap2D().SetShape(id_, Shape());
}

// [SECTION] system

Physics::Physics() = default;

void Physics::Register(Collider& c) {
  // Coming back from disabled. Returning here also avoids a second entry in colliders_, because
  // SyncPoses keeps disabled colliders that still have a body.
  if (!c.body_.IsNone() && world_.IsValid(c.body_)) {
    world_.SetEnabled(c.body_, true);
    c.Refresh();
    return;
  }
  BodyDef def = DefaultBodyDef();
  def.shape = c.Shape();
  def.position = c.transform().position();
  def.rotation = c.transform().rotation();
  def.scale = c.transform().lossyScale();
  def.isTrigger = c.isTrigger;
  def.layer = std::clamp(c.gameObject().layer, 0, kPhysicsLayerCount - 1);
  def.userData = Pack(c.id());
  def.group = BodyGroup(c);
  // Only a Rigidbody on the collider's own object makes its body dynamic; one higher up matters
  // for attachedRigidbody and event delivery.
  if (Rigidbody* rb = c.gameObject().GetComponent<Rigidbody>(); rb && !rb->isKinematic) {
    def.motion = BodyMotion::Dynamic;
    def.useGravity = rb->useGravity;
    def.velocity = rb->velocity;
  }
  if (!c.body_.IsNone()) --c.gameObject().colliderBodies_;  // a body lost to the world
  c.body_ = world_.CreateBody(def);
  // Counts only bodies that were really made, as BodyGroup climbs by this number. Replacing a lost
  // body takes one off and adds one, leaving the count as it was.
  if (!c.body_.IsNone()) ++c.gameObject().colliderBodies_;
  colliders_.push_back(Handle<Collider>(&c));
}

void Physics::Unregister(Collider& c) {
  if (!c.body_.IsNone()) {
    world_.DestroyBody(c.body_);
    --c.gameObject().colliderBodies_;
  }
  // The empty id makes the next SyncPoses drop this collider's entry, so the list needs no search
  // here.
  c.body_ = {};
}

void Physics::Register(Collider2D& c) {
  if (!c.id_.IsNone() && overlap2d_.IsValid(c.id_)) {
    overlap2d_.SetEnabled(c.id_, true);
    return;
  }
  c.id_ = overlap2d_.Create(c.Shape(), PoseOf(c.transform()), Pack(c.id()));
  colliders2d_.push_back(Handle<Collider2D>(&c));
}

void Physics::Unregister(Collider2D& c) {
  if (!c.id_.IsNone()) overlap2d_.Destroy(c.id_);
  c.id_ = {};
}

void Physics::SyncPoses() {
  // Compacts the list in place while syncing: w trails i and live entries slide down in order. A,
  // gone, C becomes A, C with w = 2, and the resize cuts the rest.
  size_t w = 0;
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider* c = colliders_[i].Get();
    if (!c || c->body_.IsNone()) continue;
    colliders_[w++] = colliders_[i];
    if (!c->isActiveAndEnabled()) continue;
    Rigidbody* rb = c->gameObject().GetComponent<Rigidbody>();
    const bool dynamic = rb && !rb->isKinematic;
    // A still collider keeps the pose it was given; a moving body is placed every step.
    const uint64_t stamp = c->transform().worldStamp();
    if (dynamic || stamp != c->syncedStamp_) {
      const WorldPose pose = c->transform().worldPose();
      const bool placed = world_.SetPose(c->body_, pose.position, pose.rotation, pose.scale);
      // The stamp is remembered only for a still body whose pose was accepted. The 0 marks the
      // others as not synced, so a body that turns kinematic is placed again.
      c->syncedStamp_ = placed && !dynamic ? stamp : 0;
    }
    // Worked out again at each sync because the group changes when a parent gains its first body
    // or loses its last.
    world_.SetGroup(c->body_, BodyGroup(*c));
    if (dynamic) {
      world_.SetMotion(c->body_, BodyMotion::Dynamic);
      world_.SetUseGravity(c->body_, rb->useGravity);
      // Sent before the step and read back after it, so a velocity set by game code between steps
      // takes effect.
      world_.SetVelocity(c->body_, rb->velocity);
    } else {
      world_.SetMotion(c->body_, BodyMotion::Kinematic);
    }
  }
  colliders_.resize(w);
  size_t w2 = 0;
  for (size_t i = 0; i < colliders2d_.size(); ++i) {
    Collider2D* c = colliders2d_[i].Get();
    if (!c || c->id_.IsNone()) continue;
    colliders2d_[w2++] = colliders2d_[i];
    if (c->isActiveAndEnabled()) overlap2d_.SetPose(c->id_, PoseOf(c->transform()));
  }
  colliders2d_.resize(w2);
}

void Physics::Step(float dt) {
  SyncPoses();
  // While this is set, queries skip SyncPoses and so cannot move bodies in the middle of the
  // simulation. It is cleared before events go out, so queries made by handlers sync again.
  stepping_ = true;
  world_.Step(dt);
  overlap2d_.Step();
  stepping_ = false;
  // Moved bodies back to their objects.
  for (auto& h : colliders_) {
    Collider* c = h.Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (world_.Motion(c->body_) != BodyMotion::Dynamic) continue;
    if (Rigidbody* rb = c->gameObject().GetComponent<Rigidbody>()) {
      rb->velocity = world_.Velocity(c->body_);
      // Only velocity and position come back; the object's rotation is left alone and is sent to
      // the world at the next sync.
      c->transform().SetPosition(world_.Position(c->body_));
    }
  }
  // Events: copy first, handlers may create or destroy colliders.
  // Kept between steps so a step allocates nothing.
  std::vector<ContactEvent>& events = eventScratch_;
  events.assign(world_.Events().begin(), world_.Events().end());
  for (const ContactEvent& e : events) {
    Collider* a = FromUserData<Collider>(e.userDataA);
    Collider* b = FromUserData<Collider>(e.userDataB);
    const bool stay = e.phase == ContactPhase::Stay;
    auto deliver = [&](Collider* self, Collider* other) {
      // The sides are tested differently: self must be active to hear anything, while other need
      // only not be destroyed, so an exit from a collider that was just disabled can still be
      // heard.
      if (!Alive(self) || !other || other->destroyed()) return;
      // A handler may destroy the other collider, so each call looks it up afresh through the
      // handle and the remaining behaviours are skipped once it is gone.
      Handle<Collider> otherH(other);
      auto send = [&](GameObject& g) {
        // Most pairs touch for many steps; only a few behaviours care that they still do.
        if (stay && !g.hearsStay()) return;
        ForBehaviours(g, stay, [&](Component& comp) {
          Collider* o = otherH.Get();
          if (!o) return;
          if (e.trigger) {
            if (e.phase == ContactPhase::Begin)
              comp.OnTriggerEnter(*o);
            else if (e.phase == ContactPhase::Stay)
              comp.OnTriggerStay(*o);
            else
              comp.OnTriggerExit(*o);
          } else {
            Collision col{o, &o->gameObject(), &o->transform(), o->attachedRigidbody()};
            if (e.phase == ContactPhase::Begin)
              comp.OnCollisionEnter(col);
            else if (e.phase == ContactPhase::Stay)
              comp.OnCollisionStay(col);
            else
              comp.OnCollisionExit(col);
          }
        });
      };
      send(self->gameObject());
      // A body's object hears about its children's contacts too.
      if (Rigidbody* rb = self->attachedRigidbody(); rb && &rb->gameObject() != &self->gameObject())
        send(rb->gameObject());
    };
    // A stay for a side that is gone would be stray: the world already ends those pairs.
    deliver(a, b);
    deliver(b, a);
  }
  std::vector<Overlap2DEvent>& events2d = event2dScratch_;
  events2d.assign(overlap2d_.Events().begin(), overlap2d_.Events().end());
  for (const Overlap2DEvent& e : events2d) {
    Collider2D* a = FromUserData<Collider2D>(e.userDataA);
    Collider2D* b = FromUserData<Collider2D>(e.userDataB);
    // 2D contacts reach only the collider's own object, with no passing on to a Rigidbody, and
    // every phase other than Begin is delivered as an exit.
    auto deliver = [&](Collider2D* self, Collider2D* other) {
      if (!Alive(self) || !other || other->destroyed()) return;
      Handle<Collider2D> otherH(other);
      ForBehaviours(self->gameObject(), false, [&](Component& comp) {
        if (Collider2D* o = otherH.Get())
          e.phase == Overlap2DPhase::Begin ? comp.OnTriggerEnter2D(*o) : comp.OnTriggerExit2D(*o);
      });
    };
    deliver(a, b);
    deliver(b, a);
  }
}

std::optional<RaycastInfo> Physics::ToInfo(const RaycastHit& hit) const {
  Collider* c = FromUserData<Collider>(hit.userData);
  // A hit whose collider no longer resolves counts as no hit; RaycastAll leaves out just that
  // entry.
  if (!c) return std::nullopt;
  return RaycastInfo{c, &c->transform(), hit.point, hit.normal, hit.distance};
}

std::optional<RaycastInfo> Physics::Raycast(const Ray& ray, float maxDistance, uint32_t mask,
                                            bool hitTriggers) {
  if (!stepping_) SyncPoses();
  auto hit = world_.Raycast(ray.origin, ray.direction, maxDistance, mask, hitTriggers);
  return hit ? ToInfo(*hit) : std::nullopt;
}

std::vector<RaycastInfo> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t mask,
                                             bool hitTriggers) {
  if (!stepping_) SyncPoses();
  std::vector<RaycastInfo> out;
  for (const auto& h : world_.RaycastAll(ray.origin, ray.direction, maxDistance, mask, hitTriggers))
    if (auto i = ToInfo(h)) out.push_back(*i);
  return out;
}

std::optional<RaycastInfo> Physics::Linecast(Vec3 from, Vec3 to, uint32_t mask, bool hitTriggers) {
  if (!stepping_) SyncPoses();
  auto hit = world_.Linecast(from, to, mask, hitTriggers);
  return hit ? ToInfo(*hit) : std::nullopt;
}

// Gives one entry per body, so an object with two colliders inside the sphere appears through
// both. The pointers are plain, so hold a Handle to keep one beyond the collider's possible
// destruction.
std::vector<Collider*> Physics::OverlapSphere(Vec3 centre, float radius, uint32_t mask,
                                              bool hitTriggers) {
  if (!stepping_) SyncPoses();
  std::vector<Collider*> out;
  for (PhysicsBodyId id : world_.OverlapSphere(centre, radius, mask, hitTriggers))
    if (Collider* c = FromUserData<Collider>(world_.UserData(id))) out.push_back(c);
  return out;
}

}  // namespace zd
