/*
 * Collects the heroes under a pressed pointer into drawPoints and, on release, replaces two or
 * more of them with a single hero. Update casts a ray per tick, handles press and release, then
 * extends the line. Link creates the new hero, schedules the fight through waitHideEffectMerge and
 * destroys the linked ones. Setting isLinkPlayer there ends all further input.
 */
#include "board/link_player_control.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "board/board_rules.h"
#include "combat/idle_hunt_hero_controller.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/scheduler.h"
#include "platform/ui/poly_line.h"
#include "services/constance_game.h"
#include "services/sound_manager.h"
#include "session/idle_hero_game_manager.h"

namespace game {

namespace {

idleHeroGameManager* Session() { return idleHeroGameManager::Instance.Get(); }

}  // namespace

void LinkPlayerControl::ClearLine() {
  if (lineRenderer) lineRenderer->SetPositionCount(0);
}

void LinkPlayerControl::Update() {
  if (isLinkPlayer) return;
  const BoardPointer pointer = board::ReadPointer(zd::Engine::Get().input);
  if (!pointer.present) return;

  // This runs before the press and release handling: collecting starts the tick after the press,
  // while a hero under the pointer on the release tick still counts.
  if (zd::Camera* cam = zd::Camera::main(); cam && isMousePressed) {
    auto hit =
        zd::Engine::Get().physics.Raycast(cam->ScreenPointToRay(pointer.position), kRayLength);
    zd::GameObject* g = hit && hit->collider ? &hit->collider->gameObject() : nullptr;
    // A hero is linked once, so crossing it again does not raise the level.
    if (g && g->tag == board::kTagPlayer && board::HeroOf(g) &&
        std::none_of(drawPoints.begin(), drawPoints.end(),
                     [g](const auto& h) { return h.Get() == g; }))
      drawPoints.push_back(g);
  }

  if (pointer.pressed) {
    isMousePressed = true;
    ClearLine();
  } else if (pointer.released) {
    // A hero removed during the stroke no longer counts.
    drawPoints.erase(std::remove_if(drawPoints.begin(), drawPoints.end(),
                                    [](const auto& h) { return h.IsNone(); }),
                     drawPoints.end());
    if (drawPoints.size() >= 2) Link();
    isMousePressed = false;
    drawPoints.clear();
    ClearLine();
  }

  if (isMousePressed && !drawPoints.empty() && lineRenderer) {
    const int count = static_cast<int>(drawPoints.size());
    lineRenderer->SetPositionCount(count);
    // At most one hero joins per tick, so only the newest point is written; earlier points are
    // expected to keep their values.
    zd::Vec3 last = drawPoints.back()->transform.position();
    last.y = kLineHeight;
    lineRenderer->SetPosition(count - 1, last);
  }
}

void LinkPlayerControl::Link() {
  isLinkPlayer = true;
  idleHeroGameManager* s = Session();
  const size_t n = drawPoints.size();
  // Integer division picks the middle: index 1 of two heroes, index 2 of five. Its area must be
  // read before the heroes are destroyed below.
  const idleHuntHeroController* middle = board::HeroOf(drawPoints[n / 2].Get());
  // Three linked heroes give level 3; twelve are capped at NUMBER_PLAYER.
  const int level = static_cast<int>(std::min<size_t>(n, ConstanceGame::NUMBER_PLAYER));
  if (s && middle)
    s->AddNewHeroByTypeWithLevelCellGrid(static_cast<int>(TYPE_PLAYER::NEAR), level, middle->areaID,
                                         true);
  if (s && s->record() && s->record()->isMusicOn)
    if (SoundManager* sound = SoundManager::instance.Get()) sound->MergePlayerAudioBtn();
  waitHideEffectMerge();
  zd::Engine& engine = zd::Engine::Get();
  for (const auto& linked : drawPoints) {
    zd::GameObject* g = linked.Get();
    if (!g) continue;
    if (s) {
      const idleHuntHeroController* hero = board::HeroOf(g);
      auto& list = s->currHeroList;
      // Taken off the session's list before being destroyed, so the coming fight does not count
      // it. The new hero is not in drawPoints and stays.
      list.erase(std::remove_if(list.begin(), list.end(),
                                [hero](const auto& h) { return h.Get() == hero; }),
                 list.end());
    }
    engine.Destroy(g);
  }
  GamePrefs prefs = idleHeroGameManager::Prefs();
  // The saved flag makes this happen once: the hint is hidden and the lesson marked as done.
  if (!prefs.GetFlag(PrefKeys::TutorialBonusLv)) {
    if (s && s->Tutorial_BonusLv) s->Tutorial_BonusLv->SetActive(false);
    prefs.SetFlag(PrefKeys::TutorialBonusLv, true);
  }
}

void LinkPlayerControl::waitHideEffectMerge() {
  StartSequence().Wait(kFightDelay).Do([] {
    // The session is looked up when the wait ends, not captured, so if it is gone by then no fight
    // starts.
    if (idleHeroGameManager* s = Session()) s->startCurrGame();
  });
}

void LinkPlayerControl::Describe(nlohmann::ordered_json& out) const {
  out["isLinkPlayer"] = isLinkPlayer;
  out["isMousePressed"] = isMousePressed;
  out["drawPoints"] = drawPoints.size();
}

}  // namespace game
