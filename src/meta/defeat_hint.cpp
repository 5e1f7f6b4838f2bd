/*
 * Picks the advice line shown after a defeat. DefeatHint gathers prices, coins and board state
 * from the session once per opening, and DefeatHintText, which depends on nothing but its
 * arguments, chooses the cheapest step that is possible and affordable.
 */
#include "meta/defeat_hint.h"

#include <algorithm>
#include <vector>

#include "persistence/game_stores.h"
#include "platform/ui/ui_text.h"
#include "session/idle_hero_game_manager.h"

namespace game {

std::string DefeatHintText(int64_t coins, const DefeatHintPrices& p) {
  struct Step {
    int32_t price;
    bool possible;
    const char* text;
  };
  const Step steps[] = {
      {p.hero, p.boardHasRoom, "Tip: buy a hero and merge two alike"},
      {p.damage, true, "Tip: more gun damage in the gun shop"},
      {p.reload, true, "Tip: faster gun reload in the gun shop"},
      {p.magazine, true, "Tip: a bigger magazine in the gun shop"},
      {p.area, p.areaLeft, "Tip: open a new area for more heroes"},
  };
  const Step* best = nullptr;
  // A price of zero or less is never offered. The strict comparison gives ties to the earlier
  // entry: with 300 coins, hero and damage both at 200 and the rest dearer, the hero tip wins if
  // the board has room.
  for (const Step& s : steps)
    if (s.possible && s.price > 0 && s.price <= coins && (!best || s.price < best->price))
      best = &s;
  return best ? best->text : "Tip: merge two alike heroes to grow";
}

void DefeatHint::LateUpdate() {
  zd::Text* t = text.Get();
  const idleHeroGameManager* s = idleHeroGameManager::Instance.Get();
  // Tries again each frame until the text, the session and its record all exist. After that
  // written_ blocks further writes until OnEnable clears it.
  if (written_ || !t || !s || !s->record()) return;
  written_ = true;
  const GamePrefs prefs = idleHeroGameManager::Prefs();
  const auto& r = *s->record();
  DefeatHintPrices p;
  // One price at zero or below makes this minimum so too, which drops the hero step.
  p.hero = std::min({prefs.GetInt(PrefKeys::CurrentCoinBuyNear),
                     prefs.GetInt(PrefKeys::CurrentCoinBuyFar),
                     prefs.GetInt(PrefKeys::CurrentCoinBuyPhep)});
  p.magazine = prefs.GetInt(PrefKeys::CurrentCoinBuyBullet);
  p.reload = prefs.GetInt(PrefKeys::CurrentCoinBuyReload);
  p.damage = prefs.GetInt(PrefKeys::CurrentCoinBuyDamage);
  p.area = prefs.GetInt(PrefKeys::CurrentCoinBuyArea);
  // Five heroes on six unlocked areas leave room; six on six do not.
  p.boardHasRoom = static_cast<int32_t>(r.heroAreaList.size()) < r.unlockedAreaNum;
  p.areaLeft = r.unlockedAreaNum < s->maxMergeAreaNum;
  t->text = DefeatHintText(r.gameMoney, p);
}

}  // namespace game
