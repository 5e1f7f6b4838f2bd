#include "platform/transform.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/game_object.h"
#include "platform/scene.h"

namespace zd {

namespace {

std::atomic<uint64_t> nextStamp{1};

bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
bool SameBits(const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; }

}  // namespace

// Valid while every local value up to the root is the same bit for bit, so a cached answer
// is the one the walk would give. Rotations and scales compose down from the root, so the
// parent's cached values serve; points go up from the child, so a position is walked again.
const WorldPose& Transform::World() const {
  Cache& c = cache_;
  const uint64_t parentStamp = parent_ ? parent_->worldStamp() : 0;
  if (c.stamp != 0 && c.parent == parent_ && c.parentStamp == parentStamp &&
      SameBits(c.localPosition, localPosition) && SameBits(c.localRotation, localRotation) &&
      SameBits(c.localScale, localScale))
    return c.world;
  if (parent_) {
    const WorldPose& up = parent_->cache_.world;
    c.world = {ComputePosition(), up.rotation * localRotation, Scale(up.scale, localScale)};
  } else {
    c.world = {localPosition, localRotation, localScale};
  }
  c.localPosition = localPosition;
  c.localRotation = localRotation;
  c.localScale = localScale;
  c.parent = parent_;
  c.parentStamp = parentStamp;
  c.stamp = nextStamp.fetch_add(1, std::memory_order_relaxed);
  return c.world;
}

Vec3 Transform::ComputePosition() const {
  return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

static Vec3 SafeDivide(Vec3 a, Vec3 b) {
  auto d = [](float x, float y) { return std::fabs(y) > 1e-12f ? x / y : 0.0f; };
  return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

void Transform::SetPosition(Vec3 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quat world) {
  localRotation = parent_ ? (parent_->rotation().Inverse() * world).Normalized() : world;
}

Mat4 Transform::localToWorldMatrix() const {
  Mat4 local = Mat4::TRS(localPosition, localRotation, localScale);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Level by level, as the matrices compose: a per-axis world scale would be wrong under a
// stretched parent with turned children.
Vec3 Transform::TransformPoint(Vec3 local) const {
  // A loop up the parents, the same arithmetic in the same order as one call per level.
  Vec3 p = local;
  for (const Transform* t = this; t; t = t->parent_)
    p = t->localPosition + t->localRotation * Scale(t->localScale, p);
  return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  return SafeDivide(localRotation.Inverse() * (inParent - localPosition), localScale);
}

void Transform::Translate(Vec3 delta, Space space) {
  if (space == Space::Self) delta = rotation() * delta;
  SetPosition(position() + delta);
}

void Transform::Rotate(Vec3 euler, Space space) {
  Quat q = Quat::Euler(euler);
  if (space == Space::Self) {
    localRotation = (localRotation * q).Normalized();
  } else {
    SetRotation((q * rotation()).Normalized());
  }
}

void Transform::LookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - position();
  if (d.SqrLength() < 1e-12f) return;
  SetRotation(Quat::LookRotation(d, up));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (Transform* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  owner_->scene().Reparent(*owner_, newParent ? &newParent->gameObject() : nullptr);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    localScale = parent_ ? SafeDivide(ws, parent_->lossyScale()) : ws;
  }
  // Hooks run by the change of activity see the values the object keeps.
  owner_->scene().Refresh(*owner_);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : owner_->scene().RootTransforms();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : owner_->scene().RootTransformsMutable();
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty() && t) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->gameObject().name == part) {
        next = c;
        break;
      }
    t = next;
  }
  return const_cast<Transform*>(t);
}

}  // namespace zd
