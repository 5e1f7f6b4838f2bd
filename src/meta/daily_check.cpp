/*
 * Decides which daily gift is due and sets the wheel and daily badges, working only from stored
 * prefs and the clock. A claim leaves its day and a time stamp in the prefs; Run measures the
 * hours since then and moves the gift day on when enough have passed.
 */
#include "meta/daily_check.h"

#include "persistence/game_prefs.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace game {

std::optional<double> DailyCheck::HoursSince(std::string_view stamp, zd::DateTime now) {
  now = now.WholeSeconds();
  if (std::optional<zd::DateTime> then = zd::ParseStamp(stamp)) return zd::TotalHours(now, *then);
  // Example: a claim at 14:00 yesterday reads 02:00 and now, 15:00, reads 03:00, giving 25 hours.
  // Against the unreduced 15:00 it would give 37.
  if (std::optional<zd::DateTime> then = zd::ParseReduced(stamp)) {
    // Without a designator both sides read the hour on the 12-hour clock.
    if (std::optional<zd::DateTime> reducedNow = zd::ParseReduced(zd::FormatReduced(now)))
      return zd::TotalHours(*reducedNow, *then);
  }
  return std::nullopt;
}

std::string DailyCheck::StampNow(const zd::Clock& clock) {
  return zd::FormatStamp(clock.Now().WholeSeconds());
}

void DailyCheck::Run(GamePrefs& prefs, const zd::Clock& clock, zd::GameObject* luckyBadge,
                     zd::GameObject* dailyBadge) {
  if (luckyBadge) {
    const int32_t spins = prefs.GetInt(PrefKeys::NumberTurnSpin);
    // A negative count leaves the badge as it is.
    if (spins > 0)
      luckyBadge->SetActive(true);
    else if (spins == 0)
      luckyBadge->SetActive(false);
  }
  const std::string stamp = prefs.GetString(PrefKeys::DateDaily);
  const int32_t day = prefs.GetInt(PrefKeys::IndexDayGift);
  const int32_t claimed = prefs.GetInt(PrefKeys::CheckDaNhanGiftDay);
  // Covers the very first gift, which has no earlier claim to measure from. Other days get their
  // badge from the hours test below.
  if (dailyBadge) dailyBadge->SetActive(claimed == 0 && day == 1);
  if (stamp.empty() || day < 1 || day > kGiftDays) return;
  std::optional<double> hours = HoursSince(stamp, clock.Now());
  if (!hours) {
    zd::Log::Error("daily gift: the claim date \"" + stamp + "\" cannot be read");
    return;
  }
  // The next day is derived from the claimed day, not from the current one, so repeated runs are
  // harmless: with day 2 claimed each run stores 3. After day 4 it stores 5, and later runs return
  // at the range check above.
  if (*hours >= kHoursBetweenGifts) {
    const int32_t next = claimed + 1;
    prefs.SetInt(PrefKeys::IndexDayGift, next);
    // After the last day the sequence is over: nothing waits, so no badge.
    if (dailyBadge && next <= kGiftDays) dailyBadge->SetActive(true);
  }
}

}  // namespace game
