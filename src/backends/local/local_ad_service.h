// The ad mediation service of local builds: one rewarded test video at a time. A load
// takes the configured delay of engine time and then succeeds or fails (fill rate, forced
// failures); showing a ready video spends it and opens the full-screen overlay. The reward
// comes only when the countdown runs out, followed by hidden; closing early reports
// hidden alone. Every report reaches the game through the main-thread queue.
//
// The SDK key and the unit are checked against the configured account when one is set
// (a wrong key never initialises, another unit fails with InvalidAdUnitId); neither is
// ever logged.
#pragma once

#include <memory>
#include <string>

#include "backends/local/local_ad_settings.h"
#include "platform/ad_service.h"
#include "platform/handle.h"

namespace zd {

class Engine;
class LocalAdOverlay;

class LocalAdService : public AdService {
 public:
  static constexpr const char* kNetworkName = "Local test";

  explicit LocalAdService(LocalAdSettings settings);
  ~LocalAdService() override;

  // Runs Tick once a frame for as long as this service lives.
  void AttachTo(Engine& engine);

  void SetSdkKey(std::string_view key) override;
  void Initialize() override;
  // A load already in flight is not started again; a ready video reports loaded again.
  void LoadRewardedAd(std::string_view unitId) override;
  bool IsRewardedAdReady(std::string_view unitId) const override;
  void ShowRewardedAd(std::string_view unitId) override;

  // Finishes a load whose delay is over (engine unscaled time).
  void Tick();

  const LocalAdSettings& settings() const { return settings_; }
  bool initialized() const { return initialized_; }
  bool loading() const { return slot_ == Slot::Loading; }
  // The overlay of the video being shown, if any.
  LocalAdOverlay* overlay() const;

 private:
  enum class Slot { Empty, Loading, Ready };

  AdInfo Info(const std::string& unitId) const;
  bool UnitAccepted(std::string_view unitId) const;
  void FinishLoad();
  void OnVideoEnd(const std::string& unitId, bool watched);
  static bool TakeFailure(int& left);

  LocalAdSettings settings_;
  std::string sdkKey_;
  bool initialized_ = false;
  Slot slot_ = Slot::Empty;
  std::string slotUnit_;
  double loadDoneAt_ = 0;
  int loadFailuresLeft_ = 0;
  int displayFailuresLeft_ = 0;
  Handle<LocalAdOverlay> overlay_;
  // Dies with the service: the per-frame pump and the overlay's callbacks check it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zd
