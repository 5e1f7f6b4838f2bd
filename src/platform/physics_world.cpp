/*
 * Keeps a set of bodies, moves the dynamic ones by their velocity, reports which pairs of them
 * touch, and answers ray and sphere queries. Bodies, world shapes and bounds sit in parallel
 * arrays indexed by slot, and an id pairs a slot with a generation. Step integrates, then
 * BuildSweep orders the bounds, FindPairs turns them into sorted pair keys, and EmitEvents
 * compares those keys with the previous step's contacts. Queries reuse the order left by the last
 * BuildSweep and add the list of slots changed since, so they see current poses without a new
 * step. While Step runs, locked_ makes the body setters, creation and destruction fail.
 */
#include "platform/physics_world.h"

#include <string>

#include "platform/log.h"

namespace zd {

// [SECTION] Helpers

namespace {

// Starting value for min and max searches: a box from +kInf to -kInf is empty, and the first real
// bounds replace both ends.
constexpr float kInf = std::numeric_limits<float>::infinity();

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vec3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Finite(Quat q) { return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w); }
// Shapes beyond this reach are refused: their squared distances would overflow floats.
constexpr float kMaxReach = 1e15f;

// The test is written as a negated range check so that a NaN bound fails it as well as an infinite
// or distant one.
bool InReach(const Aabb& b) {
  for (int i = 0; i < 3; ++i) {
    if (!(b.min[i] >= -kMaxReach && b.max[i] <= kMaxReach)) return false;
  }
  return true;
}

// The axis matters to capsules alone, so other shapes pass with any axis value. Signs of size,
// radius and height are not checked here.
bool ValidShape(const ShapeDef& s) {
  if (!Finite(s.centre) || !Finite(s.size) || !Finite(s.radius) || !Finite(s.height)) {
    return false;
  }
  return s.type != ShapeType::Capsule || (s.axis >= 0 && s.axis <= 2);
}

bool ValidLayer(int layer) { return layer >= 0 && layer < kPhysicsLayerCount; }

// Both argument orders give the same key: slots 7 and 3 become 3 << 32 | 7 either way. The keys
// therefore sort by lower slot, then by higher slot.
uint64_t PairKey(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

// Entry and exit distances of a ray in a box; false when it misses.
bool ClipRayToBox(const Aabb& box, Vec3 o, Vec3 dir, float* tEnter, float* tExit) {
  // tExit is also an input: the caller sets it to the longest distance of interest. Starting t0 at
  // 0 cuts off what lies behind the origin. With a box from 2 to 4 along the ray and a limit of
  // 10, the result is 2 and 4; from inside the box the entry is 0.
  float t0 = 0, t1 = *tExit;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces never crosses them, so it misses unless its origin lies
    // between them. Skipping the division avoids an infinite inverse, which could give NaN for an
    // origin on a face.
    if (std::fabs(dir[i]) < 1e-12f) {
      if (o[i] < box.min[i] || o[i] > box.max[i]) return false;
      continue;
    }
    float inv = 1.0f / dir[i];
    float a = (box.min[i] - o[i]) * inv;
    float b = (box.max[i] - o[i]) * inv;
    // With a negative direction the ray meets the max face first.
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  *tEnter = t0;
  *tExit = t1;
  return true;
}

// Sorts pair keys (lower slot << 32 | higher slot): a counting sort on the lower slot,
// then each group by the higher one. Linear where a comparison sort was a good share of
// the step; groups are a body's few partners, or many for a floor (std::sort then).
void SortPairKeys(std::vector<uint64_t>& keys, std::vector<uint64_t>& scratch,
                  std::vector<uint32_t>& starts, size_t slotCount) {
  const size_t n = keys.size();
  // For a few keys, clearing and summing one counter per slot would cost more than sorting them.
  if (n < 64) {
    std::sort(keys.begin(), keys.end());
    return;
  }
  starts.assign(slotCount + 1, 0);
  // Counts go one place up so that the running sum turns starts[s] into the beginning of group s.
  // With three slots, two keys under slot 1 and one under slot 2, the counts 0 0 2 1 become 0 0 2
  // 3: group 1 begins at 0 and group 2 at 2. The lower slot of each key must be below slotCount.
  for (uint64_t k : keys) ++starts[(k >> 32) + 1];
  for (size_t s = 0; s < slotCount; ++s) starts[s + 1] += starts[s];
  scratch.resize(n);
  for (uint64_t k : keys) scratch[starts[k >> 32]++] = k;
  // starts[s] now marks the end of group s, which begins where group s - 1 ended.
  uint32_t begin = 0;
  for (size_t s = 0; s < slotCount; ++s) {
    uint32_t end = starts[s];
    if (end - begin > 16) {
      std::sort(scratch.begin() + begin, scratch.begin() + end);
    } else {
      // Insertion sort for a small group; the walk back stops at begin, so keys never cross into
      // the group before.
      for (uint32_t i = begin + 1; i < end; ++i) {
        uint64_t k = scratch[i];
        uint32_t j = i;
        for (; j > begin && scratch[j - 1] > k; --j) scratch[j] = scratch[j - 1];
        scratch[j] = k;
      }
    }
    begin = end;
  }
  // Swapping hands the sorted keys back and leaves the old buffer as scratch, so both allocations
  // are reused by later steps.
  keys.swap(scratch);
}

Aabb Union(const Aabb& a, const Aabb& b) {
  Aabb r;
  for (int i = 0; i < 3; ++i) {
    r.min[i] = std::min(a.min[i], b.min[i]);
    r.max[i] = std::max(a.max[i], b.max[i]);
  }
  return r;
}

}  // namespace

BodyDef DefaultBodyDef() { return BodyDef{}; }

// [SECTION] Bodies

PhysicsWorld::PhysicsWorld() : bodies_(1), shapes_(1), bounds_(1) {
  // An empty box, so that before the first step QueryBounds covers just the bodies on the dirty
  // list.
  sweepBounds_ = {Vec3{kInf, kInf, kInf}, Vec3{-kInf, -kInf, -kInf}};
  for (uint32_t& row : layerMatrix_) row = kAllLayers;
}

PhysicsWorld::Body* PhysicsWorld::Find(PhysicsBodyId id) {
  // Slot 0 is a placeholder made by the constructor, which lets index 0 mean no body. The returned
  // pointer lasts until bodies_ grows in CreateBody.
  if (id.index == 0 || id.index >= bodies_.size()) return nullptr;
  Body& b = bodies_[id.index];
  return b.alive && b.generation == id.generation ? &b : nullptr;
}

// The lookup changes nothing, so the const form can share it by casting.
const PhysicsWorld::Body* PhysicsWorld::Find(PhysicsBodyId id) const {
  return const_cast<PhysicsWorld*>(this)->Find(id);
}

// Shared gate of the setters and DestroyBody. The lock is tested before the id, so a call during a
// step fails even with a valid id; what is the method name put in the log.
PhysicsWorld::Body* PhysicsWorld::FindForWrite(PhysicsBodyId id, const char* what) {
  if (locked_) {
    Log::Error(std::string("PhysicsWorld::") + what + ": the world is stepping");
    return nullptr;
  }
  Body* b = Find(id);
  if (!b) Log::Error(std::string("PhysicsWorld::") + what + ": no such body");
  return b;
}

bool PhysicsWorld::IsValid(PhysicsBodyId id) const { return Find(id) != nullptr; }

PhysicsBodyId PhysicsWorld::CreateBody(const BodyDef& def) {
  if (locked_) {
    Log::Error("PhysicsWorld::CreateBody: the world is stepping");
    return {};
  }
  // Everything is checked before a slot is taken, so a refused definition leaves the world
  // unchanged.
  if (!ValidShape(def.shape) || !Finite(def.position) || !Finite(def.rotation) ||
      !Finite(def.scale) || !Finite(def.velocity) || !ValidLayer(def.layer)) {
    Log::Error("PhysicsWorld::CreateBody: invalid body definition");
    return {};
  }
  uint32_t slot;
  // The most recently freed slot is reused first. Its generation was raised by DestroyBody and is
  // not reset below, which is what tells the new id from the old one.
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = uint32_t(bodies_.size());
    // The three arrays grow together, as a slot number indexes them all.
    bodies_.emplace_back();
    shapes_.emplace_back();
    bounds_.emplace_back();
  }
  Body& b = bodies_[slot];
  b.alive = true;
  b.enabled = def.enabled;
  b.isTrigger = def.isTrigger;
  b.useGravity = def.useGravity;
  b.layer = uint8_t(def.layer);
  b.motion = def.motion;
  b.shape = def.shape;
  b.position = def.position;
  b.rotation = def.rotation;
  b.scale = def.scale;
  b.velocity = def.velocity;
  b.userData = def.userData;
  b.group = def.group;
  RefreshShape(slot);
  // Until the next step the sweep does not hold this body, or still holds the slot's former one.
  // Being on the dirty list makes queries skip the sweep entry and test the current bounds. A
  // reused slot may already be listed, and is then not added twice.
  MarkQueryDirty(slot);
  membershipDirty_ = true;
  ++bodyCount_;
  return {slot, b.generation};
}

bool PhysicsWorld::DestroyBody(PhysicsBodyId id) {
  Body* b = FindForWrite(id, "DestroyBody");
  if (!b) return false;
  // Contacts are left alone: the body no longer participates, so the next step does not find its
  // pairs and EmitEvents ends them.
  b->alive = false;
  membershipDirty_ = true;
  --bodyCount_;
  // A slot whose generation would wrap is retired, so old ids can never match again.
  if (b->generation == std::numeric_limits<uint32_t>::max()) return true;
  ++b->generation;
  // The slot can be taken again before the next step; EmitEvents compares generations to tell the
  // two bodies apart.
  freeSlots_.push_back(id.index);
  return true;
}

// Must follow any change of shape or pose, since the sweep, the queries and the getters read the
// stored world shape and bounds rather than recomputing them.
void PhysicsWorld::RefreshShape(uint32_t slot) {
  Body& b = bodies_[slot];
  PlaceShape(b.shape, b.position, b.rotation, b.scale, &shapes_[slot]);
  bounds_[slot] = ShapeBounds(shapes_[slot]);
  bool ok = InReach(bounds_[slot]);
  // Acting on the change alone means one log line when a body leaves the range, not one per
  // refresh, and a sweep membership update on leaving and on coming back.
  if (ok != b.shapeOk) {
    if (!ok) Log::Error("PhysicsWorld: a body's shape is out of range; it is ignored");
    b.shapeOk = ok;
    membershipDirty_ = true;
  }
}

// The flag keeps the list free of duplicates, so a query visits a changed body once however often
// it was changed. BuildSweep clears both the flag and the list.
void PhysicsWorld::MarkQueryDirty(uint32_t slot) {
  Body& b = bodies_[slot];
  if (b.queryDirty) return;
  b.queryDirty = true;
  queryDirty_.push_back(slot);
}

bool PhysicsWorld::SetPose(PhysicsBodyId id, Vec3 position, Quat rotation, Vec3 scale) {
  Body* b = FindForWrite(id, "SetPose");
  if (!b) return false;
  if (!Finite(position) || !Finite(rotation) || !Finite(scale)) {
    Log::Error("PhysicsWorld::SetPose: non-finite pose");
    return false;
  }
  // Most bodies stand still, and every pose is set again each step: an unchanged pose
  // keeps the shape and bounds placed when it was set.
  if (b->position == position && b->rotation == rotation && b->scale == scale) return true;
  b->position = position;
  b->rotation = rotation;
  b->scale = scale;
  // The pose must be stored first, as RefreshShape reads it from the body. A move does not set
  // membershipDirty_ by itself: the next step re-reads the bounds of the bodies it already holds.
  RefreshShape(id.index);
  MarkQueryDirty(id.index);
  return true;
}

bool PhysicsWorld::SetPosition(PhysicsBodyId id, Vec3 position) {
  const Body* b = Find(id);
  // A stale id is passed on with default values, so SetPose does the logging and the refusal,
  // under its own name.
  return SetPose(id, position, b ? b->rotation : Quat{}, b ? b->scale : Vec3::One());
}

bool PhysicsWorld::SetShape(PhysicsBodyId id, const ShapeDef& shape) {
  Body* b = FindForWrite(id, "SetShape");
  if (!b) return false;
  if (!ValidShape(shape)) {
    Log::Error("PhysicsWorld::SetShape: invalid shape");
    return false;
  }
  b->shape = shape;
  RefreshShape(id.index);
  MarkQueryDirty(id.index);
  return true;
}

bool PhysicsWorld::SetEnabled(PhysicsBodyId id, bool enabled) {
  Body* b = FindForWrite(id, "SetEnabled");
  if (!b) return false;
  if (b->enabled != enabled) {
    b->enabled = enabled;
    membershipDirty_ = true;
    // The last sweep may have been built while the body was disabled, so queries need it on the
    // dirty list. Disabling needs no mark, because queries check participation on the live body.
    if (enabled) MarkQueryDirty(id.index);
  }
  return true;
}

bool PhysicsWorld::SetTrigger(PhysicsBodyId id, bool isTrigger) {
  Body* b = FindForWrite(id, "SetTrigger");
  if (!b) return false;
  // Queries read this flag directly. For a pair already in contact, the next step sends End and
  // then Begin if the pair's trigger state has changed.
  b->isTrigger = isTrigger;
  return true;
}

bool PhysicsWorld::SetLayer(PhysicsBodyId id, int layer) {
  Body* b = FindForWrite(id, "SetLayer");
  if (!b) return false;
  if (!ValidLayer(layer)) {
    Log::Error("PhysicsWorld::SetLayer: layer out of range");
    return false;
  }
  // Queries use the new layer at once, while contacts use the copy that BuildSweep takes at the
  // next step.
  b->layer = uint8_t(layer);
  return true;
}

bool PhysicsWorld::SetMotion(PhysicsBodyId id, BodyMotion motion) {
  Body* b = FindForWrite(id, "SetMotion");
  if (!b) return false;
  // The velocity is kept across the change: a kinematic body ignores it, and integration resumes
  // with it if the body becomes dynamic again.
  b->motion = motion;
  return true;
}

bool PhysicsWorld::SetUseGravity(PhysicsBodyId id, bool useGravity) {
  Body* b = FindForWrite(id, "SetUseGravity");
  if (!b) return false;
  b->useGravity = useGravity;
  return true;
}

bool PhysicsWorld::SetVelocity(PhysicsBodyId id, Vec3 velocity) {
  Body* b = FindForWrite(id, "SetVelocity");
  if (!b) return false;
  if (!Finite(velocity)) {
    Log::Error("PhysicsWorld::SetVelocity: non-finite velocity");
    return false;
  }
  b->velocity = velocity;
  return true;
}

bool PhysicsWorld::SetUserData(PhysicsBodyId id, uint64_t userData) {
  Body* b = FindForWrite(id, "SetUserData");
  if (!b) return false;
  // Begin and Stay events carry the value current at their step. An End event carries the one
  // saved with the contact, which is the value from the last step the pair touched.
  b->userData = userData;
  return true;
}

bool PhysicsWorld::SetGroup(PhysicsBodyId id, uint32_t group) {
  Body* b = FindForWrite(id, "SetGroup");
  if (!b) return false;
  // Pairs that now share a nonzero group are filtered out at the next step, so a contact between
  // them ends there.
  b->group = group;
  return true;
}

Vec3 PhysicsWorld::Position(PhysicsBodyId id) const {
  const Body* b = Find(id);
  return b ? b->position : Vec3{};
}
Quat PhysicsWorld::Rotation(PhysicsBodyId id) const {
  const Body* b = Find(id);
  return b ? b->rotation : Quat{};
}
Vec3 PhysicsWorld::Scale(PhysicsBodyId id) const {
  const Body* b = Find(id);
  return b ? b->scale : Vec3::One();
}
Vec3 PhysicsWorld::Velocity(PhysicsBodyId id) const {
  const Body* b = Find(id);
  return b ? b->velocity : Vec3{};
}
ShapeDef PhysicsWorld::Shape(PhysicsBodyId id) const {
  const Body* b = Find(id);
  return b ? b->shape : ShapeDef{};
}
WorldShape PhysicsWorld::WorldShapeOf(PhysicsBodyId id) const {
  // No recomputation is needed, as each change of pose or shape has already refreshed the stored
  // one.
  return Find(id) ? shapes_[id.index] : WorldShape{};
}
Aabb PhysicsWorld::Bounds(PhysicsBodyId id) const { return Find(id) ? bounds_[id.index] : Aabb{}; }
bool PhysicsWorld::IsEnabled(PhysicsBodyId id) const {
  const Body* b = Find(id);
  return b && b->enabled;
}
bool PhysicsWorld::IsTrigger(PhysicsBodyId id) const {
  const Body* b = Find(id);
  return b && b->isTrigger;
}
int PhysicsWorld::Layer(PhysicsBodyId id) const {
  const Body* b = Find(id);
  return b ? b->layer : 0;
}
BodyMotion PhysicsWorld::Motion(PhysicsBodyId id) const {
  const Body* b = Find(id);
  return b ? b->motion : BodyMotion::Kinematic;
}
bool PhysicsWorld::UsesGravity(PhysicsBodyId id) const {
  const Body* b = Find(id);
  return b && b->useGravity;
}
uint64_t PhysicsWorld::UserData(PhysicsBodyId id) const {
  const Body* b = Find(id);
  return b ? b->userData : 0;
}
uint32_t PhysicsWorld::Group(PhysicsBodyId id) const {
  const Body* b = Find(id);
  return b ? b->group : 0;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Error("PhysicsWorld::SetLayerCollision: layer out of range");
    return;
  }
  // Both rows are written to keep the matrix symmetric, because FindPairs looks at one side of a
  // pair only. For layers 2 and 5, row 2 gets bit 5 and row 5 gets bit 2.
  if (collide) {
    layerMatrix_[a] |= 1u << b;
    layerMatrix_[b] |= 1u << a;
  } else {
    layerMatrix_[a] &= ~(1u << b);
    layerMatrix_[b] &= ~(1u << a);
  }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  return ValidLayer(a) && ValidLayer(b) && (layerMatrix_[a] >> b & 1u);
}

// [SECTION] Step

void PhysicsWorld::Step(float dt) {
  if (locked_) {
    Log::Error("PhysicsWorld::Step: already stepping");
    return;
  }
  // A bad time step does not abort: nothing moves, but the contact pass still runs, so poses set
  // since the last step produce their events.
  if (!Finite(dt) || dt < 0) {
    Log::Error("PhysicsWorld::Step: bad time step; contacts only");
    dt = 0;
  }
  locked_ = true;
  events_.clear();
  if (dt > 0) {
    for (uint32_t slot = 1; slot < bodies_.size(); ++slot) {
      Body& b = bodies_[slot];
      if (!b.alive || !b.enabled || b.motion != BodyMotion::Dynamic) continue;
      // Semi-implicit Euler: the step's velocity moves the body.
      if (b.useGravity) b.velocity += gravity_ * dt;
      // From rest, with gravity -9.81 and dt 0.02, the velocity first becomes -0.1962 and the body
      // then moves by -0.003924.
      b.position += b.velocity * dt;
      // No MarkQueryDirty here, since BuildSweep below reads the new bounds within the same call.
      RefreshShape(slot);
    }
  }
  // The order matters: FindPairs reads the strips built here, and EmitEvents needs the sorted keys
  // that FindPairs leaves.
  BuildSweep();
  FindPairs();
  EmitEvents();
  locked_ = false;
}

// Sort-and-sweep on the axis where the bodies spread most. The order is kept between
// steps, so an insertion sort usually has little to do; a large shuffle falls back to a
// full sort.
void PhysicsWorld::BuildSweep() {
  if (membershipDirty_) {
    // Keep the surviving order; bodies new to the sweep go to the end and sort in.
    std::vector<uint8_t>& inOrder = scratchMark_;
    inOrder.assign(bodies_.size(), 0);
    size_t kept = 0;
    for (const SortKey& k : order_) {
      // The list is compacted in place; kept never passes the entry being read, so nothing unread
      // is overwritten.
      if (!Participates(bodies_[k.slot])) continue;
      inOrder[k.slot] = 1;
      order_[kept++] = k;
    }
    order_.resize(kept);
    for (uint32_t slot = 1; slot < bodies_.size(); ++slot) {
      // The key 0 is a placeholder that the dense pass below replaces.
      if (!inOrder[slot] && Participates(bodies_[slot])) order_.push_back({0, slot});
    }
    membershipDirty_ = false;
  }
  // From here on the sweep holds the current bounds, so no body needs separate handling by queries
  // until it changes again.
  for (uint32_t slot : queryDirty_) bodies_[slot].queryDirty = false;
  queryDirty_.clear();

  // One dense pass: sort keys on the current axis, and the spread and mean length of the
  // bodies on every axis to choose the axis and spot the long ones.
  size_t n = order_.size();
  double sum[3] = {0, 0, 0}, sq[3] = {0, 0, 0}, extentSum[3] = {0, 0, 0};
  float lo[3] = {kInf, kInf, kInf}, hi[3] = {-kInf, -kInf, -kInf};
  for (SortKey& k : order_) {
    const Aabb& bb = bounds_[k.slot];
    k.key = bb.min[axis_];
    for (int i = 0; i < 3; ++i) {
      // The sums are kept in double because the variance subtracts two numbers that can be large
      // and close; a float's square also fits a double exactly.
      float cf = 0.5f * (bb.min[i] + bb.max[i]);
      double c = cf;
      sum[i] += c;
      sq[i] += c * c;
      extentSum[i] += bb.max[i] - bb.min[i];
      lo[i] = std::min(lo[i], cf);
      hi[i] = std::max(hi[i], cf);
    }
  }
  double var[3] = {0, 0, 0};
  for (int i = 0; i < 3 && n > 0; ++i) {
    double mean = sum[i] / double(n);
    // Mean of the squares minus square of the mean: centres 0 and 10 give 50 - 25 = 25.
    var[i] = sq[i] / double(n) - mean * mean;
  }
  if (n > 1) {
    int best = axis_;
    for (int i = 0; i < 3; ++i) {
      if (var[i] > var[best]) best = i;
    }
    // Some hysteresis, so a scene spread evenly does not flip axes (and re-sort) each step.
    if (var[best] > 1.5 * var[axis_]) {
      // A current variance of 10 is given up only for one above 15. The keys were filled for the
      // old axis, so they have to be read again before sorting.
      axis_ = best;
      for (SortKey& k : order_) k.key = bounds_[k.slot].min[axis_];
    }
  }
  // The second axis is the wider of the other two; the strips cut across it.
  axisB_ = (axis_ + 1) % 3;
  axisC_ = (axis_ + 2) % 3;
  if (var[axisC_] > var[axisB_]) std::swap(axisB_, axisC_);
  const int a = axis_, b = axisB_, c = axisC_;

  // The budget bounds the insertion sort, which is quadratic on a badly shuffled list. For 1000
  // bodies it gives up after 4064 moves.
  size_t moves = 0, budget = 4 * n + 64;
  bool sorted = true;
  for (size_t i = 1; i < n; ++i) {
    SortKey k = order_[i];
    size_t j = i;
    while (j > 0 && order_[j - 1].key > k.key) {
      order_[j] = order_[j - 1];
      --j;
      if (++moves > budget) break;
    }
    // The lifted entry is put back even when the budget has run out; otherwise the full sort would
    // start with one body missing and another listed twice.
    order_[j] = k;
    if (moves > budget) {
      sorted = false;
      break;
    }
  }
  if (!sorted) {
    std::sort(order_.begin(), order_.end(), [](const SortKey& x, const SortKey& y) {
      return x.key < y.key || (x.key == y.key && x.slot < y.slot);
    });
  }

  sweepMin_.resize(n);
  sweepMax_.resize(n);
  sweep_.resize(n);
  bigSlots_.clear();
  // A body over four times the mean length counts as long. Nine bodies of length 1 and a floor of
  // 91 have a mean of 10, so the limit is 40 and the floor is set apart.
  float bigExtent = n ? float(4.0 * extentSum[a] / double(n)) : 0.0f;
  maxNormalExtent_ = 0;
  Aabb all{Vec3{kInf, kInf, kInf}, Vec3{-kInf, -kInf, -kInf}};
  for (size_t i = 0; i < n; ++i) {
    uint32_t slot = order_[i].slot;
    const Body& body = bodies_[slot];
    const Aabb& bb = bounds_[slot];
    sweepMin_[i] = bb.min[a];
    sweepMax_[i] = bb.max[a];
    float extent = bb.max[a] - bb.min[a];
    bool big = extent > bigExtent;
    if (big) {
      bigSlots_.push_back(slot);
    } else {
      // Queries search this far back from their box, so a single long body left in here would
      // widen each search.
      maxNormalExtent_ = std::max(maxNormalExtent_, extent);
    }
    // Layer, mask and group are copied so that the pair loop runs without touching the bodies.
    sweep_[i] = {bb.min[b],
                 bb.max[b],
                 bb.min[c],
                 bb.max[c],
                 slot,
                 1u << body.layer,
                 layerMatrix_[body.layer],
                 body.group,
                 big};
    for (int k = 0; k < 3; ++k) {
      all.min[k] = std::min(all.min[k], bb.min[k]);
      all.max[k] = std::max(all.max[k], bb.max[k]);
    }
  }
  sweepBounds_ = all;

  // Strips across the second axis, each a sweep of its own: a pair is tested only by
  // bodies sharing a strip, which on a long field cuts the candidates several times. The
  // strips are filled in sweep order, so each comes out sorted.
  int strips = 1;
  float range = hi[b] - lo[b];
  float meanExtent = n ? float(extentSum[b] / double(n)) : 0.0f;
  if (n >= 64 && range > 0 && meanExtent > 0) {
    float want = range / (2 * meanExtent);
    // Strips aim at twice the mean length across, with at least 16 bodies per strip on average. A
    // range of 100 with mean length 1 asks for 50 strips, but 320 bodies allow 20. Having 64
    // bodies or more keeps the upper limit at 4 or above, so the clamp range is valid.
    strips = int(std::clamp(want, 1.0f, float(std::min<size_t>(kMaxStrips, n / 16))));
  }
  stripCount_ = strips;
  stripOrigin_ = lo[b];
  stripScale_ = range > 0 ? float(strips) / range : 0.0f;
  stripStart_.assign(size_t(strips) + 1, 0);
  stripSpan_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    // kMaxStrips is 32, so strip numbers fit a byte. The origin comes from body centres, so edges
    // can fall outside the range; StripOf puts those in the first or last strip.
    uint8_t s0 = uint8_t(StripOf(sweep_[i].minB)), s1 = uint8_t(StripOf(sweep_[i].maxB));
    stripSpan_[i] = {s0, s1};
    for (int s = s0; s <= s1; ++s) ++stripStart_[size_t(s) + 1];
  }
  // After the running sum, strip s occupies entries stripStart_[s] up to stripStart_[s + 1].
  for (int s = 0; s < strips; ++s) stripStart_[size_t(s) + 1] += stripStart_[size_t(s)];
  size_t entries = stripStart_[size_t(strips)];
  stripMin_.resize(entries);
  stripMax_.resize(entries);
  stripEntries_.resize(entries);
  // Filling moves a copy of the starts, because FindPairs still needs the originals as strip
  // limits.
  stripCursor_.assign(stripStart_.begin(), stripStart_.end() - 1);
  for (size_t i = 0; i < n; ++i) {
    for (int s = stripSpan_[i].first; s <= stripSpan_[i].second; ++s) {
      uint32_t at = stripCursor_[size_t(s)]++;
      stripMin_[at] = sweepMin_[i];
      stripMax_[at] = sweepMax_[i];
      stripEntries_[at] = sweep_[i];
    }
  }
}

int PhysicsWorld::StripOf(float v) const {
  float f = (v - stripOrigin_) * stripScale_;
  // Values before the origin, and NaN, go to the first strip. Both ends are settled before the
  // cast, which is undefined for a float outside the int range. With origin 0, range 100 and 20
  // strips, 37 gives 7.4 and so strip 7.
  if (!(f > 0)) return 0;
  if (f >= float(stripCount_ - 1)) return stripCount_ - 1;
  return int(f);
}

void PhysicsWorld::FindPairs() {
  // Each strip is swept separately. Bodies spanning strips 2 to 4 and 3 to 5 meet in 3 and 4; the
  // larger of their lower edges lies in strip 3, so the pair is recorded there and skipped in 4.
  pairs_.clear();
  const float* mins = stripMin_.data();
  const SweepEntry* entries = stripEntries_.data();
  for (int s = 0; s < stripCount_; ++s) {
    const size_t end = stripStart_[size_t(s) + 1];
    for (size_t i = stripStart_[size_t(s)]; i < end; ++i) {
      const float maxA = stripMax_[i];
      const SweepEntry& ei = entries[i];
      // Entries are sorted by lower edge, so the first one starting past maxA ends the search: all
      // later ones start at least as far along.
      for (size_t j = i + 1; j < end && mins[j] <= maxA; ++j) {
        // One mask lookup is enough because the layer matrix is symmetric. Two bodies of group 0
        // have equal groups but still meet, thanks to the separate test for 0.
        const SweepEntry& ej = entries[j];
        // One branch for all four tests: whether j lies left or right of i is a coin toss
        // that a branch per test would keep mispredicting.
        int overlap = int(ej.minB <= ei.maxB) & int(ej.maxB >= ei.minB) & int(ej.minC <= ei.maxC) &
                      int(ej.maxC >= ei.minC) & int((ei.collideMask & ej.layerBit) != 0) &
                      (int(ei.group != ej.group) | int(ei.group == 0));
        if (!overlap) continue;
        // Bodies sharing several strips meet in each; only the first shared one counts.
        if (StripOf(std::max(ei.minB, ej.minB)) != s) continue;
        // The exact shape test costs the most, so it comes after the bounds, filter and strip
        // checks.
        if (!ShapesOverlap(shapes_[ei.slot], shapes_[ej.slot])) continue;
        pairs_.push_back(PairKey(ei.slot, ej.slot));
      }
    }
  }
  // EmitEvents merges by key and depends on this order. The lower slot of each key is below
  // bodies_.size(), as the counting sort requires.
  SortPairKeys(pairs_, pairScratch_, pairStarts_, bodies_.size());
}

void PhysicsWorld::PushEvent(const Contact& c, ContactPhase phase) {
  ContactEvent e;
  // The ids come from the contact record and not from the live bodies, so an End event can still
  // name a body whose slot has been freed or reused.
  e.a = {uint32_t(c.key >> 32), c.genA};
  e.b = {uint32_t(c.key), c.genB};
  e.userDataA = c.userDataA;
  e.userDataB = c.userDataB;
  e.phase = phase;
  e.trigger = c.trigger;
  events_.push_back(e);
}

// Merges this step's sorted pairs with last step's contacts, both sorted by pair key.
void PhysicsWorld::EmitEvents() {
  nextContacts_.clear();
  size_t i = 0, j = 0;
  const size_t oldCount = contacts_.size(), newCount = pairs_.size();
  while (i < oldCount || j < newCount) {
    // The old key is smaller than any new key left, so the pair no longer overlaps. With old keys
    // 3, 5 and new keys 5, 8, this ends 3, then 5 is matched and 8 begins.
    if (j == newCount || (i < oldCount && contacts_[i].key < pairs_[j])) {
      PushEvent(contacts_[i++], ContactPhase::End);
      continue;
    }
    uint64_t key = pairs_[j++];
    const Body& ba = bodies_[key >> 32];
    const Body& bb = bodies_[uint32_t(key)];
    Contact now{key,         ba.generation, bb.generation,
                ba.userData, bb.userData,   ba.isTrigger || bb.isTrigger};
    if (i < oldCount && contacts_[i].key == key) {
      const Contact& was = contacts_[i++];
      // The same slots are not enough for Stay: a new generation means another body took the slot,
      // and a changed trigger flag means another kind of contact. Both fall through to End for the
      // old record and Begin for the new one.
      if (was.genA == now.genA && was.genB == now.genB && was.trigger == now.trigger) {
        PushEvent(now, ContactPhase::Stay);
        // The fresh record is stored, so user data changed during a contact reaches its later End
        // event.
        nextContacts_.push_back(now);
        continue;
      }
      PushEvent(was, ContactPhase::End);
    }
    PushEvent(now, ContactPhase::Begin);
    nextContacts_.push_back(now);
  }
  // This step's contacts become the baseline for the next; the old list is kept for its memory and
  // cleared on the next call.
  contacts_.swap(nextContacts_);
}

// [SECTION] Queries

bool PhysicsWorld::QueryAccepts(const Body& b, uint32_t layerMask, bool hitTriggers) const {
  // Bit n of the mask admits layer n. Flags are read from the live body, so changes since the last
  // step count.
  return Participates(b) && (layerMask >> b.layer & 1u) && (hitTriggers || !b.isTrigger);
}

// Calls fn(slot) once for every participating body whose bounds overlap `box`: the sweep's
// sorted range on its axis, the long bodies kept apart, and whatever changed since.
template <typename Fn>
void PhysicsWorld::ForEachCandidate(const Aabb& box, Fn&& fn) const {
  const int a = axis_, b = axisB_, c = axisC_;
  // Reaching back by the longest normal length finds bodies that start before the box but extend
  // into it. If the box starts at 10 and that length is 3, a body starting before 7 ends before
  // 10.
  auto first = std::lower_bound(sweepMin_.begin(), sweepMin_.end(), box.min[a] - maxNormalExtent_);
  auto last = std::upper_bound(first, sweepMin_.end(), box.max[a]);
  for (size_t k = size_t(first - sweepMin_.begin()), end = size_t(last - sweepMin_.begin());
       k < end; ++k) {
    const SweepEntry& e = sweep_[k];
    // Long bodies are skipped because they could start before the searched range; the loop over
    // bigSlots_ covers them, so they are not reported twice.
    if (e.big || sweepMax_[k] < box.min[a] || e.minB > box.max[b] || e.maxB < box.min[b] ||
        e.minC > box.max[c] || e.maxC < box.min[c]) {
      continue;
    }
    const Body& body = bodies_[e.slot];
    // The entry dates from the last step: its body may have been destroyed or disabled since, and
    // a changed one is left to the dirty list below.
    if (Participates(body) && !body.queryDirty) fn(e.slot);
  }
  for (uint32_t slot : bigSlots_) {
    const Body& body = bodies_[slot];
    if (Participates(body) && !body.queryDirty && bounds_[slot].Overlaps(box)) fn(slot);
  }
  for (uint32_t slot : queryDirty_) {
    const Body& body = bodies_[slot];
    if (Participates(body) && bounds_[slot].Overlaps(box)) fn(slot);
  }
}

bool PhysicsWorld::QueryBounds(Aabb* out) const {
  // Bodies moved or removed since the step still count in sweepBounds_, so the result can be
  // larger than needed but does not leave out a participating body.
  Aabb all = sweepBounds_;
  for (uint32_t slot : queryDirty_) {
    const Body& body = bodies_[slot];
    if (Participates(body)) all = Union(all, bounds_[slot]);
  }
  *out = all;
  // With no bodies the box is still inverted, +inf to -inf, and the result is false.
  return all.min.x <= all.max.x;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 uint32_t layerMask, bool hitTriggers) const {
  std::vector<RaycastHit> hits;
  float len = direction.Length();
  // The negated comparison rejects a NaN distance and lets infinity through, which is the default.
  // Checking the length also catches a non-finite direction.
  if (!Finite(origin) || !Finite(len) || len < 1e-12f || !(maxDistance >= 0)) return hits;
  Vec3 dir = direction / len;
  // Only the part of the ray inside the bodies' overall bounds can hit anything.
  Aabb all;
  float t0 = 0, t1 = maxDistance;
  if (!QueryBounds(&all) || !ClipRayToBox(all, origin, dir, &t0, &t1)) return hits;
  // The clip has replaced an infinite t1 by a finite exit distance. Without that, a zero direction
  // component times infinity would make the end point NaN.
  Vec3 pa = origin + dir * t0, pb = origin + dir * t1;
  Aabb span;
  // The ray may run towards lower coordinates, so its end points are sorted per axis into a proper
  // box.
  for (int i = 0; i < 3; ++i) {
    span.min[i] = std::min(pa[i], pb[i]);
    span.max[i] = std::max(pa[i], pb[i]);
  }
  ForEachCandidate(span, [&](uint32_t slot) {
    const Body& body = bodies_[slot];
    if (!QueryAccepts(body, layerMask, hitTriggers)) return;
    float enter = 0, exit = maxDistance;
    // A cheap bounds test that spares the exact ray test for bodies the ray passes by.
    if (!ClipRayToBox(bounds_[slot], origin, dir, &enter, &exit)) return;
    ShapeRayHit h;
    if (!RaycastShape(shapes_[slot], origin, dir, maxDistance, &h)) return;
    hits.push_back(
        {{slot, body.generation}, body.userData, origin + dir * h.distance, h.normal, h.distance});
  });
  // Candidates arrive in sweep order, so equal distances need the slot index to give a repeatable
  // result.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
    return x.distance < y.distance || (x.distance == y.distance && x.body.index < y.body.index);
  });
  return hits;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) const {
  std::optional<RaycastHit> best;
  float len = direction.Length();
  if (!Finite(origin) || !Finite(len) || len < 1e-12f || !(maxDistance >= 0)) return best;
  Vec3 dir = direction / len;
  Aabb all;
  float t0 = 0, t1 = maxDistance;
  if (!QueryBounds(&all) || !ClipRayToBox(all, origin, dir, &t0, &t1)) return best;
  Vec3 pa = origin + dir * t0, pb = origin + dir * t1;
  Aabb span;
  for (int i = 0; i < 3; ++i) {
    span.min[i] = std::min(pa[i], pb[i]);
    span.max[i] = std::max(pa[i], pb[i]);
  }
  // Shrinks to the nearest hit so far, so that candidates whose bounds start farther away drop out
  // before the exact test.
  float limit = maxDistance;
  ForEachCandidate(span, [&](uint32_t slot) {
    const Body& body = bodies_[slot];
    if (!QueryAccepts(body, layerMask, hitTriggers)) return;
    float enter = 0, exit = limit;
    if (!ClipRayToBox(bounds_[slot], origin, dir, &enter, &exit)) return;
    ShapeRayHit h;
    if (!RaycastShape(shapes_[slot], origin, dir, limit, &h)) return;
    // On equal distance the lower slot wins, because candidates do not come in slot order.
    if (best && (h.distance > best->distance ||
                 (h.distance == best->distance && slot > best->body.index))) {
      return;
    }
    best = RaycastHit{
        {slot, body.generation}, body.userData, origin + dir * h.distance, h.normal, h.distance};
    limit = h.distance;
  });
  return best;
}

std::optional<RaycastHit> PhysicsWorld::Linecast(Vec3 from, Vec3 to, uint32_t layerMask,
                                                 bool hitTriggers) const {
  Vec3 d = to - from;
  float len = d.Length();
  // Coinciding points give no direction to cast along. A NaN length passes this test and is
  // refused by Raycast.
  if (len < 1e-12f) return std::nullopt;
  // The distance limit is the segment's own length, and Raycast normalises the direction itself.
  return Raycast(from, d, len, layerMask, hitTriggers);
}

std::vector<PhysicsBodyId> PhysicsWorld::OverlapSphere(Vec3 centre, float radius,
                                                       uint32_t layerMask, bool hitTriggers) const {
  std::vector<PhysicsBodyId> found;
  // A radius of 0 is accepted and tests a single point.
  if (!Finite(centre) || !Finite(radius) || radius < 0) return found;
  WorldShape probe = WorldShape::Sphere(centre, radius);
  Aabb box = ShapeBounds(probe);
  ForEachCandidate(box, [&](uint32_t slot) {
    const Body& body = bodies_[slot];
    if (QueryAccepts(body, layerMask, hitTriggers) && ShapesOverlap(probe, shapes_[slot])) {
      found.push_back({slot, body.generation});
    }
  });
  // Each slot is reported once, so comparing indices alone gives a full order.
  std::sort(found.begin(), found.end(),
            [](PhysicsBodyId x, PhysicsBodyId y) { return x.index < y.index; });
  return found;
}

}  // namespace zd
