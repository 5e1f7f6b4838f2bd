#include "platform/scene.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/scheduler.h"

namespace zd {

Scene::Scene() = default;

Scene::~Scene() { Clear(); }

// [SECTION] creation

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name), nextSerial_++);
  GameObject* g = owned.get();
  g->ownedIndex_ = owned_.size();
  owned_.push_back(std::move(owned));
  ++objectCount_;
  if (parent) {
    g->transform.parent_ = parent;
    parent->children_.push_back(&g->transform);
  } else {
    roots_.push_back(&g->transform);
  }
  if (batchDepth_ > 0) batchCreated_.emplace_back(g);
  return g;
}

void Scene::BeginBatch() {
  if (batchDepth_++ == 0) batchFirstSerial_ = nextSerial_;
}

void Scene::EndBatch() {
  if (batchDepth_ == 0) return;
  if (--batchDepth_ > 0) return;
  // Lists kept per nesting level (a hook below may build more): no allocation per copy.
  if (endBatchDepth_ == batchScratch_.size()) batchScratch_.emplace_back();
  BatchScratch& scratch = batchScratch_[endBatchDepth_++];
  std::vector<Handle<GameObject>>& built = scratch.built;
  std::vector<Handle<GameObject>>& changed = scratch.changed;
  std::vector<Handle<GameObject>>& chain = scratch.chain;
  built.clear();
  changed.clear();
  built.swap(batchCreated_);
  changed.swap(batchChanged_);
  const uint64_t first = batchFirstSerial_;
  // Awake and enable everything built in the batch in creation order, parents before
  // children: a part built first and parented later waits for the parents built with it.
  for (auto& h : built) {
    chain.clear();
    for (GameObject* g = h.Get(); g && g->serial_ >= first;
         g = g->transform.parent_ ? &g->transform.parent_->gameObject() : nullptr)
      chain.emplace_back(g);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      if (GameObject* g = it->Get()) RefreshComponents(*g);
  }
  // Objects from before the batch that it activated, moved or gave components.
  for (auto& h : changed)
    if (GameObject* g = h.Get()) Refresh(*g);
  built.clear();
  changed.clear();
  --endBatchDepth_;
}

void Scene::NoteChangedInBatch(GameObject& g) {
  if (g.serial_ < batchFirstSerial_) batchChanged_.emplace_back(&g);
}

void Scene::OnAttached(GameObject& g, Component& c, bool update, bool late, bool fixed) {
  AddToList(kAll, c);
  if (update) AddToList(kUpdate, c);
  if (late) AddToList(kLate, c);
  if (fixed) AddToList(kFixed, c);
  (void)g;
  RefreshComponent(c);
}

void Scene::AddToList(List list, Component& c) {
  c.dispatch_ |= static_cast<uint8_t>(1u << list);
  c.listIndex_[list] = static_cast<uint32_t>(lists_[list].items.size());
  lists_[list].items.push_back(&c);
}

void Scene::RemoveFromLists(Component& c) {
  for (int l = 0; l < 4; ++l)
    if (c.dispatch_ & (1u << l)) {
      lists_[l].items[c.listIndex_[l]] = nullptr;
      ++lists_[l].holes;
    }
  c.dispatch_ = 0;
}

void Scene::Compact(List list) {
  DispatchList& d = lists_[list];
  if (d.holes == 0) return;
  size_t w = 0;
  for (Component* c : d.items)
    if (c) {
      c->listIndex_[list] = static_cast<uint32_t>(w);
      d.items[w++] = c;
    }
  d.items.resize(w);
  d.holes = 0;
}

// [SECTION] activation

void Scene::RefreshComponent(Component& c) {
  if (c.destroyed_) return;
  GameObject& g = *c.owner_;
  if (batchDepth_ > 0) {
    NoteChangedInBatch(g);
    return;
  }
  bool active = g.activeInHierarchy() && !g.destroying_;
  if (active && !c.awoken_) {
    c.awoken_ = true;
    c.Awake();
    if (c.destroyed_) return;
    active = g.activeInHierarchy() && !g.destroying_;  // Awake may deactivate
  }
  bool on = active && c.enabled_;
  if (on && !c.onEnabled_) {
    c.onEnabled_ = true;
    if (!c.started_ && !c.pendingStart_) {
      c.pendingStart_ = true;
      pendingStart_.push_back(&c);
    }
    c.OnEnable();
  } else if (!on && c.onEnabled_) {
    c.onEnabled_ = false;
    c.OnDisable();
  }
  if (!active && scheduler_) scheduler_->CancelOwner(&c);
}

void Scene::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
  out.push_back(&root);
  for (size_t i = out.size() - 1; i < out.size(); ++i)
    for (Transform* child : out[i]->transform.children_) out.push_back(&child->gameObject());
}

void Scene::RefreshComponents(GameObject& g) {
  // A hook may destroy the object: stop when it is gone.
  Handle<GameObject> alive(&g);
  for (size_t i = 0; alive.Get() && i < g.components_.size(); ++i)
    RefreshComponent(*g.components_[i]);
}

void Scene::Refresh(GameObject& root) {
  if (batchDepth_ > 0) {
    NoteChangedInBatch(root);
    return;
  }
  // Kept lists, taken out while in use: a hook that refreshes again gets lists of its own.
  std::vector<GameObject*> subtree = std::move(refreshSubtree_);
  std::vector<Handle<GameObject>> handles = std::move(refreshHandles_);
  subtree.clear();
  CollectSubtree(root, subtree);
  handles.assign(subtree.begin(), subtree.end());
  for (auto& h : handles)
    if (GameObject* g = h.Get()) RefreshComponents(*g);
  refreshSubtree_ = std::move(subtree);
  refreshHandles_ = std::move(handles);
}

void Scene::Reparent(GameObject& g, GameObject* newParent) {
  Transform& t = g.transform;
  auto& from = t.parent_ ? t.parent_->children_ : roots_;
  from.erase(std::remove(from.begin(), from.end(), &t), from.end());
  t.parent_ = newParent ? &newParent->transform : nullptr;
  (newParent ? newParent->transform.children_ : roots_).push_back(&t);
  HierarchyChanged();
}

// [SECTION] destruction

void Scene::Destroy(GameObject* g) {
  if (!g || g->destroying_) return;
  g->destroying_ = true;
  destroyQueue_.emplace_back(g);
}

void Scene::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  componentDestroyQueue_.emplace_back(c);
}

void Scene::FinishDestroy(Component* c) {
  if (c->destroyed_) return;
  if (c->onEnabled_) {
    c->onEnabled_ = false;
    c->OnDisable();
  }
  if (scheduler_) scheduler_->CancelOwner(c);
  bool awoken = c->awoken_;
  c->destroyed_ = true;
  if (awoken) c->OnDestroy();
  if (onComponentDestroyed) onComponentDestroyed(*c);
  RemoveFromLists(*c);
}

void Scene::FinishDestroy(GameObject* root) {
  // A list per nesting level, kept: an OnDestroy may destroy more right away.
  if (destroyDepth_ == subtreeScratch_.size()) subtreeScratch_.emplace_back();
  std::vector<GameObject*>& subtree = subtreeScratch_[destroyDepth_++];
  subtree.clear();
  CollectSubtree(*root, subtree);
  for (GameObject* g : subtree) g->destroying_ = true;
  // Disable top-down, then OnDestroy bottom-up (children before parents).
  for (GameObject* g : subtree)
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->onEnabled_) {
        c->onEnabled_ = false;
        c->OnDisable();
      }
      if (scheduler_) scheduler_->CancelOwner(c);
    }
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
    for (size_t i = (*it)->components_.size(); i-- > 0;) FinishDestroy((*it)->components_[i].get());
  // Components about to be freed must not stay queued for Start.
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                     [](Component* c) { return c->destroyed_; }),
                      pendingStart_.end());
  // Unlink the root; the rest go with it.
  Transform& t = root->transform;
  auto& from = t.parent_ ? t.parent_->children_ : roots_;
  from.erase(std::remove(from.begin(), from.end(), &t), from.end());
  t.parent_ = nullptr;
  HierarchyChanged();
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* g = *it;
    g->transform.children_.clear();
    size_t idx = g->ownedIndex_;
    std::unique_ptr<GameObject> dead = std::move(owned_[idx]);
    if (idx + 1 != owned_.size()) {
      owned_[idx] = std::move(owned_.back());
      owned_[idx]->ownedIndex_ = idx;
    }
    owned_.pop_back();
    --objectCount_;
    dead.reset();
  }
  subtree.clear();
  --destroyDepth_;
}

void Scene::FlushDestroyed() {
  if (flushing_) return;
  flushing_ = true;
  // OnDestroy may destroy more: loop until both queues are empty.
  bool loneDestroyed = false;
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // An earlier round may have freed a queued component with its object.
    // Swapped with lists kept for it, so a frame's destroys allocate nothing.
    std::vector<Handle<Component>>& comps = flushComponents_;
    comps.clear();
    comps.swap(componentDestroyQueue_);
    loneDestroyed = loneDestroyed || !comps.empty();
    for (auto& h : comps)
      if (Component* c = h.Get(); c && !c->owner_->destroying_) FinishDestroy(c);
    std::vector<Handle<GameObject>>& objs = flushObjects_;
    objs.clear();
    objs.swap(destroyQueue_);
    // A child queued with its parent goes with the parent.
    for (auto& h : objs) {
      GameObject* g = h.Get();
      if (!g) continue;
      bool ancestorQueued = false;
      for (Transform* p = g->transform.parent_; p; p = p->parent_)
        if (p->gameObject().destroying_) ancestorQueued = true;
      if (!ancestorQueued) FinishDestroy(g);
    }
  }
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                     [](Component* c) { return c->destroyed_; }),
                      pendingStart_.end());
  // Destroyed components are freed with their objects; free the lone ones now.
  for (auto& owned : owned_) {
    if (!loneDestroyed) break;
    auto& comps = owned->components_;
    comps.erase(std::remove_if(comps.begin(), comps.end(),
                               [](const std::unique_ptr<Component>& c) { return c->destroyed_; }),
                comps.end());
  }
  // A pass in progress (a scene loaded from Update) walks the lists by index: compact later.
  if (passDepth_ == 0)
    for (int l = 0; l < 4; ++l)
      // The passes skip holes: compacting for a few of them every frame costs more.
      if (lists_[l].holes > 0 && lists_[l].holes * 8 >= lists_[l].items.size())
        Compact(static_cast<List>(l));
  flushing_ = false;
}

void Scene::DestroyImmediate(GameObject* g) {
  // Inside a flush, an object already on its way out leaves with that flush.
  if (!g || (flushing_ && g->destroying_)) return;
  // Only this object goes now: what others queued still leaves at the end of the frame.
  bool wasFlushing = flushing_;
  flushing_ = true;
  FinishDestroy(g);
  flushing_ = wasFlushing;
}

void Scene::ClearForLoad() {
  std::vector<GameObject*> doomed;
  for (Transform* r : roots_)
    if (!r->gameObject().dontDestroyOnLoad) doomed.push_back(&r->gameObject());
  for (GameObject* g : doomed) Destroy(g);
  FlushDestroyed();
}

void Scene::Clear() {
  std::vector<GameObject*> all;
  for (Transform* r : roots_) all.push_back(&r->gameObject());
  for (GameObject* g : all) Destroy(g);
  FlushDestroyed();
}

// [SECTION] passes

namespace {
// Marks a pass over the dispatch lists, which must not be compacted while it runs.
struct PassScope {
  explicit PassScope(int& depth) : depth_(depth) { ++depth_; }
  ~PassScope() { --depth_; }
  int& depth_;
};
}  // namespace

void Scene::RunStart() {
  // Handles: a Start may destroy a behaviour queued after it right away.
  std::vector<Handle<Component>> batch = std::move(startBatch_);  // kept between frames
  batch.assign(pendingStart_.begin(), pendingStart_.end());
  pendingStart_.clear();
  for (auto& h : batch) {
    Component* c = h.Get();
    if (!c) continue;
    c->pendingStart_ = false;
    if (c->destroyed_ || c->started_) continue;
    if (!c->onEnabled_) continue;  // enabling again queues it again
    c->started_ = true;
    c->Start();
  }
  startBatch_ = std::move(batch);
}

void Scene::RunUpdate() {
  PassScope pass(passDepth_);
  auto& items = lists_[kUpdate].items;
  const size_t n = items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    if (c && c->onEnabled_ && c->started_) c->Update();
  }
}

void Scene::RunLateUpdate() {
  PassScope pass(passDepth_);
  auto& items = lists_[kLate].items;
  const size_t n = items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    if (c && c->onEnabled_ && c->started_) c->LateUpdate();
  }
}

void Scene::RunFixedUpdate() {
  PassScope pass(passDepth_);
  auto& items = lists_[kFixed].items;
  const size_t n = items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    if (c && c->onEnabled_ && c->started_) c->FixedUpdate();
  }
}

void Scene::BroadcastApplicationPause(bool paused) {
  PassScope pass(passDepth_);
  auto& items = lists_[kAll].items;
  const size_t n = items.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = items[i]; c && c->onEnabled_) c->OnApplicationPause(paused);
}

void Scene::BroadcastApplicationQuit() {
  PassScope pass(passDepth_);
  auto& items = lists_[kAll].items;
  const size_t n = items.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = items[i]; c && c->onEnabled_) c->OnApplicationQuit();
}

// [SECTION] finding

static GameObject* FindIn(Transform* t, std::string_view name, bool inactive) {
  GameObject& g = t->gameObject();
  if (!inactive && !g.activeSelf()) return nullptr;
  if (g.name == name && !g.destroying()) return &g;
  for (Transform* c : t->children())
    if (GameObject* r = FindIn(c, name, inactive)) return r;
  return nullptr;
}

GameObject* Scene::FindByName(std::string_view name, bool includeInactive) const {
  for (Transform* r : roots_)
    if (GameObject* g = FindIn(r, name, includeInactive)) return g;
  return nullptr;
}

GameObject* Scene::FindPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* r : roots_) {
    if (r->gameObject().name != head || r->gameObject().destroying()) continue;
    if (slash == std::string_view::npos) return &r->gameObject();
    if (Transform* t = r->Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) return FindPath(nameOrPath);
  return FindByName(nameOrPath);
}

static void TagIn(Transform* t, std::string_view tag, std::vector<GameObject*>& out, bool first) {
  GameObject& g = t->gameObject();
  if (!g.activeSelf() || g.destroying()) return;
  if (g.tag == tag) {
    out.push_back(&g);
    if (first) return;
  }
  for (Transform* c : t->children()) {
    TagIn(c, tag, out, first);
    if (first && !out.empty()) return;
  }
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (Transform* r : roots_) {
    TagIn(r, tag, out, true);
    if (!out.empty()) return out.front();
  }
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (Transform* r : roots_) TagIn(r, tag, out, false);
  return out;
}

}  // namespace zd
