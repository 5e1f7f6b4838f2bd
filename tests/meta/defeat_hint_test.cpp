// The hint under DEFEAT: the cheapest step the player can pay for now, never one that is
// out of reach or cannot be taken.
#include "meta/defeat_hint.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(DefeatHint, NamesTheCheapestStepThePlayerCanPayFor) {
  DefeatHintPrices base;
  base.hero = 150;
  base.magazine = 350;
  base.reload = 300;
  base.damage = 320;
  base.area = 200;
  struct Case {
    const char* name;
    int64_t coins;
    DefeatHintPrices prices;
    const char* wants;  // a word of the hint
  };
  DefeatHintPrices full = base;
  full.boardHasRoom = false;
  DefeatHintPrices fullAndOpen = full;
  fullAndOpen.areaLeft = false;
  DefeatHintPrices cheapGun = base;
  cheapGun.damage = 100;
  const Case cases[] = {
      {"a hero is cheapest", 1000, base, "hero"},
      {"only the hero is affordable", 160, base, "hero"},
      {"the board is full: an area next", 1000, full, "area"},
      {"no area left: the cheapest gun upgrade", 1000, fullAndOpen, "reload"},
      {"a cheaper gun upgrade wins", 1000, cheapGun, "damage"},
      {"nothing affordable: merge", 100, base, "merge"},
      {"no coins at all", 0, base, "merge"},
  };
  for (const Case& c : cases) {
    const std::string hint = DefeatHintText(c.coins, c.prices);
    EXPECT_NE(hint.find(c.wants), std::string::npos) << c.name << ": " << hint;
    EXPECT_EQ(hint.rfind("Tip: ", 0), 0u) << c.name;
  }
}

}  // namespace
}  // namespace game
