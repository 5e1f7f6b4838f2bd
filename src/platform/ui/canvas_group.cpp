/*
 * Combines the canvas groups on an object and its ancestors: alphas multiply, and a flag is lost
 * once one enabled group clears it. Each query walks the parent chain afresh, so a changed group
 * shows in the next answer.
 */
#include "platform/ui/canvas_group.h"

#include <nlohmann/json.hpp>

#include "platform/game_object.h"

namespace zd {

namespace {

template <typename Fn>
void ForEachGroup(const GameObject& object, Fn&& fn) {
  // The walk starts at the object itself, so its own groups count too.
  for (const Transform* t = &object.transform; t; t = t->parent())
    for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
      if (g->enabled()) fn(*g);
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
  // Groups of 0.5 and 0.4 give 0.2; with no group the 1 stands.
  float a = 1;
  ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

void CanvasGroup::Describe(nlohmann::ordered_json& out) const {
  out["alpha"] = alpha;
  out["interactable"] = interactable;
  out["blocksRaycasts"] = blocksRaycasts;
}

}  // namespace zd
