// Reading the screen as a player sees it: shown objects, usable buttons, their labels and
// numbers in texts. Shared by the player bot and the window's state lines, which must agree
// on what a tap would press.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zd {

class Engine;
class GameObject;

namespace screen {

// Active in the hierarchy and not being destroyed.
bool Shown(const GameObject* g);
// The object by name or path, if it is shown.
GameObject* Visible(Engine& e, const std::string& nameOrPath);
// A child by path below g, inactive ones included.
GameObject* Child(GameObject* g, const std::string& name);
// A shown button a press would act on.
bool Usable(const GameObject* g);
std::string TextOf(const GameObject* g);
// The text of a button's "label" child.
std::string LabelOf(GameObject& button);
// The button plays a rewarded video (its "video" mark shows, or it is named so).
bool IsVideo(GameObject& button);
// The first whole number in a text ("WAVE 12" -> 12); -1 without one.
int64_t NumberIn(const std::string& s);
// Every usable button at or below g, in hierarchy order, skipping inactive branches.
void UsableButtons(GameObject& g, std::vector<GameObject*>& out);

}  // namespace screen
}  // namespace zd
