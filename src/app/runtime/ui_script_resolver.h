// Lets the script command `click WIDGET` find widgets: the centre of the object's
// RectTransform on screen. Call once at start-up (and in tests after ClearResolvers).
#pragma once

namespace zd {

void RegisterUiScriptResolver();

}  // namespace zd
