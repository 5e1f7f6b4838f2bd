/*
 * Registers a widget resolver that yields the screen centre of an object's RectTransform, or
 * nothing when it has none or its canvas is null.
 */
#include "app/runtime/ui_script_resolver.h"

#include "app/runtime/script.h"
#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"

namespace zd {

void RegisterUiScriptResolver() {
  ScriptRunner::AddResolver(
      [](GameObject& g) -> std::optional<Vec2> {
        const RectTransform* rt = g.GetComponent<RectTransform>();
        if (!rt || !rt->canvas()) return std::nullopt;
        return rt->ScreenCenter();
      },
      true);
}

}  // namespace zd
