// A scriptable ad mediation service for tests: choose whether videos load, are ready,
// fail to show, and how many rewards one show reports. Every report goes through the
// main-thread queue like a real service's, so a test steps a frame to see it. The Emit*
// calls report one callback directly (from any thread) for tests that need odd orders.
#pragma once

#include <string>
#include <vector>

#include "platform/ad_service.h"

namespace zd {

class FakeAdService : public AdService {
 public:
  enum class Mode {
    Ready,         // loads succeed, a loaded video shows
    NotReady,      // loads never finish: nothing is ever ready
    LoadFails,     // loads report load failed
    DisplayFails,  // loads succeed, showing reports display failed
  };
  Mode mode = Mode::Ready;
  int rewardsPerShow = 1;    // 2: the service reports the reward twice
  bool watchedToEnd = true;  // false: hidden without a reward
  AdErrorCode loadError = AdErrorCode::NoFill;
  AdErrorCode displayError = AdErrorCode::AdDisplayFailed;
  AdReward reward{"coins", 1};

  // What the game asked for.
  std::string sdkKey;
  int initializeCalls = 0;
  std::vector<std::string> loadRequests;
  std::vector<std::string> showRequests;

  void SetSdkKey(std::string_view key) override { sdkKey = std::string(key); }

  void Initialize() override {
    ++initializeCalls;
    ReportInitialized({});
  }

  void LoadRewardedAd(std::string_view unitId) override {
    const std::string unit(unitId);
    loadRequests.push_back(unit);
    switch (mode) {
      case Mode::Ready:
      case Mode::DisplayFails:
        loaded_ = unit;
        ReportRewardedLoaded(unit, Info(unit));
        break;
      case Mode::LoadFails:
        ReportRewardedLoadFailed(unit, {loadError, "load failed"}, Info(unit));
        break;
      case Mode::NotReady:
        break;
    }
  }

  bool IsRewardedAdReady(std::string_view unitId) const override {
    return mode != Mode::NotReady && mode != Mode::LoadFails && !loaded_.empty() &&
           loaded_ == unitId;
  }

  void ShowRewardedAd(std::string_view unitId) override {
    const std::string unit(unitId);
    showRequests.push_back(unit);
    if (!IsRewardedAdReady(unit)) {
      ReportRewardedDisplayFailed(unit, {AdErrorCode::FullscreenAdNotReady, "not ready"},
                                  Info(unit));
      return;
    }
    loaded_.clear();  // a video is shown once
    if (mode == Mode::DisplayFails) {
      ReportRewardedDisplayFailed(unit, {displayError, "display failed"}, Info(unit));
      return;
    }
    ReportRewardedDisplayed(unit, Info(unit));
    ReportRewardedRevenuePaid(unit, Info(unit));
    if (watchedToEnd)
      for (int i = 0; i < rewardsPerShow; ++i)
        ReportRewardedReceivedReward(unit, reward, Info(unit));
    ReportRewardedHidden(unit, Info(unit));
  }

  // Makes a video ready without a load request (or drops it).
  void SetLoaded(std::string unitId) { loaded_ = std::move(unitId); }

  void EmitInitialized() { ReportInitialized({}); }
  void EmitLoaded(const std::string& unit) { ReportRewardedLoaded(unit, Info(unit)); }
  void EmitLoadFailed(const std::string& unit, AdErrorCode code) {
    ReportRewardedLoadFailed(unit, {code, "load failed"}, Info(unit));
  }
  void EmitDisplayFailed(const std::string& unit, AdErrorCode code) {
    ReportRewardedDisplayFailed(unit, {code, "display failed"}, Info(unit));
  }
  void EmitDisplayed(const std::string& unit) { ReportRewardedDisplayed(unit, Info(unit)); }
  void EmitClicked(const std::string& unit) { ReportRewardedClicked(unit, Info(unit)); }
  void EmitHidden(const std::string& unit) { ReportRewardedHidden(unit, Info(unit)); }
  void EmitReward(const std::string& unit) {
    ReportRewardedReceivedReward(unit, reward, Info(unit));
  }
  void EmitRevenuePaid(const std::string& unit) { ReportRewardedRevenuePaid(unit, Info(unit)); }

 private:
  static AdInfo Info(const std::string& unit) {
    AdInfo info;
    info.adUnitId = unit;
    info.networkName = "fake";
    info.revenue = 0.01;
    return info;
  }
  std::string loaded_;
};

}  // namespace zd
