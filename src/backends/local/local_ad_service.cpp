/*
 * Plays the part of a rewarded-ad network with local test videos, including failures and missing
 * fill on request. A single slot goes from empty to loading to ready: LoadRewardedAd starts a
 * timer, Tick finishes it, and ShowRewardedAd empties the slot and puts up the overlay. Results go
 * out through the Report calls, after the state has been updated, so a listener can start the next
 * load at once. The overlay's callbacks hold a weak token that tells them whether the service
 * still exists.
 */
#include "backends/local/local_ad_service.h"

#include "backends/local/local_ad_overlay.h"
#include "backends/local/local_service_pump.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace zd {

// The settings keep the configured failure counts, while these two members are used up as failures
// happen.
LocalAdService::LocalAdService(LocalAdSettings settings)
    : settings_(std::move(settings)),
      loadFailuresLeft_(settings_.loadFailures),
      displayFailuresLeft_(settings_.displayFailures) {}

LocalAdService::~LocalAdService() {
  // Has to come first: destroying the overlay ends its video, and with the token expired that end
  // is not reported from a half-destroyed service.
  alive_.reset();
  // The video belongs to the service; without an engine its objects are gone already.
  if (Engine::Exists())
    if (LocalAdOverlay* o = overlay_.Get()) Engine::Get().Destroy(&o->gameObject());
}

LocalAdOverlay* LocalAdService::overlay() const { return overlay_.Get(); }

void LocalAdService::AttachTo(Engine& engine) { PumpEachFrame(engine, alive_, this); }

void LocalAdService::SetSdkKey(std::string_view key) { sdkKey_ = std::string(key); }

void LocalAdService::Initialize() {
  // An empty key in the settings turns the check off. After a mismatch the service stays
  // uninitialised and later loads report that.
  if (!settings_.sdkKey.empty() && sdkKey_ != settings_.sdkKey) {
    // Neither key goes into the line.
    Log::Error("ad service: the SDK key does not match the ad account; not initialised");
    return;
  }
  initialized_ = true;
  AdConfiguration configuration;
  configuration.testMode = true;
  ReportInitialized(configuration);
}

// With no unit configured, any id is accepted.
bool LocalAdService::UnitAccepted(std::string_view unitId) const {
  return settings_.rewardedUnitId.empty() || unitId == settings_.rewardedUnitId;
}

void LocalAdService::LoadRewardedAd(std::string_view unitId) {
  const std::string unit(unitId);
  if (!initialized_) {
    ReportRewardedLoadFailed(unit, {AdErrorCode::NotInitialized, "not initialised"}, Info(unit));
    return;
  }
  if (!UnitAccepted(unit)) {
    ReportRewardedLoadFailed(unit, {AdErrorCode::InvalidAdUnitId, "unknown ad unit"}, Info(unit));
    return;
  }
  if (slot_ == Slot::Loading) return;  // the load in flight reports for both
  // A ready video for another unit falls through, and the new load takes its place in the slot.
  if (slot_ == Slot::Ready && slotUnit_ == unit) {
    ReportRewardedLoaded(unit, Info(unit));
    return;
  }
  slot_ = Slot::Loading;
  slotUnit_ = unit;
  // Unscaled time, so a load also finishes while the game is paused by a time scale of 0.
  const double now = Engine::Exists() ? Engine::Get().time.unscaledTime : 0;
  loadDoneAt_ = now + settings_.loadDelaySeconds;
}

bool LocalAdService::IsRewardedAdReady(std::string_view unitId) const {
  return slot_ == Slot::Ready && slotUnit_ == unitId && !overlay_;
}

void LocalAdService::ShowRewardedAd(std::string_view unitId) {
  const std::string unit(unitId);
  if (overlay_) {
    ReportRewardedDisplayFailed(
        unit, {AdErrorCode::FullscreenAdAlreadyShowing, "a video is showing"}, Info(unit));
    return;
  }
  // The engine is checked as well, since the overlay's objects are created in it.
  if (!IsRewardedAdReady(unit) || !Engine::Exists()) {
    ReportRewardedDisplayFailed(unit, {AdErrorCode::FullscreenAdNotReady, "no video loaded"},
                                Info(unit));
    return;
  }
  // A video is shown once, whichever way the show goes.
  slot_ = Slot::Empty;
  slotUnit_.clear();
  // Taken after the slot is emptied, so a test failure uses up the loaded video too.
  if (TakeFailure(displayFailuresLeft_)) {
    ReportRewardedDisplayFailed(unit, {AdErrorCode::AdDisplayFailed, "test display failure"},
                                Info(unit));
    return;
  }

  std::weak_ptr<bool> token = alive_;
  LocalAdOverlay::Callbacks callbacks;
  // Captures the unit by value, because the video ends long after this call has returned.
  callbacks.onEnd = [this, token, unit](bool watched) {
    if (token.lock()) OnVideoEnd(unit, watched);
  };
  callbacks.onClicked = [this, token, unit] {
    if (token.lock()) ReportRewardedClicked(unit, Info(unit));
  };
  overlay_ =
      LocalAdOverlay::Create(Engine::Get(), settings_.countdownSeconds, std::move(callbacks));
  ReportRewardedDisplayed(unit, Info(unit));
  ReportRewardedRevenuePaid(unit, Info(unit));
}

void LocalAdService::OnVideoEnd(const std::string& unitId, bool watched) {
  // Cleared before the reports, so a listener that shows another video is not told that one is
  // still up.
  overlay_.Reset();
  // The reward comes before the hidden report, so a listener that acts on hiding already knows
  // whether it was earned.
  if (watched) ReportRewardedReceivedReward(unitId, {"Test reward", 1}, Info(unitId));
  ReportRewardedHidden(unitId, Info(unitId));
}

void LocalAdService::Tick() {
  if (slot_ != Slot::Loading || !Engine::Exists()) return;
  // The small margin absorbs rounding in the clock: a load due at 1.5 is finished at 1.4999999999
  // instead of a frame later.
  if (Engine::Get().time.unscaledTime + 1e-9 < loadDoneAt_) return;
  FinishLoad();
}

void LocalAdService::FinishLoad() {
  // A copy, as the failure paths clear slotUnit_ before they report the unit.
  const std::string unit = slotUnit_;
  if (TakeFailure(loadFailuresLeft_)) {
    slot_ = Slot::Empty;
    slotUnit_.clear();
    ReportRewardedLoadFailed(unit, {AdErrorCode::NetworkError, "test load failure"}, Info(unit));
    return;
  }
  // A rate of 1 or more fills each time, and 0 or less does not fill. At 0.25 a draw of 0.1 fills
  // and 0.6 does not.
  bool filled = settings_.fillRate >= 1;
  // Only a partial fill rate draws, so the default leaves the game's random sequence alone.
  if (!filled && settings_.fillRate > 0)
    filled = Engine::Get().random.Value() < static_cast<float>(settings_.fillRate);
  if (!filled) {
    slot_ = Slot::Empty;
    slotUnit_.clear();
    ReportRewardedLoadFailed(unit, {AdErrorCode::NoFill, "no test video"}, Info(unit));
    return;
  }
  slot_ = Slot::Ready;
  ReportRewardedLoaded(unit, Info(unit));
}

// Zero means no failure, a positive count is used up, and a negative one never runs out. Starting
// from 2, the calls return true, true, then false.
bool LocalAdService::TakeFailure(int& left) {
  if (left == 0) return false;
  if (left > 0) --left;
  return true;
}

AdInfo LocalAdService::Info(const std::string& unitId) const {
  AdInfo info;
  info.adUnitId = unitId;
  info.networkName = kNetworkName;
  return info;
}

}  // namespace zd
