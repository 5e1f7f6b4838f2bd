// The daily check shared by the daily panel, the wheel panel and the display's badges:
// opens the next gift day once 24 hours have passed since the last claim, and shows the
// lucky-spin badge (a free spin left) and the daily badge (a gift waiting).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace zd {
class GameObject;
}

namespace game {

class GamePrefs;

class DailyCheck {
 public:
  static constexpr double kHoursBetweenGifts = 24.0;
  static constexpr int32_t kGiftDays = 4;

  // `luckyBadge` may be null (the daily panel has none); `dailyBadge` likewise.
  static void Run(GamePrefs& prefs, const zd::Clock& clock, zd::GameObject* luckyBadge,
                  zd::GameObject* dailyBadge);

  // Hours from the stored stamp to now: the stamp form first, then the reduced form
  // (against now in the reduced form too); nullopt when neither reads.
  static std::optional<double> HoursSince(std::string_view stamp, zd::DateTime now);
  // The stamp of a claim made now (whole seconds).
  static std::string StampNow(const zd::Clock& clock);
};

}  // namespace game
