/*
 * Answers what is on the screen and what a press would act on, from the state of the object tree.
 * The lookups pass null through, so a failed search can be fed straight into the next question and
 * ends as null, false or an empty text.
 */
#include "app/runtime/screen_reading.h"

#include <cctype>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace zd::screen {

bool Shown(const GameObject* g) { return g && g->activeInHierarchy() && !g->destroying(); }

GameObject* Visible(Engine& e, const std::string& nameOrPath) {
  GameObject* g = e.scene.Find(nameOrPath);
  return Shown(g) ? g : nullptr;
}

GameObject* Child(GameObject* g, const std::string& name) {
  if (!g) return nullptr;
  Transform* t = g->transform.Find(name);
  return t ? &t->gameObject() : nullptr;
}

bool Usable(const GameObject* g) {
  if (!Shown(g)) return false;
  const Button* b = g->GetComponent<Button>();
  return b && b->IsInteractable();
}

std::string TextOf(const GameObject* g) {
  if (!g) return {};
  const Text* t = g->GetComponent<Text>();
  return t ? t->text : std::string();
}

std::string LabelOf(GameObject& button) { return TextOf(Child(&button, "label")); }

bool IsVideo(GameObject& button) {
  return Shown(Child(&button, "video")) || button.name.find("Video") != std::string::npos;
}

// Signs and separators are not understood: "1,250" gives 1. The bound is tested before each digit,
// so n stays below about 1.1e13 and cannot overflow.
int64_t NumberIn(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && !std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  if (i == s.size()) return -1;
  int64_t n = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && n < (1LL << 40); ++i)
    n = n * 10 + (s[i] - '0');
  return n;
}

// Only the object's own flag prunes a branch; Usable covers inactive ancestors above the starting
// object.
void UsableButtons(GameObject& g, std::vector<GameObject*>& out) {
  if (!g.activeSelf()) return;
  if (Usable(&g)) out.push_back(&g);
  for (Transform* c : g.transform.children()) UsableButtons(c->gameObject(), out);
}

}  // namespace zd::screen
