// The ad mediation service: rewarded videos. Operations are called on the main thread;
// implementations report back through the Report* helpers from any thread, and the
// listeners run on the main thread at the start of the next frame (never inside the call
// that caused them).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zd {

enum class AdErrorCode {
  Unspecified,
  NoFill,
  NetworkError,
  NetworkTimeout,
  NoNetwork,
  AdLoadFailed,
  AdDisplayFailed,
  FullscreenAdAlreadyShowing,
  FullscreenAdNotReady,
  InvalidAdUnitId,
  NotInitialized,
};
// "NoFill", "NetworkError", ...
const char* AdErrorCodeName(AdErrorCode code);

struct AdError {
  AdErrorCode code = AdErrorCode::Unspecified;
  std::string message;
};

struct AdInfo {
  std::string adUnitId;
  std::string networkName;
  std::string placement;
  double revenue = 0;  // of the impression, for revenue paid
};

struct AdReward {
  std::string label;
  int amount = 0;
};

struct AdConfiguration {
  std::string countryCode;
  bool testMode = false;
};

struct RewardedAdListeners {
  std::function<void(const std::string& unitId, const AdInfo&)> onLoaded;
  std::function<void(const std::string& unitId, const AdError&, const AdInfo&)> onLoadFailed;
  std::function<void(const std::string& unitId, const AdError&, const AdInfo&)> onDisplayFailed;
  std::function<void(const std::string& unitId, const AdInfo&)> onDisplayed;
  std::function<void(const std::string& unitId, const AdInfo&)> onClicked;
  std::function<void(const std::string& unitId, const AdInfo&)> onHidden;
  std::function<void(const std::string& unitId, const AdReward&, const AdInfo&)> onReceivedReward;
  std::function<void(const std::string& unitId, const AdInfo&)> onRevenuePaid;
};

class AdService {
 public:
  AdService();
  virtual ~AdService();
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  // Before Initialize.
  virtual void SetSdkKey(std::string_view key) = 0;
  // Asynchronous: reports through the initialised listener.
  virtual void Initialize() = 0;
  // Fetches one video; reports loaded or load failed.
  virtual void LoadRewardedAd(std::string_view unitId) = 0;
  // A loaded video can be shown now.
  virtual bool IsRewardedAdReady(std::string_view unitId) const = 0;
  // Full screen; reports displayed or display failed, received reward when the player
  // earned it, and hidden when the video closes.
  virtual void ShowRewardedAd(std::string_view unitId) = 0;

  // Main thread. A listener that belongs to a component must not outlive it: clear it in
  // OnDestroy or capture a Handle.
  void SetInitializedListener(std::function<void(const AdConfiguration&)> listener);
  void SetRewardedListeners(RewardedAdListeners listeners);

 protected:
  // For implementations, from any thread.
  void ReportInitialized(AdConfiguration configuration);
  void ReportRewardedLoaded(std::string unitId, AdInfo info);
  void ReportRewardedLoadFailed(std::string unitId, AdError error, AdInfo info = {});
  void ReportRewardedDisplayFailed(std::string unitId, AdError error, AdInfo info = {});
  void ReportRewardedDisplayed(std::string unitId, AdInfo info);
  void ReportRewardedClicked(std::string unitId, AdInfo info);
  void ReportRewardedHidden(std::string unitId, AdInfo info);
  void ReportRewardedReceivedReward(std::string unitId, AdReward reward, AdInfo info);
  void ReportRewardedRevenuePaid(std::string unitId, AdInfo info);

 private:
  struct Listeners {
    std::function<void(const AdConfiguration&)> onInitialized;
    RewardedAdListeners rewarded;
  };
  // Shared with the posted callbacks, which drop themselves once the service is gone.
  std::shared_ptr<Listeners> listeners_;
};

}  // namespace zd
