// Contact pass and ray casts of the physics world, with Bullet on the same scene for scale:
// a road 30 wide and 100 long covered with unit-sized boxes and spheres that all move a
// little every iteration. Bullet runs twice: its whole collision world (contact manifolds,
// a different question), and its broadphase alone followed by our exact yes/no test, which
// answers the same question as ours.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/physics_world.h"

#if ZANDROVE_HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace {

using zd::Quat;
using zd::Vec3;

class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  float Range(float lo, float hi) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return lo + (hi - lo) * float(state_ >> 40) / float(1 << 24);
  }

 private:
  uint64_t state_;
};

struct Item {
  bool box;
  Vec3 half;  // box half extents
  float radius;
  Vec3 pos, vel;
  Quat rot, spin;
};

// The field: x in [-15, 15], z in [0, 100], objects standing on y in [0, 1].
struct Field {
  std::vector<Item> items;

  Field(int n, uint64_t seed) {
    Rng rng(seed);
    for (int i = 0; i < n; ++i) {
      Item it;
      it.box = i % 2 == 0;
      it.half = {rng.Range(0.25f, 0.6f), rng.Range(0.25f, 0.6f), rng.Range(0.25f, 0.6f)};
      it.radius = rng.Range(0.25f, 0.55f);
      it.pos = {rng.Range(-15, 15), rng.Range(0.3f, 0.9f), rng.Range(0, 100)};
      it.vel = {rng.Range(-0.05f, 0.05f), 0, rng.Range(-0.05f, 0.05f)};
      it.rot = Quat::Euler(rng.Range(-10, 10), rng.Range(0, 360), rng.Range(-10, 10));
      it.spin = Quat::AngleAxis(rng.Range(-2, 2), {0, 1, 0});
      items.push_back(it);
    }
  }

  void Move() {
    for (Item& it : items) {
      it.pos += it.vel;
      if (it.pos.x < -15 || it.pos.x > 15) it.vel.x = -it.vel.x;
      if (it.pos.z < 0 || it.pos.z > 100) it.vel.z = -it.vel.z;
      if (it.box) it.rot = it.spin * it.rot;
    }
  }
};

using PairSet = std::set<std::pair<int, int>>;

std::pair<int, int> Ordered(int a, int b) {
  return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// [SECTION] Ours

class OurScene {
 public:
  explicit OurScene(const Field& field) {
    for (size_t i = 0; i < field.items.size(); ++i) {
      const Item& it = field.items[i];
      zd::BodyDef d = zd::DefaultBodyDef();
      d.shape = it.box ? zd::ShapeDef::Box({}, it.half * 2) : zd::ShapeDef::Sphere({}, it.radius);
      d.position = it.pos;
      d.rotation = it.rot;
      d.userData = i;
      ids_.push_back(world_.CreateBody(d));
    }
  }

  // One iteration: push the moved poses, step, read the overlapping pairs.
  size_t Update(const Field& field) {
    for (size_t i = 0; i < ids_.size(); ++i) {
      const Item& it = field.items[i];
      world_.SetPose(ids_[i], it.pos, it.rot, {1, 1, 1});
    }
    world_.Step(0.02f);
    size_t touching = 0;
    for (const zd::ContactEvent& e : world_.Events()) {
      touching += e.phase != zd::ContactPhase::End;
    }
    return touching;
  }

  PairSet Pairs() const {
    PairSet out;
    for (const zd::ContactEvent& e : world_.Events()) {
      if (e.phase != zd::ContactPhase::End) out.insert(Ordered(int(e.userDataA), int(e.userDataB)));
    }
    return out;
  }

  zd::PhysicsWorld& world() { return world_; }

 private:
  zd::PhysicsWorld world_;
  std::vector<zd::PhysicsBodyId> ids_;
};

#if ZANDROVE_HAVE_BULLET

// [SECTION] Bullet

// Exact test of one pair with every shape grown (or shrunk) by `pad`.
bool OverlapPadded(const Item& a, const Item& b, float pad) {
  auto make = [pad](const Item& it) {
    return it.box ? zd::WorldShape::Box(it.pos, it.rot, it.half + Vec3{pad, pad, pad})
                  : zd::WorldShape::Sphere(it.pos, it.radius + pad);
  };
  return zd::ShapesOverlap(make(a), make(b));
}

// The touching pairs of a Bullet scene (one with ForEachTouching), counted or listed.
template <typename S>
size_t CountTouching(S& scene) {
  size_t n = 0;
  scene.ForEachTouching([&](int, int) { ++n; });
  return n;
}

template <typename S>
PairSet TouchingPairs(S& scene) {
  PairSet out;
  scene.ForEachTouching([&](int a, int b) { out.insert(Ordered(a, b)); });
  return out;
}

class BulletScene {
 public:
  explicit BulletScene(const Field& field)
      : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &config_) {
    for (size_t i = 0; i < field.items.size(); ++i) {
      const Item& it = field.items[i];
      std::unique_ptr<btCollisionShape> shape;
      if (it.box) {
        shape = std::make_unique<btBoxShape>(btVector3(it.half.x, it.half.y, it.half.z));
        // No rounding margin, so Bullet answers the same question as our exact tests.
        shape->setMargin(0);
      } else {
        shape = std::make_unique<btSphereShape>(it.radius);
      }
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shape.get());
      object->setUserIndex(int(i));
      object->setWorldTransform(Transform(it));
      world_.addCollisionObject(object.get());
      shapes_.push_back(std::move(shape));
      objects_.push_back(std::move(object));
    }
  }

  ~BulletScene() {
    for (auto& o : objects_) world_.removeCollisionObject(o.get());
  }

  static btTransform Transform(const Item& it) {
    return btTransform(btQuaternion(it.rot.x, it.rot.y, it.rot.z, it.rot.w),
                       btVector3(it.pos.x, it.pos.y, it.pos.z));
  }

  size_t Update(const Field& field) {
    for (size_t i = 0; i < objects_.size(); ++i) {
      objects_[i]->setWorldTransform(Transform(field.items[i]));
    }
    // Includes updateAabbs, the broadphase pass and the narrowphase.
    world_.performDiscreteCollisionDetection();
    return CountTouching(*this);
  }

  PairSet Pairs() { return TouchingPairs(*this); }

  // A pair counts when its manifold holds a point at zero distance or deeper.
  template <typename Fn>
  void ForEachTouching(Fn&& fn) {
    int count = dispatcher_.getNumManifolds();
    for (int m = 0; m < count; ++m) {
      btPersistentManifold* manifold = dispatcher_.getManifoldByIndexInternal(m);
      for (int p = 0; p < manifold->getNumContacts(); ++p) {
        if (manifold->getContactPoint(p).getDistance() <= 0) {
          fn(manifold->getBody0()->getUserIndex(), manifold->getBody1()->getUserIndex());
          break;
        }
      }
    }
  }

 private:
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

// Bullet's dynamic tree broadphase finds the candidate pairs; our exact test decides each.
class BulletBroadphaseScene {
 public:
  explicit BulletBroadphaseScene(const Field& field) : dispatcher_(&config_) {
    shapes_.resize(field.items.size());
    for (size_t i = 0; i < field.items.size(); ++i) {
      Place(field.items[i], &shapes_[i]);
      const zd::Aabb bb = zd::ShapeBounds(shapes_[i]);
      proxies_.push_back(broadphase_.createProxy(
          Bt(bb.min), Bt(bb.max), field.items[i].box ? BOX_SHAPE_PROXYTYPE : SPHERE_SHAPE_PROXYTYPE,
          reinterpret_cast<void*>(i), btBroadphaseProxy::DefaultFilter,
          btBroadphaseProxy::AllFilter, &dispatcher_));
    }
  }

  ~BulletBroadphaseScene() {
    for (btBroadphaseProxy* p : proxies_) broadphase_.destroyProxy(p, &dispatcher_);
  }

  size_t Update(const Field& field) {
    for (size_t i = 0; i < proxies_.size(); ++i) {
      Place(field.items[i], &shapes_[i]);
      const zd::Aabb bb = zd::ShapeBounds(shapes_[i]);
      broadphase_.setAabb(proxies_[i], Bt(bb.min), Bt(bb.max), &dispatcher_);
    }
    broadphase_.calculateOverlappingPairs(&dispatcher_);
    return CountTouching(*this);
  }

  PairSet Pairs() { return TouchingPairs(*this); }

  template <typename Fn>
  void ForEachTouching(Fn&& fn) {
    btBroadphasePairArray& pairs = broadphase_.getOverlappingPairCache()->getOverlappingPairArray();
    for (int k = 0; k < pairs.size(); ++k) {
      const int a = Index(pairs[k].m_pProxy0), b = Index(pairs[k].m_pProxy1);
      if (zd::ShapesOverlap(shapes_[size_t(a)], shapes_[size_t(b)])) fn(a, b);
    }
  }

 private:
  static btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
  static void Place(const Item& it, zd::WorldShape* out) {
    const zd::ShapeDef def =
        it.box ? zd::ShapeDef::Box({}, it.half * 2) : zd::ShapeDef::Sphere({}, it.radius);
    zd::PlaceShape(def, it.pos, it.rot, {1, 1, 1}, out);
  }
  static int Index(const btBroadphaseProxy* p) {
    return int(reinterpret_cast<uintptr_t>(p->m_clientObject));
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  std::vector<zd::WorldShape> shapes_;
  std::vector<btBroadphaseProxy*> proxies_;
};

// Both worlds, fresh, on the same scene at a few moments must find the same pairs. Pairs
// that only one finds are allowed only where the shapes are within a hair of touching.
void CheckSamePairsOnce(int n) {
  static std::set<int> checked;
  if (!checked.insert(n).second) return;
  Field field(n, 42);
  size_t total = 0, borderline = 0;
  for (int round = 0; round < 3; ++round) {
    OurScene ours(field);
    BulletScene bullet(field);
    BulletBroadphaseScene broadphase(field);
    ours.Update(field);
    bullet.Update(field);
    broadphase.Update(field);
    PairSet a = ours.Pairs(), b = bullet.Pairs();
    // The same exact test behind both broadphases: the same pairs, to the last one.
    if (broadphase.Pairs() != a) {
      std::fprintf(stderr, "physics check failed (n=%d): Bullet's broadphase finds other pairs\n",
                   n);
      std::abort();
    }
    total += a.size();
    std::vector<std::pair<int, int>> onlyOurs, onlyBullet;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyOurs));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyBullet));
    constexpr float kHair = 1e-3f;
    for (auto [i, j] : onlyOurs) {
      if (OverlapPadded(field.items[size_t(i)], field.items[size_t(j)], -kHair)) {
        std::fprintf(stderr, "physics check failed (n=%d): pair %d-%d overlaps, Bullet misses it\n",
                     n, i, j);
        std::abort();
      }
      ++borderline;
    }
    for (auto [i, j] : onlyBullet) {
      if (!OverlapPadded(field.items[size_t(i)], field.items[size_t(j)], kHair)) {
        std::fprintf(stderr, "physics check failed (n=%d): Bullet reports pair %d-%d, apart\n", n,
                     i, j);
        std::abort();
      }
      ++borderline;
    }
    for (int k = 0; k < 10; ++k) field.Move();
  }
  std::fprintf(stderr, "physics check (n=%d): %zu pairs in 3 scenes agree, %zu borderline\n", n,
               total, borderline);
}

#endif

// [SECTION] Benchmarks

// The moving field's contact pass, timed on one kind of scene.
template <typename SceneT>
void RunContacts(benchmark::State& state) {
  const int n = int(state.range(0));
#if ZANDROVE_HAVE_BULLET
  CheckSamePairsOnce(n);
#endif
  Field field(n, 42);
  SceneT scene(field);
  size_t pairs = 0;
  for (auto _ : state) {
    field.Move();
    pairs = scene.Update(field);
    benchmark::DoNotOptimize(pairs);
  }
  state.counters["pairs"] = double(pairs);
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_ContactsOurs(benchmark::State& state) { RunContacts<OurScene>(state); }
BENCHMARK(BM_ContactsOurs)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

#if ZANDROVE_HAVE_BULLET
void BM_ContactsBullet(benchmark::State& state) { RunContacts<BulletScene>(state); }
BENCHMARK(BM_ContactsBullet)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Like with like: Bullet's broadphase and our exact test against our whole contact pass.
void BM_ContactsBulletBroadphase(benchmark::State& state) {
  RunContacts<BulletBroadphaseScene>(state);
}
BENCHMARK(BM_ContactsBulletBroadphase)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
#endif

// Camera-like rays from above and behind the road onto random points of it.
void BM_Raycast(benchmark::State& state) {
  const int n = int(state.range(0));
  Field field(n, 42);
  OurScene ours(field);
  ours.Update(field);
  Rng rng(7);
  constexpr int kRays = 256;
  std::vector<std::pair<Vec3, Vec3>> rays;
  for (int i = 0; i < kRays; ++i) {
    Vec3 eye{rng.Range(-5, 5), 25, rng.Range(-20, 60)};
    Vec3 target{rng.Range(-15, 15), 0, rng.Range(0, 100)};
    rays.push_back({eye, target - eye});
  }
  size_t hits = 0;
  for (auto _ : state) {
    for (const auto& [origin, dir] : rays)
      hits += ours.world().Raycast(origin, dir, 200).has_value();
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_Raycast)->Arg(1000);

}  // namespace
