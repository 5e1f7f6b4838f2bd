// The daily panel: four coin gifts, one a day. A day is open when it is the current gift
// day and not yet claimed; a claim stores the day and the time, and offers to double the
// gift for a rewarded video.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {
class Button;
class GameObject;
}  // namespace zd

namespace game {

class DailyControl : public zd::Behaviour {
 public:
  static constexpr int32_t kDays = 4;
  // "DaNhanDaily_Day" values.
  static constexpr int32_t kNotClaimed = 0;
  static constexpr int32_t kClaimed = 1;
  static constexpr int32_t kDoubled = 2;

  static zd::Handle<DailyControl> instance;

  std::vector<zd::Handle<zd::GameObject>> Daily_Disable_Image_Day;  // cover of day 1..4
  std::vector<zd::Handle<zd::Button>> ReceiveBtn;                   // claim button of day 1..4
  zd::Handle<zd::GameObject> _imageNoticeDaily;
  zd::Handle<zd::GameObject> PanelX2CoinDaily;
  int32_t mIndexDay = 0;  // the day whose doubling is pending

  void Start() override;

  // The argument is not used: the current day comes from the store.
  void ShowGiftByDay(int indexDay = 0);
  void PressGetGiftByDay(int indexDay);
  void AddCoins(int gift);
  // Pays the doubling of mIndexDay once; false when that day has nothing to double.
  bool mGetX2CoinDaily_Ads();
  void CheckNoticeSetting();
  void PressClose();
  void HideDailyPanel();

  // Day d (1..4) can be claimed now.
  static bool IsDayOpen(int32_t day);
};

}  // namespace game
