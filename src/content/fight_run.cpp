#include "content/fight_run.h"

#include <cmath>
#include <nlohmann/json.hpp>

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

}  // namespace

void FightRun::AfterFrame(zd::Engine& engine) {
  if (decided_) return;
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
  seconds_ = engine.time.time - startTime_;
  if (!autoAsked_ && !session->isAutoSungMay) {
    // The auto-fire switch shows with the fight display.
    if (zd::Button* autoFire = ActiveButton(engine, "Auto_Btn"); autoFire && autoFire->Click())
      autoAsked_ = true;
  }
  if (session->isWaitingForResult) {
    decided_ = true;
    won_ = session->currLevelSucceed;
    engine.RequestQuit();
  }
}

std::string FightRun::ResultLine() const {
  nlohmann::ordered_json j;
  j["level"] = level_;
  j["won"] = won_;
  // Milliseconds are enough and keep the line short.
  j["fight_seconds"] = std::round(seconds_ * 1000.0) / 1000.0;
  return j.dump();
}

}  // namespace content
