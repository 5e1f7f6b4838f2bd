/*
 * Runs the doubling offer for one day's gift. ReloadX2CoinDaily() shows valueBonus and resets the
 * zoom, the press requests the video, and the reward lets DailyControl decide whether the gift is
 * granted before showing the doubled amount. Both exits hide this object and then the daily panel.
 */
#include "meta/x2_coin_daily_control.h"

#include <string>

#include "meta/daily_control.h"
#include "meta/meta_links.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/scheduler.h"
#include "services/ads_controller.h"

namespace game {

zd::Handle<X2CoinDailyControl> X2CoinDailyControl::instance;

void X2CoinDailyControl::Start() {
  instance = this;
  meta::ConnectReward(TYPEREWARDVIDEO::X2COIN_DAILY,
                      &X2CoinDailyControl::RewardX2CoinDaily_VideoAds);
}

void X2CoinDailyControl::ReloadX2CoinDaily() {
  meta::SetText(Earn_Txt, "+" + std::to_string(valueBonus));
  if (zd::Animator* a = animatorZoom.Get()) a->SetBool("isZoom", false);
}

void X2CoinDailyControl::PressX2CoinGiftByDay() {
  // Handed over before the video is requested, because the reward calls mGetX2CoinDaily_Ads()
  // without a day argument.
  if (DailyControl* daily = DailyControl::instance.Get()) daily->mIndexDay = indexDay;
  meta::RequestVideo(TYPEREWARDVIDEO::X2COIN_DAILY,
                     &X2CoinDailyControl::RewardX2CoinDaily_VideoAds);
  meta::PlayClick();
}

void X2CoinDailyControl::RewardX2CoinDaily_VideoAds() {
  DailyControl* daily = DailyControl::instance.Get();
  if (!daily || !daily->mGetX2CoinDaily_Ads()) return;
  // Widened before doubling: 1500000000 shows as 3000000000, which would not fit in 32 bits.
  meta::SetText(Earn_Txt, "+" + std::to_string(2 * int64_t{valueBonus}));
  if (zd::Animator* a = animatorZoom.Get()) a->SetBool("isZoom", true);
  StartSequence().Wait(kCloseDelay).Do([this] {
    gameObject().SetActive(false);
    if (DailyControl* d = DailyControl::instance.Get()) d->HideDailyPanel();
  });
}

void X2CoinDailyControl::PressNoThanks() {
  gameObject().SetActive(false);
  if (DailyControl* d = DailyControl::instance.Get()) d->HideDailyPanel();
  meta::PlayClick();
}

}  // namespace game
