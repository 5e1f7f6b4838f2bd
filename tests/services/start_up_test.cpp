// The application's start with the local services: what the first seconds leave in the
// data folder, and what a second start finds there.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backends/local/local_services.h"
#include "content/splash_scene.h"
#include "persistence/pref_keys.h"
#include "persistence/temp_data_folder.h"
#include "platform/atomic_file.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/services.h"
#include "services/constance_game.h"
#include "services/splash_control.h"

namespace game {
namespace {

class StartUp : public testing::TempDataFolder {
 protected:
  void TearDown() override {
    zd::Services::Get().Reset();
    ConstanceGame::ResetForNewRun();
    TempDataFolder::TearDown();
  }
  // One start of the application, run for `seconds`.
  void RunApp(zd::DateTime now, double seconds) {
    ConstanceGame::ResetForNewRun();
    zd::PrefStore prefs(folder);  // outlives the engine's scenes
    zd::Engine engine;
    engine.clock.Set(now, 60);
    zd::LocalServices services = zd::InstallLocalServices(engine, folder, {});
    content::RegisterSplashScene(engine, prefs);
    engine.scenes.Register(SplashControl::kGameScene,
                           [](zd::Scene& s) { s.CreateObject("GameStandIn"); });
    ASSERT_TRUE(engine.LoadSceneNow(content::kSplashScene));
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Frame(1.0 / 60);
    lastScene = engine.activeSceneName();
    ready = ConstanceGame::IS_COMPLETE_ANALYTICS;
    scheduled = services.notifications->scheduled().size();
    zd::Services::Get().Reset();
  }
  std::string File(const char* name) const { return zd::ReadFile(folder / name).value_or(""); }

  std::string lastScene;
  bool ready = false;
  size_t scheduled = 0;
};

TEST_F(StartUp, TheFirstSecondsOfTwoStarts) {
  zd::LogCapture log;
  RunApp(*zd::DateTime::FromParts(2024, 3, 9, 20, 15, 0), 7);
  EXPECT_EQ(lastScene, SplashControl::kGameScene);
  EXPECT_FALSE(ready);  // no remote_config.json: the fetch failed
  EXPECT_EQ(scheduled, 1u);
  EXPECT_NE(File("notifications.json").find("2024-03-10 00:15:00"), std::string::npos);
  EXPECT_NE(File("analytics.jsonl").find("\"login\""), std::string::npos);
  const std::string token = File("push_token");
  EXPECT_EQ(token.size(), 65u);
  EXPECT_EQ(zd::PrefStore(folder).GetInt(PrefKeys::CountOpenAds.key, 0), 1);

  // The second start, with a remote file: ready, a second reminder, the same token.
  ASSERT_TRUE(zd::WriteFileAtomic(folder / "remote_config.json", "{}"));
  RunApp(*zd::DateTime::FromParts(2024, 3, 9, 21, 0, 0), 7);
  EXPECT_TRUE(ready);
  EXPECT_EQ(scheduled, 2u);
  EXPECT_EQ(File("push_token"), token);
  EXPECT_EQ(zd::PrefStore(folder).GetInt(PrefKeys::CountOpenAds.key, 0), 2);
  EXPECT_EQ(zd::PrefStore(folder).GetInt(PrefKeys::Tutorial1.key, 0), 3);
  EXPECT_FALSE(log.Contains(token.substr(0, 64)));
}

}  // namespace
}  // namespace game
