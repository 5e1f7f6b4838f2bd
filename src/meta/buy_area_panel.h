// The area buying panel, opened by a tap on the next locked board area: one more area for
// its coin price, or for a rewarded video.
#pragma once

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {
class Text;
}

namespace game {

class BuyAreaPanel : public zd::Behaviour {
 public:
  static zd::Handle<BuyAreaPanel> instance;

  zd::Handle<zd::Text> Price_Txt;

  void Start() override;

  void PressBuyAreaByCoin();
  // Asks for a rewarded video; the area comes with its reward.
  void PressBuyArea_VideoAds();
  // The reward of GET_AREA: one more area, when one is left.
  void RewardGetArea_VideoAds();
  void PressClose();

  static int32_t Price();

 private:
  // Opens the next area and refreshes the buy buttons and coins.
  static bool UnlockOneArea();
};

}  // namespace game
