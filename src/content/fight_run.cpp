#include "content/fight_run.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "meta/win_lose_control.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui/ui_button.h"
#include "session/idle_hero_game_manager.h"

namespace content {
namespace {

zd::Button* ActiveButton(zd::Engine& engine, const char* name) {
  zd::GameObject* go = engine.scene.FindByName(name);
  return go ? go->GetComponent<zd::Button>() : nullptr;
}

zd::GameObject* Shown(zd::Engine& engine, const char* name) {
  zd::GameObject* go = engine.scene.FindByName(name);
  return go && go->activeInHierarchy() ? go : nullptr;
}

// Clicks the button of that name on a panel (each panel has its own of some names).
bool ClickIn(zd::GameObject& panel, const char* name) {
  for (zd::Button* b : panel.GetComponentsInChildren<zd::Button>())
    if (b->gameObject().name == name && b->Click()) return true;
  return false;
}

}  // namespace

void FightRun::AfterFrame(zd::Engine& engine) {
  if (finished_) return;
  game::idleHeroGameManager* session = game::idleHeroGameManager::Instance.Get();
  if (!session || !session->record()) return;
  if (!started_) {
    // The battle control shows once the menu is up (after the splash, on a later frame).
    zd::Button* battle = ActiveButton(engine, "Battle_Btn");
    if (!battle || !battle->Click()) return;
    started_ = true;
    level_ = session->record()->gameLevel;
    startTime_ = engine.time.time;
    return;
  }
  if (!decided_) {
    seconds_ = engine.time.time - startTime_;
    if (!autoAsked_ && !session->isAutoSungMay) {
      // The auto-fire switch shows with the fight display.
      if (zd::Button* autoFire = ActiveButton(engine, "Auto_Btn"); autoFire && autoFire->Click())
        autoAsked_ = true;
    }
    if (!session->isWaitingForResult) return;
    decided_ = true;
    won_ = session->currLevelSucceed;
    return;
  }
  if (!continued_) {
    TakeResultPanel(engine);
    return;
  }
  // Continuing saves and loads the scene again: the next level's session is the sign.
  if (session != leftSession_.Get()) {
    finished_ = true;
    engine.RequestQuit();
  }
}

void FightRun::TakeResultPanel(zd::Engine& engine) {
  // Skipping the bonus offer brings up the win panel.
  if (zd::GameObject* offer = Shown(engine, "BonusLevelPanel")) {
    ClickIn(*offer, "Skip_Btn");
    return;
  }
  game::WinLoseControl* panel = game::WinLoseControl::instance.Get();
  if (!panel || !panel->gameObject().activeInHierarchy() || !panel->credited()) return;
  if (coins_ < 0)
    if (game::idleHeroGameManager* s = game::idleHeroGameManager::Instance.Get(); s && s->record())
      coins_ = s->record()->gameMoney;
  // A gun offered with the win stands over the panel: declined.
  if (zd::GameObject* gun = Shown(engine, "UnlockGunPanel")) {
    ClickIn(*gun, "NoThanks_Btn");
    return;
  }
  if (!ClickIn(panel->gameObject(), "Replay_Btn")) return;
  continued_ = true;
  leftSession_ = game::idleHeroGameManager::Instance;
}

std::string FightRun::ResultLine() const {
  nlohmann::ordered_json j;
  j["level"] = level_;
  j["won"] = won_;
  // Milliseconds are enough and keep the line short.
  j["fight_seconds"] = std::round(seconds_ * 1000.0) / 1000.0;
  j["coins"] = coins_;
  return j.dump();
}

}  // namespace content
