// The scene owns every game object and runs their lifecycle.
//
// The engine drives the passes in the frame order of docs/ARCHITECTURE.md. Within a pass
// the order is creation order of the components. Lists are walked by index up to their
// length at the start of the pass: components added during a pass wait for the next frame;
// components destroyed during a pass stay in memory until the flush, so pointers held
// within a frame are safe.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_object.h"

namespace zd {

class Camera;
class Scheduler;

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Creates an active object under parent (or as a root). Inside a batch (prefab or scene
  // building) no lifecycle hook runs until the batch ends.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  void BeginBatch();
  void EndBatch();
  bool batching() const { return batchDepth_ > 0; }

  // Deferred: the object leaves at FlushDestroyed().
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Destroys now, with OnDisable and OnDestroy. Used by scene loads and teardown.
  void DestroyImmediate(GameObject* object);
  void FlushDestroyed();

  // Finding. Names and tags match active objects only, in hierarchy order;
  // a path "a/b/c" starts at a root object and may pass inactive objects.
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindByName(std::string_view name, bool includeInactive = false) const;
  GameObject* FindPath(std::string_view path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  const std::vector<Transform*>& RootTransforms() const { return roots_; }
  std::vector<Transform*>& RootTransformsMutable() { return roots_; }
  size_t ObjectCount() const { return objectCount_; }

  // Lifecycle passes.
  void RunFixedUpdate();
  void RunStart();
  void RunUpdate();
  void RunLateUpdate();
  void BroadcastApplicationPause(bool paused);
  void BroadcastApplicationQuit();

  // Destroys every root object not marked to survive loads.
  void ClearForLoad();
  void Clear();

  void SetScheduler(Scheduler* s) { scheduler_ = s; }

  // Enabled cameras, kept by the cameras themselves so finding the main one does not walk
  // the scene.
  std::vector<Handle<Camera>>& cameras() { return cameras_; }

  // Hooks for engine systems (physics, UI) that track components by type.
  std::function<void(Component&)> onComponentDestroyed;

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  enum List { kUpdate = 0, kLate = 1, kFixed = 2, kAll = 3 };
  struct DispatchList {
    std::vector<Component*> items;
    size_t holes = 0;
  };

  // Any change of activity or parents: cached hierarchy answers are worked out again.
  void HierarchyChanged() { ++hierarchyStamp_; }
  // Links the object under newParent; the caller refreshes its activity afterwards.
  void Reparent(GameObject& object, GameObject* newParent);
  void OnAttached(GameObject& object, Component& c, bool update, bool late, bool fixed);
  void Refresh(GameObject& root);
  void RefreshComponent(Component& c);
  void RefreshComponents(GameObject& g);
  // Inside a batch: an object from before it changed; refreshed when the batch ends.
  void NoteChangedInBatch(GameObject& g);
  void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
  void AddToList(List list, Component& c);
  void RemoveFromLists(Component& c);
  void Compact(List list);
  void FinishDestroy(GameObject* root);
  void FinishDestroy(Component* c);

  std::vector<Transform*> roots_;
  std::vector<std::unique_ptr<GameObject>> owned_;  // unordered; index kept per object
  // Handles, not pointers: an object may be freed (DestroyImmediate) while it is queued.
  std::vector<Handle<GameObject>> batchCreated_;
  std::vector<Handle<GameObject>> batchChanged_;
  std::vector<Handle<GameObject>> destroyQueue_;
  std::vector<Handle<Component>> componentDestroyQueue_;
  std::vector<Handle<GameObject>> flushObjects_;
  std::vector<Handle<Component>> flushComponents_;
  struct BatchScratch {
    std::vector<Handle<GameObject>> built, changed, chain;
  };
  // EndBatch's lists by nesting level, as with FinishDestroy's below.
  std::deque<BatchScratch> batchScratch_;
  size_t endBatchDepth_ = 0;
  // FinishDestroy's lists by nesting level; a deque keeps outer levels in place.
  std::deque<std::vector<GameObject*>> subtreeScratch_;
  size_t destroyDepth_ = 0;
  std::vector<Component*> pendingStart_;
  // Lists kept between uses of Refresh and RunStart (taken out while in use).
  std::vector<GameObject*> refreshSubtree_;
  std::vector<Handle<GameObject>> refreshHandles_;
  std::vector<Handle<Component>> startBatch_;
  std::vector<Handle<Camera>> cameras_;
  DispatchList lists_[4];
  Scheduler* scheduler_ = nullptr;
  uint64_t nextSerial_ = 1;
  uint64_t hierarchyStamp_ = 1;    // objects start with stamp 0: nothing cached
  uint64_t batchFirstSerial_ = 0;  // objects from this serial on were built in the batch
  size_t objectCount_ = 0;
  int batchDepth_ = 0;
  int passDepth_ = 0;  // inside a pass the dispatch lists keep their indices
  bool flushing_ = false;
};

template <typename T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  for (Transform* r : roots_)
    if (T* t = r->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Transform* r : roots_) {
    auto part = r->gameObject().GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

}  // namespace zd
