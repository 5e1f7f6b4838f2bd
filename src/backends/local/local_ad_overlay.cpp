/*
 * Builds the test video's objects in one go and then runs its countdown from Update. The close
 * button, the end of the countdown and removal from outside all lead to End, which lets just the
 * first of them through and reports the result to the owner. The time left is not stored but
 * worked out from the engine's unscaled clock and the moment of showing.
 */
#include "backends/local/local_ad_overlay.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace zd {

namespace {

// Returns the component so that a caller can keep it or change the default white, as the close
// label does.
Text* AddText(Scene& s, GameObject* parent, const char* name, std::string text, int size,
              Vec2 anchor, Vec2 boxSize, Vec2 position) {
  GameObject* g = s.CreateObject(name, &parent->transform);
  RectTransform::Of(*g).Place(anchor, boxSize, position);
  Text* t = g->AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = size;
  t->color = Color::White();
  return t;
}

}  // namespace

LocalAdOverlay* LocalAdOverlay::Create(Engine& engine, double countdownSeconds,
                                       Callbacks callbacks) {
  LocalAdOverlay* overlay = nullptr;
  engine.Build([&](Scene& s) {
    GameObject* root = s.CreateObject(kName);
    root->dontDestroyOnLoad = true;
    root->AddComponent<Canvas>()->sortOrder = kSortOrder;

    GameObject* cover = s.CreateObject("Cover", &root->transform);
    RectTransform::Of(*cover).Stretch();
    cover->AddComponent<Image>()->color = Color(0.04f, 0.05f, 0.08f, 0.97f);
    Button* coverButton = cover->AddComponent<Button>();

    AddText(s, root, "Title", "Test video", 64, {0.5f, 0.5f}, {900, 120}, {0, 160});
    Text* countdown = AddText(s, root, "Countdown", "", 48, {0.5f, 0.5f}, {900, 100}, {0, 0});

    GameObject* close = s.CreateObject("CloseButton", &root->transform);
    RectTransform::Of(*close).Place({1, 1}, {140, 140}, {-40, -40});
    Image* closeImage = close->AddComponent<Image>();
    closeImage->shape = ImageShape::Circle;
    closeImage->color = Color(1, 1, 1, 0.85f);
    Button* closeButton = close->AddComponent<Button>();
    AddText(s, close, "Label", "X", 56, {0.5f, 0.5f}, {140, 140}, {0, 0})->color = Color::Black();

    overlay = root->AddComponent<LocalAdOverlay>();
    overlay->callbacks_ = std::move(callbacks);
    // A negative length counts as 0, and the first Update then ends the video as watched.
    overlay->countdown_ = std::max(0.0, countdownSeconds);
    overlay->shownAt_ = engine.time.unscaledTime;
    overlay->countdownText_ = Handle<Text>(countdown);
    // Needs the countdown, start time and text handle set above, as it reads all three.
    overlay->ShowCountdown();

    // The listeners hold a handle instead of the raw pointer, so a press after the overlay is gone
    // finds nothing and does nothing.
    Handle<LocalAdOverlay> self(overlay);
    closeButton->onClick.AddListener([self] {
      if (LocalAdOverlay* o = self.Get()) o->Close();
    });
    coverButton->onClick.AddListener([self] {
      LocalAdOverlay* o = self.Get();
      if (!o || o->ended_) return;
      auto clicked = o->callbacks_.onClicked;  // a copy: the listener may end the video
      if (clicked) clicked();
    });
    return root;
  });
  return overlay;
}

// Without an engine there is no clock to read, so the full length is returned.
double LocalAdOverlay::remaining() const {
  if (!Engine::Exists()) return countdown_;
  return std::max(0.0, countdown_ - (Engine::Get().time.unscaledTime - shownAt_));
}

void LocalAdOverlay::Update() {
  if (ended_) return;
  if (remaining() <= 0) {
    End(true);
    return;
  }
  ShowCountdown();
}

void LocalAdOverlay::OnDestroy() { End(false); }

void LocalAdOverlay::End(bool watched) {
  if (ended_) return;
  // Set before anything else, because destroying the object leads to OnDestroy and the callback
  // may call Close; both come back here and must find the video ended.
  ended_ = true;
  // Skipped when the removal is already under way, as in a call from OnDestroy.
  if (!destroyed() && Engine::Exists()) Engine::Get().Destroy(&gameObject());
  // Moved out and cleared before the call, so the callback no longer depends on this object's
  // members while it runs.
  auto onEnd = std::move(callbacks_.onEnd);
  callbacks_ = {};
  if (onEnd) onEnd(watched);
}

// Rounds up, so 4.2 seconds show as 5 and the text reaches 1, not 0, during the last second.
void LocalAdOverlay::ShowCountdown() {
  if (Text* t = countdownText_.Get())
    t->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining())));
}

void LocalAdOverlay::Describe(nlohmann::ordered_json& out) const {
  out["remaining"] = remaining();
  out["ended"] = ended_;
}

}  // namespace zd
