// The full-screen overlay of a local test video: a cover over the whole game, a countdown
// and a close button, on a canvas above every other. The countdown runs on unscaled time,
// so a video plays while the game's time scale is 0. It ends in one of two ways: the
// countdown runs out (watched) or the player closes it first; the overlay then removes
// itself. Objects, for scripts: "AdOverlay", "AdOverlay/Cover", "AdOverlay/Title",
// "AdOverlay/Countdown", "AdOverlay/CloseButton".
#pragma once

#include <functional>

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {

class Engine;
class Text;

class LocalAdOverlay : public Behaviour {
 public:
  static constexpr const char* kName = "AdOverlay";
  // Above the game's canvases and the notification banner.
  static constexpr int kSortOrder = 30000;

  struct Callbacks {
    std::function<void(bool watched)> onEnd;  // once, whichever way it ends
    std::function<void()> onClicked;          // a press on the video itself
  };

  // A root object that survives scene loads while it is up.
  static LocalAdOverlay* Create(Engine& engine, double countdownSeconds, Callbacks callbacks);

  // Seconds left before the reward.
  double remaining() const;
  bool ended() const { return ended_; }
  // As the close button: ends without the reward.
  void Close() { End(false); }

  void Update() override;
  // Removed from outside (a test, the engine going): ends as closed, without the reward.
  void OnDestroy() override;
  void Describe(nlohmann::ordered_json& out) const override;

 private:
  void End(bool watched);
  void ShowCountdown();

  Callbacks callbacks_;
  double countdown_ = 0;
  double shownAt_ = 0;  // engine unscaled time
  bool ended_ = false;
  Handle<Text> countdownText_;
};

}  // namespace zd
