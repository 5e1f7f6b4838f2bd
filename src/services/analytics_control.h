// Starts the online suite (analytics, remote configuration, push messages) when its
// object first becomes active, and quits the application when the back key (escape) goes
// down. The remote-configuration fetch decides ConstanceGame::IS_COMPLETE_ANALYTICS;
// every game event but the login event goes through the Log* operations below, which
// drop it while the flag is false.
//
// The continuations of the start-up do not need this object: a fetch that finishes after
// its scene was unloaded still makes analytics ready.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/analytics_service.h"
#include "platform/component.h"

namespace game {

class AnalyticsControl : public zd::Behaviour {
 public:
  static constexpr const char* kLevelStartEvent = "level_start_";
  static constexpr const char* kLevelWinEvent = "level_win_";
  static constexpr const char* kLevelLoseEvent = "level_lose_";
  static constexpr const char* kRewardedVideoShowEvent = "rewarded_video_show_";

  void Start() override;
  void Update() override;

  // Defaults table to the service, then the fetch (cache expiry 0).
  static void InitializeServices();
  // The four remote-configuration keys and their defaults.
  static zd::ConfigDefaults RemoteConfigDefaults();

  // Game events: `prefix` followed by the level in decimal, only while analytics is ready.
  // Returns whether the event was sent.
  static bool LogGameEvent(std::string_view prefix, int32_t level);
  // When a game scene starts a level (the session).
  static bool LogLevelStart(int32_t level) { return LogGameEvent(kLevelStartEvent, level); }
  // The won level's number after it was advanced (the win panel).
  static bool LogLevelWin(int32_t level) { return LogGameEvent(kLevelWinEvent, level); }
  // The lost level's number (the lose panel).
  static bool LogLevelLose(int32_t level) { return LogGameEvent(kLevelLoseEvent, level); }
  // When a rewarded video is actually shown (the ad controller).
  static bool LogRewardedVideoShow(int32_t level) {
    return LogGameEvent(kRewardedVideoShowEvent, level);
  }

 private:
  static void OnDependencies(zd::DependencyStatus status);
  static void OnFetchDone(zd::TaskOutcome outcome);
};

}  // namespace game
