/*
 * Turns the engine's mouse and touch state into PointerDown, PointerDrag, PointerUp and
 * PointerClick calls on one Selectable at a time. Tick works as a small state machine: a press
 * fixes the hit object and its handler, later frames compare the pointer with last_, and a release
 * stays readable until the next Tick clears it. The static queries read that same state through
 * the engine's instance.
 */
#include "platform/ui/ui_input.h"

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace zd {

namespace {

// Destroyed or inactive components are skipped, so an object stops catching presses once its image
// or button is disabled. A Selectable counts even without a raycast-target graphic.
bool TakesPointer(const GameObject& g) {
  for (const auto& c : g.components()) {
    if (c->destroyed() || !c->isActiveAndEnabled()) continue;
    if (const auto* gr = dynamic_cast<const Graphic*>(c.get()); gr && gr->raycastTarget)
      return true;
    if (dynamic_cast<const Selectable*>(c.get())) return true;
  }
  return false;
}

}  // namespace

UiInput::UiInput(Engine& engine) : engine_(engine) {}

UiInput::~UiInput() = default;

UiInput& UiInput::Install(Engine& engine) {
  if (UiInput* routing = engine.uiInput()) return *routing;
  engine.owned_.uiInput = std::make_unique<UiInput>(engine);
  // The lambda below keeps this raw pointer, so the routing must live as long as the engine may
  // run its pre-update systems.
  UiInput* routing = engine.owned_.uiInput.get();
  // The system list goes before the routing (it is a later member of the engine).
  engine.preUpdateSystems.push_back([routing] { routing->Tick(); });
  return *routing;
}

UiInput* UiInput::Get() { return Engine::Exists() ? Engine::Get().uiInput() : nullptr; }

GameObject* UiInput::WidgetAt(const Scene& scene, Vec2 p) {
  const std::vector<Canvas*> canvases = Canvas::InDrawOrder(scene);
  std::vector<GameObject*> objects;
  // Both loops walk the draw order backwards, so the first match is the one on top and the search
  // can stop there.
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    const Canvas& canvas = **c;
    if (!canvas.takesPointerInput()) continue;
    std::optional<Vec2> q = canvas.ScreenToCanvasPoint(p);
    if (!q) continue;
    objects.clear();
    canvas.CollectInDrawOrder(objects);
    for (auto o = objects.rbegin(); o != objects.rend(); ++o) {
      GameObject& g = **o;
      const RectTransform* rt = g.GetComponent<RectTransform>();
      if (!rt || !TakesPointer(g)) continue;
      // A miss or a blocking CanvasGroup does not end the search: what lies underneath can still
      // take the press.
      if (rt->ContainsCanvasPoint(*q) && CanvasGroup::BlocksRaycastsAt(g)) return &g;
    }
  }
  return nullptr;
}

// An inactive Selectable is passed over in favour of one higher up. The canvas test comes after
// the Selectable test, so a Selectable on the canvas object itself is still found.
Selectable* UiInput::HandlerOf(GameObject* hit) {
  for (const Transform* t = hit ? &hit->transform : nullptr; t; t = t->parent()) {
    const GameObject& g = t->gameObject();
    for (Selectable* s : g.GetComponents<Selectable>())
      if (s->isActiveAndEnabled()) return s;
    if (g.GetComponent<Canvas>()) break;  // presses do not leave their canvas
  }
  return nullptr;
}

bool UiInput::IsPointerOverWidget() {
  const UiInput* r = Get();
  // down_ is already false in the frame of the release; releasedThisFrame_ keeps the answer true
  // for code that runs after Tick in that frame.
  return r && (r->down_ || r->releasedThisFrame_) && r->overWidget_;
}

GameObject* UiInput::PressedWidget() {
  const UiInput* r = Get();
  return r ? r->hit_.Get() : nullptr;
}

Selectable* UiInput::PressedSelectable() {
  const UiInput* r = Get();
  return r ? r->target_.Get() : nullptr;
}

void UiInput::Forget() {
  releasedThisFrame_ = false;
  overWidget_ = false;
  delivered_ = false;
  hit_.Reset();
  target_.Reset();
}

void UiInput::Tick() {
  // Has to run before a new press: Press only ever sets delivered_ to true, so a press on a
  // non-interactable Selectable would otherwise inherit the flag of the previous one.
  if (releasedThisFrame_) Forget();
  const Input& in = engine_.input;

  if (!down_) {
    if (in.touchCount() > 0) {
      const Touch& t = in.GetTouch(0);
      // A finger that was already down starts no press, for example a second finger that becomes
      // touch 0 when the followed one lifts.
      if (t.phase != TouchPhase::Began) return;
      fromMouse_ = false;
      finger_ = t.fingerId;
      Press(t.position);
    } else if (in.GetMouseButtonDown(0)) {
      fromMouse_ = true;
      Press(in.mousePosition());
      if (in.GetMouseButtonUp(0)) Release(in.mousePosition(), false);  // a click between frames
    }
    return;
  }

  if (fromMouse_) {
    const Vec2 p = in.mousePosition();
    // A button that is no longer held also ends the press, even if its up event was not seen.
    if (in.GetMouseButtonUp(0) || !in.GetMouseButton(0))
      Release(p, false);
    else if (p != last_)
      Drag(p);
    return;
  }
  const Touch* touch = nullptr;
  for (const Touch& t : in.touches())
    if (t.fingerId == finger_) touch = &t;
  // The finger left the list without an Ended phase, so the press is canceled at its last known
  // position and cannot click.
  if (!touch) {
    Release(last_, true);
  } else if (touch->phase == TouchPhase::Ended) {
    Release(touch->position, false);
  } else if (touch->phase == TouchPhase::Canceled) {
    Release(touch->position, true);
  } else if (touch->position != last_) {
    Drag(touch->position);
  }
}

void UiInput::Press(Vec2 p) {
  down_ = true;
  last_ = p;
  GameObject* hit = WidgetAt(engine_.scene, p);
  overWidget_ = hit != nullptr;
  hit_ = hit;
  Selectable* s = HandlerOf(hit);
  target_ = s;
  // A non-interactable Selectable stays the target and still swallows the press. Since delivered_
  // stays false, it gets no drag, up or click either, even if it becomes interactable before the
  // release.
  if (s && s->IsInteractable()) {
    delivered_ = true;
    s->PointerDown(p);
  }
}

void UiInput::Drag(Vec2 p) {
  last_ = p;
  Selectable* s = target_.Get();
  if (delivered_ && s && s->isActiveAndEnabled() && s->IsInteractable()) s->PointerDrag(p);
}

void UiInput::Release(Vec2 p, bool canceled) {
  down_ = false;
  releasedThisFrame_ = true;
  last_ = p;
  Selectable* s = target_.Get();
  if (!delivered_ || !s || !s->isActiveAndEnabled()) return;
  // Sent without asking IsInteractable, so a control switched off in mid-press still gets the up
  // that matches its down. The state is tested again afterwards because PointerUp may change it.
  s->PointerUp(p);
  if (canceled || !s->isActiveAndEnabled() || !s->IsInteractable()) return;
  // Handlers are compared, not hit objects: pressing a button's icon and letting go over its
  // background still clicks.
  if (HandlerOf(WidgetAt(engine_.scene, p)) == s) s->PointerClick(p);
}

}  // namespace zd
