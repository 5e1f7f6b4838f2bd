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
  if (batchDepth_ > 0) batchCreated_.push_back(g);
  return g;
}

void Scene::BeginBatch() { ++batchDepth_; }

void Scene::EndBatch() {
  if (batchDepth_ == 0) return;
  if (--batchDepth_ > 0) return;
  // Awake and enable everything built in the batch, parents before children.
  std::vector<GameObject*> built;
  built.swap(batchCreated_);
  std::vector<Handle<GameObject>> handles(built.begin(), built.end());
  for (auto& h : handles)
    if (GameObject* g = h.Get()) {
      for (size_t i = 0; i < g->components_.size(); ++i) RefreshComponent(*g->components_[i]);
    }
}

void Scene::OnAttached(GameObject& g, Component& c, bool update, bool late, bool fixed) {
  AddToList(kAll, c);
  if (update) AddToList(kUpdate, c);
  if (late) AddToList(kLate, c);
  if (fixed) AddToList(kFixed, c);
  if (batchDepth_ == 0) RefreshComponent(c);
  (void)g;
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
  if (c.destroyed_ || batchDepth_ > 0) return;
  GameObject& g = *c.owner_;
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

void Scene::Refresh(GameObject& root) {
  if (batchDepth_ > 0) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  std::vector<Handle<GameObject>> handles(subtree.begin(), subtree.end());
  for (auto& h : handles) {
    GameObject* g = h.Get();
    if (!g) continue;
    for (size_t i = 0; i < g->components_.size(); ++i) RefreshComponent(*g->components_[i]);
  }
}

void Scene::Reparent(GameObject& g, GameObject* newParent) {
  Transform& t = g.transform;
  auto& from = t.parent_ ? t.parent_->children_ : roots_;
  from.erase(std::remove(from.begin(), from.end(), &t), from.end());
  t.parent_ = newParent ? &newParent->transform : nullptr;
  (newParent ? newParent->transform.children_ : roots_).push_back(&t);
  Refresh(g);
}

// [SECTION] destruction

void Scene::Destroy(GameObject* g) {
  if (!g || g->destroying_) return;
  g->destroying_ = true;
  destroyQueue_.push_back(g);
}

void Scene::Destroy(Component* c) {
  if (!c || c->destroyed_) return;
  componentDestroyQueue_.push_back(c);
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
  std::vector<GameObject*> subtree;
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
  // Unlink the root; the rest go with it.
  Transform& t = root->transform;
  auto& from = t.parent_ ? t.parent_->children_ : roots_;
  from.erase(std::remove(from.begin(), from.end(), &t), from.end());
  t.parent_ = nullptr;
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
}

void Scene::FlushDestroyed() {
  if (flushing_) return;
  flushing_ = true;
  // OnDestroy may destroy more: loop until both queues are empty.
  bool loneDestroyed = false;
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Component*> comps;
    comps.swap(componentDestroyQueue_);
    loneDestroyed = loneDestroyed || !comps.empty();
    for (Component* c : comps)
      if (!c->owner_->destroying_) FinishDestroy(c);
    std::vector<GameObject*> objs;
    objs.swap(destroyQueue_);
    // A child queued with its parent goes with the parent.
    std::vector<Handle<GameObject>> handles(objs.begin(), objs.end());
    for (auto& h : handles) {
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
  for (int l = 0; l < 4; ++l)
    if (lists_[l].holes > 0) Compact(static_cast<List>(l));
  flushing_ = false;
}

void Scene::DestroyImmediate(GameObject* g) {
  if (!g) return;
  g->destroying_ = true;
  bool wasFlushing = flushing_;
  flushing_ = false;
  destroyQueue_.push_back(g);
  FlushDestroyed();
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

void Scene::RunStart() {
  std::vector<Component*> batch;
  batch.swap(pendingStart_);
  for (Component* c : batch) {
    c->pendingStart_ = false;
    if (c->destroyed_ || c->started_) continue;
    if (!c->onEnabled_) continue;  // enabling again queues it again
    c->started_ = true;
    c->Start();
  }
}

void Scene::RunUpdate() {
  auto& items = lists_[kUpdate].items;
  const size_t n = items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    if (c && c->onEnabled_ && c->started_) c->Update();
  }
}

void Scene::RunLateUpdate() {
  auto& items = lists_[kLate].items;
  const size_t n = items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    if (c && c->onEnabled_ && c->started_) c->LateUpdate();
  }
}

void Scene::RunFixedUpdate() {
  auto& items = lists_[kFixed].items;
  const size_t n = items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = items[i];
    if (c && c->onEnabled_ && c->started_) c->FixedUpdate();
  }
}

void Scene::BroadcastApplicationPause(bool paused) {
  auto& items = lists_[kAll].items;
  const size_t n = items.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = items[i]; c && c->onEnabled_) c->OnApplicationPause(paused);
}

void Scene::BroadcastApplicationQuit() {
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
