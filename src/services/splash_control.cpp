#include "services/splash_control.h"

#include "persistence/game_prefs.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scheduler.h"

namespace game {

void SplashControl::Start() {
  if (prefStore) {
    GamePrefs prefs(*prefStore);
    const int32_t starts = prefs.AddInt(PrefKeys::CountOpenAds, 1);
    // A player who left during the first-play tutorial does not see it again.
    if (starts > 1 && prefs.GetInt(PrefKeys::Tutorial1) != kTutorialDone)
      prefs.SetInt(PrefKeys::Tutorial1, kTutorialDone);
  } else {
    zd::Log::Error("splash: no preference store; application starts are not counted");
  }
  StartSequence().Wait(kWaitSeconds).Do([] { zd::Engine::Get().LoadScene(kGameScene); });
}

}  // namespace game
