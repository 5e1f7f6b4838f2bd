// The lighter fill behind the wave bar's own: the share of the level's monsters that have
// come out so far (fallen or still walking), so the bar moves as soon as the first monster
// comes, long before the first one falls.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {
class RectTransform;
class Text;
}  // namespace zd

namespace game {

class WaveSentFill : public zd::Behaviour {
 public:
  zd::Handle<zd::RectTransform> fill;  // stretched across the bar; its right edge moves
  zd::Handle<zd::Text> count;          // optional: "defeated / total"

  void LateUpdate() override;
  // Monsters out of the level's total, 0..1 (0 when the level has none).
  static float SentShare(int defeated, int walking, int total);
};

}  // namespace game
