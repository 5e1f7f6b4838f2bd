// A small line at the top of the screen that tells the player what the stores report:
// that progress cannot be saved right now (at each failed write, and at the start of a
// scene while writes fail), and, once each, that a damaged file was kept aside. It takes
// no presses and blocks nothing. The same lines are in the log (StoreHealth).
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {
class GameObject;
class Text;
}  // namespace zd

namespace game {

class StoreNotice : public zd::Behaviour {
 public:
  static constexpr float kShowSeconds = 4.0f;

  zd::Handle<zd::GameObject> panel;  // shown while a line is up
  zd::Handle<zd::Text> text;

  void Start() override;
  void Update() override;

  // The line on screen; empty when hidden.
  const std::string& shown() const { return shown_; }

 private:
  void Show(const std::string& line);
  void Hide();

  uint64_t seenFailures_ = 0;
  float left_ = 0;
  std::string shown_;
  std::deque<std::string> waiting_;
};

}  // namespace game
