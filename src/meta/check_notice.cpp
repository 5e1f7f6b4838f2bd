/*
 * Keeps the display's notice badges current and grants a new player's first wheel spin. The badge
 * rules themselves are in DailyCheck::Run.
 */
#include "meta/check_notice.h"

#include "meta/daily_check.h"
#include "meta/meta_links.h"
#include "platform/engine.h"

namespace game {

zd::Handle<CheckNotice> CheckNotice::instance;

void CheckNotice::Awake() {
  if (!instance) instance = this;
  INoticeBadges::live = zd::Handle<zd::Behaviour>(instance.Get());
}

// A count equal to the first-check default marks a player without one. The grant must be stored
// before CheckNoticeSetting, which reads it for the wheel badge.
void CheckNotice::Start() {
  GamePrefs prefs = meta::Prefs();
  if (prefs.GetInt(PrefKeys::NumberTurnSpin, PrefKeys::kNumberTurnSpinFirstCheckDefault) ==
      PrefKeys::kNumberTurnSpinFirstCheckDefault)
    prefs.SetInt(PrefKeys::NumberTurnSpin, kFirstFreeSpins);
  CheckNoticeSetting();
}

void CheckNotice::CheckNoticeSetting() {
  GamePrefs prefs = meta::Prefs();
  DailyCheck::Run(prefs, zd::Engine::Get().clock, _imageNoticeLuckySpin.Get(),
                  _imageNoticeDaily.Get());
}

}  // namespace game
