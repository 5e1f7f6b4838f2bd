/*
 * Runs the rewarded-video flow on top of the ad service. Start initializes the service, its
 * callback installs the ad listeners and loads the first ad, a request stores its purpose and
 * shows the ad, and the reward callback runs the handler registered for that purpose. Only the
 * controller held in `instance` starts the service, and rewardPending_ ties a reward to a show.
 */
#include "services/ads_controller.h"

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/services.h"
#include "services/analytics_control.h"
#include "session/idle_hero_game_manager.h"

namespace game {

zd::Handle<AdsController> AdsController::instance;

namespace {

#ifdef ZANDROVE_AD_SDK_KEY
constexpr const char* kBuildSdkKey = ZANDROVE_AD_SDK_KEY;
#else
constexpr const char* kBuildSdkKey = "";
#endif
#ifdef ZANDROVE_AD_REWARDED_UNIT
constexpr const char* kBuildRewardedUnit = ZANDROVE_AD_REWARDED_UNIT;
#else
constexpr const char* kBuildRewardedUnit = "";
#endif

// Indexed by the enum's numeric value, so the order must follow TYPEREWARDVIDEO. The array bound
// rejects an extra name, but a forgotten one would leave a null pointer at the end.
constexpr const char* kPurposeNames[kRewardVideoPurposes] = {
    "NONE",        "GET_PLAYER", "GET_AREA",    "X2COIN_WIN",   "X2COIN_DAILY",   "SPIN",
    "X2COIN_SPIN", "CLAMP_MUL",  "SKILL_ROBOT", "SKILL_MAYBAY", "SKILL_DONGBANG", "BONUS_LEVEL",
    "BUY_BULLET",  "BUY_RELOAD", "BUY_DAMAGE",  "UNLOCK_GUN",   "UNLOCK_GUN_WIN"};

int Index(TYPEREWARDVIDEO purpose) { return static_cast<int>(purpose); }
bool InRange(TYPEREWARDVIDEO purpose) {
  // Zero is excluded, so NONE counts as out of range and slot 0 of handlers_ is neither filled nor
  // called.
  return Index(purpose) > 0 && Index(purpose) < kRewardVideoPurposes;
}

}  // namespace

const char* TypeRewardVideoName(TYPEREWARDVIDEO purpose) {
  return InRange(purpose) ? kPurposeNames[Index(purpose)] : kPurposeNames[0];
}

AdsController::AdsController() : sdkKey(kBuildSdkKey), rewardedAdUnitId(kBuildRewardedUnit) {
  // Done at construction, so a handler connected later through SetRewardHandler replaces the
  // default instead of being overwritten by it.
  InstallDefaultHandlers();
}

void AdsController::InstallDefaultHandlers() {
  // The bonus level is the controller's own reward; the panels and the display connect
  // theirs when they start and again when they ask for a video.
  handlers_[Index(TYPEREWARDVIDEO::BONUS_LEVEL)] = [] { zd::Engine::Get().LoadScene(kBonusScene); };
}

void AdsController::SetRewardHandler(TYPEREWARDVIDEO purpose, RewardHandler handler) {
  // Guards the array index below; NONE is refused here as well.
  if (!InRange(purpose)) {
    zd::Log::Error("ads: no purpose " + std::to_string(Index(purpose)) + " to handle");
    return;
  }
  handlers_[Index(purpose)] = std::move(handler);
}

bool AdsController::HasRewardHandler(TYPEREWARDVIDEO purpose) const {
  return InRange(purpose) && static_cast<bool>(handlers_[Index(purpose)]);
}

bool AdsController::DispatchReward(TYPEREWARDVIDEO purpose) {
  if (!InRange(purpose)) return false;
  // A copy: the handler may replace itself (or load a scene) while it runs.
  RewardHandler handler = handlers_[Index(purpose)];
  if (!handler) {
    zd::Log::Error(std::string("ads: no handler is connected for ") + TypeRewardVideoName(purpose) +
                   "; the reward is dropped");
    return false;
  }
  handler();
  return true;
}

// [SECTION] lifecycle

bool AdsController::IsInstance() const { return instance.Get() == this; }

void AdsController::Awake() {
  if (instance && !IsInstance()) {
    // Makes Start return before it touches the service. The flag is not cleared again, so this
    // controller does not take over when the running one is destroyed.
    idle_ = true;
    zd::Log::Info("ads: another ad controller is running; this one stays idle");
    return;
  }
  instance = this;
  // Survives scene loads: only root objects can.
  if (transform().parent()) transform().SetParent(nullptr);
  gameObject().dontDestroyOnLoad = true;
}

void AdsController::Start() {
  if (idle_) return;
  zd::AdService& ads = zd::Services::Get().ads();
  // The listeners hold a handle instead of `this`, so a callback that arrives after the controller
  // is gone finds nothing and does nothing.
  zd::Handle<AdsController> self(this);
  // Set before Initialize, so a service that answers during that call is still heard.
  ads.SetInitializedListener([self](const zd::AdConfiguration& c) {
    if (AdsController* a = self.Get()) a->OnAdServiceInitialized(c);
  });
  // A missing key is only logged; initialization goes ahead regardless.
  if (sdkKey.empty()) zd::Log::Info("ads: no SDK key is configured for this build");
  ads.SetSdkKey(sdkKey);
  ads.Initialize();
}

void AdsController::OnDestroy() {
  // An idle controller must not clear the listeners that belong to the running one.
  if (!IsInstance()) return;
  zd::AdService& ads = zd::Services::Get().ads();
  ads.SetInitializedListener({});
  ads.SetRewardedListeners({});
  instance.Reset();
}

void AdsController::OnAdServiceInitialized(const zd::AdConfiguration& /*configuration*/) {
  zd::Log::Info("Ad service initialized");
  initialized_ = true;
  zd::Handle<AdsController> self(this);
  zd::RewardedAdListeners l;
  l.onLoaded = [self](const std::string& u, const zd::AdInfo& i) {
    if (AdsController* a = self.Get()) a->OnRewardedAdLoadedEvent(u, i);
  };
  l.onLoadFailed = [self](const std::string& u, const zd::AdError& e, const zd::AdInfo& i) {
    if (AdsController* a = self.Get()) a->OnRewardedAdFailedEvent(u, e, i);
  };
  l.onDisplayFailed = [self](const std::string& u, const zd::AdError& e, const zd::AdInfo& i) {
    if (AdsController* a = self.Get()) a->OnRewardedAdFailedToDisplayEvent(u, e, i);
  };
  l.onDisplayed = [self](const std::string& u, const zd::AdInfo& i) {
    if (AdsController* a = self.Get()) a->OnRewardedAdDisplayedEvent(u, i);
  };
  l.onClicked = [self](const std::string& u, const zd::AdInfo& i) {
    if (AdsController* a = self.Get()) a->OnRewardedAdClickedEvent(u, i);
  };
  l.onHidden = [self](const std::string& u, const zd::AdInfo& i) {
    if (AdsController* a = self.Get()) a->OnRewardedAdDismissedEvent(u, i);
  };
  l.onReceivedReward = [self](const std::string& u, const zd::AdReward& r, const zd::AdInfo& i) {
    if (AdsController* a = self.Get()) a->OnRewardedAdReceivedRewardEvent(u, r, i);
  };
  l.onRevenuePaid = [self](const std::string& u, const zd::AdInfo& i) {
    if (AdsController* a = self.Get()) a->OnRewardedAdRevenuePaidEvent(u, i);
  };
  // Installed before the first load, so the result of that load cannot be missed.
  zd::Services::Get().ads().SetRewardedListeners(std::move(l));
  LoadRewardedAd();
}

// Called once after initialization and again after an ad is dismissed or fails to display, so that
// a next ad is requested for later shows.
void AdsController::LoadRewardedAd() { zd::Services::Get().ads().LoadRewardedAd(rewardedAdUnitId); }

// [SECTION] requests

bool AdsController::RequestRewardedVideo(TYPEREWARDVIDEO purpose) {
  AdsController* ads = instance.Get();
  if (!ads) return false;
  // The purpose is stored even if no ad turns out to be ready. The true returned below means that
  // a controller took the request, not that a video is playing.
  ads->currentTYPEREWARDVIDEO = purpose;
  ads->ShowRewardedAd();
  return true;
}

void AdsController::ShowRewardedAd() {
  zd::AdService& ads = zd::Services::Get().ads();
  if (!ads.IsRewardedAdReady(rewardedAdUnitId)) {
    zd::Log::Info("Rewarded Ad not ready");
    return;
  }
  // Set before the show call: if the service reports a display failure during that call, its
  // callback clears the flag, and setting it afterwards would wrongly mark a reward as pending.
  rewardPending_ = true;
  ads.ShowRewardedAd(rewardedAdUnitId);
  // The analytics event needs the level from the save record, so it is skipped when there is no
  // manager or no record. The video is shown either way.
  if (const gameSaveData::gameSaveStatus* r =
          idleHeroGameManager::Instance ? idleHeroGameManager::Instance->record() : nullptr)
    AnalyticsControl::LogRewardedVideoShow(r->gameLevel);
}

// [SECTION] service callbacks

void AdsController::OnRewardedAdLoadedEvent(const std::string&, const zd::AdInfo&) {
  zd::Log::Info("Rewarded ad loaded");
}

void AdsController::OnRewardedAdFailedEvent(const std::string&, const zd::AdError& error,
                                            const zd::AdInfo&) {
  // rewardPending_ is left alone, because a failed load says nothing about a video already shown.
  zd::Log::Info(std::string("Rewarded ad failed to load with error code: ") +
                zd::AdErrorCodeName(error.code));
}

void AdsController::OnRewardedAdFailedToDisplayEvent(const std::string&, const zd::AdError& error,
                                                     const zd::AdInfo&) {
  zd::Log::Info(std::string("Rewarded ad failed to display with error code: ") +
                zd::AdErrorCodeName(error.code));
  rewardPending_ = false;  // nothing was watched
  LoadRewardedAd();
}

void AdsController::OnRewardedAdDisplayedEvent(const std::string&, const zd::AdInfo&) {
  zd::Log::Info("Rewarded ad displayed");
}

void AdsController::OnRewardedAdClickedEvent(const std::string&, const zd::AdInfo&) {
  zd::Log::Info("Rewarded ad clicked");
}

void AdsController::OnRewardedAdDismissedEvent(const std::string&, const zd::AdInfo&) {
  zd::Log::Info("Rewarded ad dismissed");
  // Only the next load happens here. rewardPending_ stays as it is, so a reward reported after the
  // ad closes is still granted.
  LoadRewardedAd();
}

void AdsController::OnRewardedAdReceivedRewardEvent(const std::string&, const zd::AdReward&,
                                                    const zd::AdInfo&) {
  zd::Log::Info("Rewarded ad received reward");
  // If the service reports twice for one show, the first call clears the flag and the second ends
  // here.
  if (!rewardPending_) {
    zd::Log::Info("ads: a reward without a video shown for it is ignored");
    return;
  }
  // Cleared before the dispatch, because the handler may show another video; clearing it
  // afterwards would wipe the flag of that new show.
  rewardPending_ = false;
  DispatchReward(currentTYPEREWARDVIDEO);
}

void AdsController::OnRewardedAdRevenuePaidEvent(const std::string&, const zd::AdInfo&) {
  zd::Log::Info("Rewarded ad revenue paid");
}

void AdsController::Describe(nlohmann::ordered_json& out) const {
  // The SDK key and the ad unit id are deliberately absent from this output.
  out["currentTYPEREWARDVIDEO"] = TypeRewardVideoName(currentTYPEREWARDVIDEO);
  out["rewardPending"] = rewardPending_;
  out["initialized"] = initialized_;
}

}  // namespace game
