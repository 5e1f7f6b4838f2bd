/*
 * Runs the daily gift panel: shows which days are open, pays a claim and pays its one-time
 * doubling. Each day has its own stored state, going from not claimed to claimed to doubled, and
 * the panel is redrawn from the prefs after every change. A claim also stores the day and time
 * that DailyCheck::Run needs to open the next day.
 */
#include "meta/daily_control.h"

#include "meta/daily_check.h"
#include "meta/meta_links.h"
#include "meta/x2_coin_daily_control.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/ui_button.h"
#include "session/economy_rules.h"

namespace game {

zd::Handle<DailyControl> DailyControl::instance;

void DailyControl::Start() {
  instance = this;
  ShowGiftByDay();
  CheckNoticeSetting();
}

bool DailyControl::IsDayOpen(int32_t day) {
  if (day < 1 || day > kDays) return false;
  GamePrefs prefs = meta::Prefs();
  const int32_t current = prefs.GetInt(PrefKeys::IndexDayGift);
  // Once the sequence is over the stored day is 5, so the first test closes all days, even one
  // that was never claimed.
  return current <= kDays && day <= current &&
         prefs.GetInt(PrefKeys::DaNhanDaily_Day, day) == kNotClaimed;
}

void DailyControl::ShowGiftByDay(int /*indexDay*/) {
  // Days count from 1 and the lists from 0. The size checks let a scene supply fewer covers or
  // buttons than days.
  for (int32_t day = 1; day <= kDays; ++day) {
    const bool open = IsDayOpen(day);
    const auto i = static_cast<size_t>(day - 1);
    if (i < Daily_Disable_Image_Day.size()) meta::SetActive(Daily_Disable_Image_Day[i], !open);
    if (i < ReceiveBtn.size())
      if (zd::Button* b = ReceiveBtn[i].Get()) b->interactable = open;
  }
}

void DailyControl::PressGetGiftByDay(int indexDay) {
  meta::PlayClick();
  // Only an open day pays: a closed one was claimed already or is not due yet, and
  // storing it would move the gift days.
  if (!IsDayOpen(indexDay)) {
    zd::Log::Info("daily gift: day " + std::to_string(indexDay) + " cannot be claimed now");
    return;
  }
  const int32_t gift = EconomyRules::DailyGiftCoins(indexDay);
  GamePrefs prefs = meta::Prefs();
  AddCoins(gift);
  // Stored before ShowGiftByDay below, which would otherwise still draw the day as open.
  prefs.SetInt(PrefKeys::DaNhanDaily_Day, indexDay, kClaimed);

  if (zd::GameObject* offer = PanelX2CoinDaily.Get()) {
    // The offer gets its day and amount first and is reloaded last, so the reload works with this
    // claim's values.
    offer->SetActive(true);
    if (auto* x2 = offer->GetComponent<X2CoinDailyControl>()) {
      x2->indexDay = indexDay;
      x2->valueBonus = gift;
      x2->ReloadX2CoinDaily();
    }
  }
  ShowGiftByDay();
  // These three values are what DailyCheck::Run reads, so they are stored before
  // CheckNoticeSetting. Claiming day 2 stores 2, 2 and the present time: the badge goes off, and a
  // run 24 hours later moves the gift day to 3.
  prefs.SetInt(PrefKeys::CheckDaNhanGiftDay, indexDay);
  prefs.SetInt(PrefKeys::IndexDayGift, indexDay);
  prefs.SetString(PrefKeys::DateDaily, DailyCheck::StampNow(zd::Engine::Get().clock));
  CheckNoticeSetting();
}

void DailyControl::AddCoins(int gift) { meta::CreditCoins(gift, "daily gift"); }

// Relies on mIndexDay having been set to the claimed day beforehand; the initial 0 pays nothing.
// Moving the state to doubled makes a second call for that day return false.
bool DailyControl::mGetX2CoinDaily_Ads() {
  bool paid = false;
  if (mIndexDay >= 1 && mIndexDay <= kDays) {
    GamePrefs prefs = meta::Prefs();
    // Once per claimed day: a day already doubled (or never claimed) pays nothing.
    if (prefs.GetInt(PrefKeys::DaNhanDaily_Day, mIndexDay) == kClaimed) {
      AddCoins(EconomyRules::DailyGiftCoins(mIndexDay));
      prefs.SetInt(PrefKeys::DaNhanDaily_Day, mIndexDay, kDoubled);
      paid = true;
    } else {
      zd::Log::Info("daily gift: day " + std::to_string(mIndexDay) + " has nothing to double");
    }
  }
  ShowGiftByDay();
  return paid;
}

void DailyControl::CheckNoticeSetting() {
  GamePrefs prefs = meta::Prefs();
  DailyCheck::Run(prefs, zd::Engine::Get().clock, nullptr, _imageNoticeDaily.Get());
}

void DailyControl::PressClose() {
  meta::PlayClick();
  HideDailyPanel();
}

void DailyControl::HideDailyPanel() {
  // Hides the parent when there is one, otherwise the panel's own object.
  zd::Transform* parent = transform().parent();
  (parent ? parent->gameObject() : gameObject()).SetActive(false);
}

}  // namespace game
