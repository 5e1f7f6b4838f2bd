// Rewarded videos: the purposes a video can be asked for, the controller that starts the
// ad mediation service, loads and shows the rewarded unit, and the dispatch that hands an
// earned reward to the handler of the purpose last requested.
//
// One video grants at most one reward: a service that reports the reward twice for one
// show, or a reward that comes without a show, grants nothing more. The purpose itself is
// kept after a dispatch (the next request overwrites it).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ad_service.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace game {

// The one definition of what a rewarded video is for.
enum class TYPEREWARDVIDEO : int32_t {
  NONE = 0,
  GET_PLAYER = 1,
  GET_AREA = 2,
  X2COIN_WIN = 3,
  X2COIN_DAILY = 4,
  SPIN = 5,
  X2COIN_SPIN = 6,
  CLAMP_MUL = 7,
  SKILL_ROBOT = 8,
  SKILL_MAYBAY = 9,
  SKILL_DONGBANG = 10,
  BONUS_LEVEL = 11,
  BUY_BULLET = 12,
  BUY_RELOAD = 13,
  BUY_DAMAGE = 14,
  UNLOCK_GUN = 15,
  UNLOCK_GUN_WIN = 16,
};
inline constexpr int32_t kRewardVideoPurposes = 17;  // NONE included
// "GET_PLAYER", ...; "NONE" for a value outside the enumeration.
const char* TypeRewardVideoName(TYPEREWARDVIDEO purpose);

class AdsController : public zd::Behaviour {
 public:
  using RewardHandler = std::function<void()>;

  static constexpr const char* kBonusScene = "idleMergeZandroveLevelBonus";

  // The first controller that wakes; a later one stays idle. Reads as none once gone.
  static zd::Handle<AdsController> instance;

  TYPEREWARDVIDEO currentTYPEREWARDVIDEO = TYPEREWARDVIDEO::NONE;

  // Settings of the ad account, handed over by the build (ZANDROVE_AD_SDK_KEY and
  // ZANDROVE_AD_REWARDED_UNIT) or by whoever creates the controller, before its start.
  // Never written to the log.
  std::string sdkKey;
  std::string rewardedAdUnitId;

  AdsController();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The caller's part of a request: sets the purpose on the shared controller and shows
  // a video. False (nothing happens) when there is no controller.
  static bool RequestRewardedVideo(TYPEREWARDVIDEO purpose);

  // Shows the rewarded unit when it is ready; otherwise only logs that it is not.
  void ShowRewardedAd();

  // Replaces the handler of a purpose (the handlers of the display's own rewards are
  // connected this way). An empty handler leaves the purpose without one: its reward is
  // logged and dropped.
  void SetRewardHandler(TYPEREWARDVIDEO purpose, RewardHandler handler);
  bool HasRewardHandler(TYPEREWARDVIDEO purpose) const;
  // Calls the handler of `purpose`; NONE and values outside the enumeration call nothing.
  // Returns whether a handler ran.
  bool DispatchReward(TYPEREWARDVIDEO purpose);

  // A video was shown and its reward has not been granted yet.
  bool rewardPending() const { return rewardPending_; }
  bool serviceInitialized() const { return initialized_; }

  // [SECTION] service callbacks
  void OnAdServiceInitialized(const zd::AdConfiguration& configuration);
  void OnRewardedAdLoadedEvent(const std::string& unitId, const zd::AdInfo& info);
  void OnRewardedAdFailedEvent(const std::string& unitId, const zd::AdError& error,
                               const zd::AdInfo& info);
  void OnRewardedAdFailedToDisplayEvent(const std::string& unitId, const zd::AdError& error,
                                        const zd::AdInfo& info);
  void OnRewardedAdDisplayedEvent(const std::string& unitId, const zd::AdInfo& info);
  void OnRewardedAdClickedEvent(const std::string& unitId, const zd::AdInfo& info);
  void OnRewardedAdDismissedEvent(const std::string& unitId, const zd::AdInfo& info);
  void OnRewardedAdReceivedRewardEvent(const std::string& unitId, const zd::AdReward& reward,
                                       const zd::AdInfo& info);
  void OnRewardedAdRevenuePaidEvent(const std::string& unitId, const zd::AdInfo& info);

  void Describe(nlohmann::ordered_json& out) const override;

 private:
  void InstallDefaultHandlers();
  void LoadRewardedAd();
  bool IsInstance() const;

  std::array<RewardHandler, kRewardVideoPurposes> handlers_;
  bool rewardPending_ = false;
  bool initialized_ = false;
  bool idle_ = false;  // not the instance: touches no service
};

}  // namespace game
