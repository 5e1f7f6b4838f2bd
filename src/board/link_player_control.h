// The one-stroke merge of the bonus level: while the finger is down, every hero it passes
// over is linked and a line runs through them; on release two or more linked heroes become
// one near hero whose level is their number (at most 10), in the area of the middle one,
// and the fight starts a second later. Works once per scene.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {
class GameObject;
class PolyLine;
}  // namespace zd

namespace game {

class LinkPlayerControl : public zd::Behaviour {
 public:
  static constexpr float kRayLength = 200;
  static constexpr float kLineHeight = 0.5f;
  static constexpr float kFightDelay = 1;

  zd::Handle<zd::PolyLine> lineRenderer;
  bool isMousePressed = false;
  std::vector<zd::Handle<zd::GameObject>> drawPoints;  // linked heroes, in order reached
  bool isLinkPlayer = false;                           // done for this scene

  void Update() override;
  // Waits a second, then starts the fight.
  void waitHideEffectMerge();

  void Describe(nlohmann::ordered_json& out) const override;

 private:
  void Link();
  void ClearLine();
};

}  // namespace game
