// Fades and locks a whole widget subtree: its alpha multiplies into every graphic below,
// `interactable` false makes every button, toggle and slider below refuse presses, and
// `blocksRaycasts` false lets presses pass through the subtree to what lies beneath.
#pragma once

#include "platform/component.h"

namespace zd {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // Over the object and its ancestors; only enabled groups count.
  static float AlphaAt(const GameObject& object);
  static bool InteractableAt(const GameObject& object);
  static bool BlocksRaycastsAt(const GameObject& object);

  void Describe(nlohmann::ordered_json& out) const override;
};

}  // namespace zd
