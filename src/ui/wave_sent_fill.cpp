/*
 * Every frame, reads the session's monster counts and turns them into the fill's right anchor and
 * the count text.
 */
#include "ui/wave_sent_fill.h"

#include <algorithm>
#include <string>

#include "combat/idle_hunt_monster_controller.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_text.h"
#include "session/idle_hero_game_manager.h"

namespace game {

float WaveSentFill::SentShare(int defeated, int walking, int total) {
  if (total <= 0) return 0;
  // With 5 defeated, 3 walking and a total of 20, the share is 8 / 20 = 0.4.
  const float out = static_cast<float>(std::max(defeated, 0) + std::max(walking, 0));
  return std::clamp(out / static_cast<float>(total), 0.0f, 1.0f);
}

void WaveSentFill::LateUpdate() {
  zd::RectTransform* r = fill.Get();
  const idleHeroGameManager* s = idleHeroGameManager::Instance.Get();
  if (!r || !s) return;
  float share = 0;
  if (s->isGameStarted) {
    int walking = 0;
    // Skipping monsters without health keeps a fallen one still listed from counting as walking
    // too.
    for (const auto& m : s->currMonsterList)
      if (const idleHuntMonsterController* c = m.Get(); c && c->currentHealth > 0) ++walking;
    share = SentShare(s->MAX_ENEMY - s->CURRENT_ENEMY_HP, walking, s->MAX_ENEMY);
  }
  // Until the game starts share stays 0, so both horizontal anchors sit at the left edge.
  r->SetAnchors({0, 0}, {share, 1});
  if (zd::Text* t = count.Get())
    t->text = std::to_string(std::max(s->MAX_ENEMY - s->CURRENT_ENEMY_HP, 0)) + " / " +
              std::to_string(std::max(s->MAX_ENEMY, 0));
}

}  // namespace game
