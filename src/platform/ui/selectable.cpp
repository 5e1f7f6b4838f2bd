/*
 * Checks the widget's own flag first, and climbs the hierarchy for groups only when it is set.
 */
#include "platform/ui/selectable.h"

#include "platform/game_object.h"
#include "platform/ui/canvas_group.h"

namespace zd {

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::InteractableAt(gameObject());
}

}  // namespace zd
