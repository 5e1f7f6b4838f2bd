/*
 * Runs the doubling offer for one wheel prize. ReloadX2CoinSpin() must run for each new prize,
 * since it clears doubled_; the reward then pays valueBonus once more, shows twice the amount and
 * closes the panel after kCloseDelay. Declining closes it at once.
 */
#include "meta/x2_coin_spin_control.h"

#include <string>

#include "meta/fortune_wheel_manager.h"
#include "meta/meta_links.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scheduler.h"
#include "services/ads_controller.h"

namespace game {

zd::Handle<X2CoinSpinControl> X2CoinSpinControl::instance;

void X2CoinSpinControl::Start() {
  instance = this;
  meta::ConnectReward(TYPEREWARDVIDEO::X2COIN_SPIN, &X2CoinSpinControl::RewardX2CoinSpin_VideoAds);
}

void X2CoinSpinControl::ReloadX2CoinSpin() {
  doubled_ = false;
  meta::SetText(Earn_Txt, "+" + std::to_string(valueBonus));
  if (zd::Animator* a = animatorZoom.Get()) a->SetBool("isZoom", false);
}

void X2CoinSpinControl::PressX2CoinSpinLucky() {
  meta::RequestVideo(TYPEREWARDVIDEO::X2COIN_SPIN, &X2CoinSpinControl::RewardX2CoinSpin_VideoAds);
  meta::PlayClick();
}

void X2CoinSpinControl::RewardX2CoinSpin_VideoAds() {
  // A second reward for the same prize stops here, and so does a prize of zero or less, with the
  // same log line.
  if (doubled_ || valueBonus <= 0) {
    zd::Log::Info("wheel: this prize has been doubled already");
    return;
  }
  doubled_ = true;
  // The wheel adds the coins when it exists; otherwise they are credited directly, so the reward
  // does not depend on the wheel being alive.
  if (FortuneWheelManager* wheel = FortuneWheelManager::instance.Get())
    wheel->AddCoins(valueBonus);
  else
    meta::CreditCoins(valueBonus, "wheel prize doubled");
  meta::SetText(Earn_Txt, "+" + std::to_string(2 * int64_t{valueBonus}));
  if (zd::Animator* a = animatorZoom.Get()) a->SetBool("isZoom", true);
  StartSequence().Wait(kCloseDelay).Do([this] {
    gameObject().SetActive(false);
    if (FortuneWheelManager* wheel = FortuneWheelManager::instance.Get()) wheel->HideSpinPanel();
  });
}

void X2CoinSpinControl::PressNoThanks() {
  gameObject().SetActive(false);
  if (FortuneWheelManager* wheel = FortuneWheelManager::instance.Get()) wheel->HideSpinPanel();
  meta::PlayClick();
}

}  // namespace game
