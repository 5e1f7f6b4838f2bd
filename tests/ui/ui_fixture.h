// The real game scene driven the way a player drives it: scripted clicks and taps on the
// display's widgets, a fake ad service behind a real ad controller, and the players a test
// can start as (a new installation, a returning player).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/runtime/script.h"
#include "app/runtime/ui_script_resolver.h"
#include "platform/services.h"
#include "platform/ui/ui_button.h"
#include "services/ads_controller.h"
#include "session/game_scene_fixture.h"
#include "support/fake_ad_service.h"

namespace game::testing {

class UiTest : public GameSceneTest {
 protected:
  static constexpr const char* kUnit = "test-rewarded-unit";

  void SetUp() override {
    GameSceneTest::SetUp();
    zd::ScriptRunner::ClearResolvers();
    zd::RegisterUiScriptResolver();
  }
  void TearDown() override {
    zd::ScriptRunner::ClearResolvers();
    zd::Services::Get().Reset();
    GameSceneTest::TearDown();
  }

  // A player past the first start, the buy-and-merge lesson and the shooting lesson, with
  // every free skill use left.
  void ReturningPlayer() {
    Register();
    prefs().ApplyFirstStartDefaults();
    prefs().SetInt(PrefKeys::Tutorial1, 3);
    prefs().SetFlag(PrefKeys::Tutorial2, true);
  }
  // A save file with `coins`, `unlocked` open areas and a level-1 hero of `kind` in each
  // of the first `heroes` areas.
  void WriteBoard(int32_t coins, int32_t unlocked, int32_t heroes, int32_t kind = 0) {
    gameSaveData::gameSaveStatus r;
    r.gameMoney = coins;
    r.unlockedAreaNum = unlocked;
    for (int32_t a = 0; a < heroes; ++a) r.heroAreaList.push_back({a, kind, 1});
    WriteRecord(r);
  }

  // Runs a script of touches to its end; returns its error, empty when it ran through.
  std::string Play(const std::string& text) {
    zd::ScriptError error;
    std::optional<zd::Script> script = zd::ParseScript(text, "ui.script", error);
    if (!script) return error.Message();
    std::ostringstream out;
    zd::ScriptRunner runner(std::move(*script), out);
    for (int i = 0; i < 100000 && runner.Step(*engine); ++i) engine->Frame(kFrame);
    return runner.error() ? runner.error()->reason : "";
  }
  void Click(const std::string& widget) { ASSERT_EQ(Play("click " + widget + "\n"), ""); }

  // A ready rewarded video behind a live ad controller (which survives scene loads).
  zd::FakeAdService& InstallAds() {
    if (AdsController* old = AdsController::instance.Get()) {
      engine->Destroy(&old->gameObject());
      engine->Frame(kFrame);
    }
    ads_ = std::make_shared<zd::FakeAdService>();
    zd::Services::Get().SetAds(ads_);
    zd::GameObject* g = engine->scene.CreateObject("AdsController");
    auto* controller = g->AddComponent<AdsController>();
    controller->rewardedAdUnitId = kUnit;
    for (int i = 0; i < 3; ++i) engine->Frame(kFrame);  // initialised, then loaded
    EXPECT_TRUE(ads_->IsRewardedAdReady(kUnit));
    return *ads_;
  }
  TYPEREWARDVIDEO RequestedVideo() const {
    return AdsController::instance ? AdsController::instance->currentTYPEREWARDVIDEO
                                   : TYPEREWARDVIDEO::NONE;
  }
  size_t VideosShown() const { return ads_ ? ads_->showRequests.size() : 0; }

  // From the menu to the fight view (the camera has arrived).
  void StartFight() {
    session().startCurrGame();
    Run(session().fightCameraMoveTime + 0.1);
    ASSERT_TRUE(session().isCameraToFightPos);
  }

  zd::GameObject* Named(const std::string& name) const { return engine->scene.Find(name); }
  bool Shown(const zd::Handle<zd::GameObject>& g) const { return g && g->activeInHierarchy(); }
  bool Interactable(const zd::Handle<zd::Button>& b) const { return b && b->interactable; }

  std::shared_ptr<zd::FakeAdService> ads_;
};

}  // namespace game::testing
