/*
 * Shows queued messages one at a time on a canvas built in code. The front of the queue is the
 * message on screen: Enqueue shows it at once if nothing else is up, and Update times it, fades
 * it, pops it and moves to the next. When the last one is popped the whole object is destroyed, so
 * a pointer from Create must not be kept beyond that.
 */
#include "backends/local/local_notification_banner.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace zd {

LocalNotificationBanner* LocalNotificationBanner::Create(Engine& engine) {
  // Filled in by the build callback. Update ignores an empty queue, so a new banner stays up until
  // a first message has been queued and has run out.
  LocalNotificationBanner* banner = nullptr;
  engine.Build([&](Scene& s) {
    GameObject* root = s.CreateObject(kName);
    root->dontDestroyOnLoad = true;
    root->AddComponent<Canvas>()->sortOrder = kSortOrder;
    CanvasGroup* group = root->AddComponent<CanvasGroup>();
    // A message, not a panel: the game under it keeps its touches.
    group->blocksRaycasts = false;
    group->interactable = false;

    GameObject* panel = s.CreateObject("Panel", &root->transform);
    RectTransform::Of(*panel).Place({0.5f, 1}, {1000, 220}, {0, -48});
    Image* back = panel->AddComponent<Image>();
    back->shape = ImageShape::Rounded;
    back->cornerRadius = 28;
    back->color = Color(0.1f, 0.12f, 0.18f, 0.94f);

    auto addText = [&](const char* name, int size, Vec2 position, bool bold) {
      GameObject* g = s.CreateObject(name, &panel->transform);
      RectTransform::Of(*g).Place({0.5f, 0.5f}, {940, 80}, position);
      Text* t = g->AddComponent<Text>();
      t->fontSize = size;
      t->bold = bold;
      t->alignment = Alignment::MiddleLeft;
      t->color = Color::White();
      return t;
    };
    Text* title = addText("Title", 44, {0, 48}, true);
    Text* body = addText("Text", 32, {0, -40}, false);

    banner = root->AddComponent<LocalNotificationBanner>();
    banner->group_ = Handle<CanvasGroup>(group);
    banner->titleText_ = Handle<Text>(title);
    banner->bodyText_ = Handle<Text>(body);
    return root;
  });
  return banner;
}

void LocalNotificationBanner::Enqueue(std::string title, std::string text) {
  queue_.push_back({std::move(title), std::move(text)});
  // A size above 1 means a message is already up; calling ShowFront then would restart its timer.
  if (queue_.size() == 1) ShowFront();
}

const std::string& LocalNotificationBanner::title() const {
  // Gives the returned reference something to bind to when the queue is empty. Otherwise it points
  // into the queue and ends with its message.
  static const std::string none;
  return queue_.empty() ? none : queue_.front().title;
}

float LocalNotificationBanner::alpha() const {
  const CanvasGroup* g = group_.Get();
  return g ? g->alpha : 0;
}

void LocalNotificationBanner::ShowFront() {
  shownFor_ = 0;
  if (queue_.empty()) return;
  if (Text* t = titleText_.Get()) t->text = queue_.front().title;
  if (Text* t = bodyText_.Get()) t->text = queue_.front().text;
  // The previous message left the group almost transparent.
  if (CanvasGroup* g = group_.Get()) g->alpha = 1;
}

void LocalNotificationBanner::Update() {
  if (queue_.empty()) return;
  shownFor_ += Engine::Get().time.unscaledDeltaTime;
  // Negative during the hold, which max turns into full alpha. At 3.375 seconds it is 0.375, half
  // of the fade, so alpha is 0.5; from 3.75 on the message is popped.
  const double fadeFor = shownFor_ - kHoldSeconds;
  if (fadeFor < kFadeSeconds) {
    if (CanvasGroup* g = group_.Get())
      g->alpha =
          static_cast<float>(std::clamp(1 - std::max(0.0, fadeFor) / kFadeSeconds, 0.0, 1.0));
    return;
  }
  // At most one message goes per frame, and ShowFront resets the timer, so a long frame does not
  // shorten the next one.
  queue_.pop_front();
  if (queue_.empty()) {
    Engine::Get().Destroy(&gameObject());
    return;
  }
  ShowFront();
}

void LocalNotificationBanner::Describe(nlohmann::ordered_json& out) const {
  out["title"] = title();
  // Counts the message on screen too.
  out["waiting"] = queue_.size();
  out["alpha"] = alpha();
}

}  // namespace zd
