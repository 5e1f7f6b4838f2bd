// A delivered local notification as a short banner at the top of the screen: a small
// canvas above the game's (below a test video) that holds each message a few seconds,
// fades it out, shows the next one waiting, and removes itself when none is left. It runs
// on unscaled time and lets presses through to the game. Objects, for scripts:
// "NotificationBanner", "NotificationBanner/Panel", ".../Panel/Title", ".../Panel/Text".
#pragma once

#include <deque>
#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {

class CanvasGroup;
class Engine;
class Text;

class LocalNotificationBanner : public Behaviour {
 public:
  static constexpr const char* kName = "NotificationBanner";
  static constexpr int kSortOrder = 29000;
  static constexpr double kHoldSeconds = 3;
  static constexpr double kFadeSeconds = 0.75;

  // A root object that survives scene loads while it is up.
  static LocalNotificationBanner* Create(Engine& engine);

  // Shown after the ones already waiting.
  void Enqueue(std::string title, std::string text);
  size_t waiting() const { return queue_.size(); }
  // Of the message on screen.
  const std::string& title() const;
  float alpha() const;

  void Update() override;
  void Describe(nlohmann::ordered_json& out) const override;

 private:
  struct Message {
    std::string title, text;
  };
  void ShowFront();

  std::deque<Message> queue_;  // front: on screen
  double shownFor_ = 0;
  Handle<CanvasGroup> group_;
  Handle<Text> titleText_;
  Handle<Text> bodyText_;
};

}  // namespace zd
