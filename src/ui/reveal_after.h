// Lets a panel opened together with another come second: for `delay` seconds after it
// opens, its box stays hidden and its cover clear (presses go to the panel beneath); then
// both show.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/ui/ui_types.h"

namespace zd {
class GameObject;
class Image;
}  // namespace zd

namespace game {

class RevealAfter : public zd::Behaviour {
 public:
  float delay = 2;                     // seconds, unscaled
  zd::Handle<zd::GameObject> content;  // the panel's box
  zd::Handle<zd::Image> cover;         // the panel's own cover

  void OnEnable() override;
  void Update() override;
  bool revealed() const { return revealed_; }

 private:
  void Show(bool shown);
  float timer_ = 0;
  bool revealed_ = false;
  bool haveColor_ = false;
  zd::Color coverColor_;
};

}  // namespace game
