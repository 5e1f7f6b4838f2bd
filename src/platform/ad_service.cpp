/*
 * Carries the reports of an ad implementation to the listeners the game has set. Each Report
 * helper moves its arguments into a callback and hands it to PostToListeners with the shared
 * listener block, so nothing is called on the reporting thread. The listener is looked up when the
 * callback runs, not when it is posted: one set in between receives the report, and one cleared in
 * between does not.
 */
#include "platform/ad_service.h"

#include "platform/service_callbacks.h"

namespace zd {

namespace {
// A copy: the listener may replace itself while it runs.
template <typename Fn, typename... Args>
void Call(const Fn& listener, const Args&... args) {
  // Assigning to a std::function destroys the callable it held, captures included; run through the
  // reference, a listener that replaced itself would go on with destroyed captures.
  Fn fn = listener;
  // An unset listener drops the report; calling an empty std::function would throw.
  if (fn) fn(args...);
}
}  // namespace

// The names are string literals, so the pointer stays valid and the caller must not free it.
const char* AdErrorCodeName(AdErrorCode code) {
  switch (code) {
    case AdErrorCode::Unspecified:
      return "Unspecified";
    case AdErrorCode::NoFill:
      return "NoFill";
    case AdErrorCode::NetworkError:
      return "NetworkError";
    case AdErrorCode::NetworkTimeout:
      return "NetworkTimeout";
    case AdErrorCode::NoNetwork:
      return "NoNetwork";
    case AdErrorCode::AdLoadFailed:
      return "AdLoadFailed";
    case AdErrorCode::AdDisplayFailed:
      return "AdDisplayFailed";
    case AdErrorCode::FullscreenAdAlreadyShowing:
      return "FullscreenAdAlreadyShowing";
    case AdErrorCode::FullscreenAdNotReady:
      return "FullscreenAdNotReady";
    case AdErrorCode::InvalidAdUnitId:
      return "InvalidAdUnitId";
    case AdErrorCode::NotInitialized:
      return "NotInitialized";
  }
  // Reached only by a number outside the enum. With no default case above, compilers can warn when
  // a new code lacks its name.
  return "Unspecified";
}

// The block exists from the start, so the setters and Report helpers can use it without a null
// check.
AdService::AdService() : listeners_(std::make_shared<Listeners>()) {}

AdService::~AdService() = default;

void AdService::SetInitializedListener(std::function<void(const AdConfiguration&)> listener) {
  listeners_->onInitialized = std::move(listener);
}

void AdService::SetRewardedListeners(RewardedAdListeners listeners) {
  // Replaces the whole set: a member left empty in the new set silences that event, even if the
  // old set handled it.
  listeners_->rewarded = std::move(listeners);
}

void AdService::ReportInitialized(AdConfiguration configuration) {
  // The arguments are moved into the callback because it outlives this call and cannot refer to
  // the parameters.
  PostToListeners(listeners_,
                  [c = std::move(configuration)](Listeners& l) { Call(l.onInitialized, c); });
}

void AdService::ReportRewardedLoaded(std::string unitId, AdInfo info) {
  PostToListeners(listeners_, [u = std::move(unitId), i = std::move(info)](Listeners& l) {
    Call(l.rewarded.onLoaded, u, i);
  });
}

void AdService::ReportRewardedLoadFailed(std::string unitId, AdError error, AdInfo info) {
  PostToListeners(listeners_, [u = std::move(unitId), e = std::move(error), i = std::move(info)](
                                  Listeners& l) { Call(l.rewarded.onLoadFailed, u, e, i); });
}

void AdService::ReportRewardedDisplayFailed(std::string unitId, AdError error, AdInfo info) {
  PostToListeners(listeners_, [u = std::move(unitId), e = std::move(error), i = std::move(info)](
                                  Listeners& l) { Call(l.rewarded.onDisplayFailed, u, e, i); });
}

void AdService::ReportRewardedDisplayed(std::string unitId, AdInfo info) {
  PostToListeners(listeners_, [u = std::move(unitId), i = std::move(info)](Listeners& l) {
    Call(l.rewarded.onDisplayed, u, i);
  });
}

void AdService::ReportRewardedClicked(std::string unitId, AdInfo info) {
  PostToListeners(listeners_, [u = std::move(unitId), i = std::move(info)](Listeners& l) {
    Call(l.rewarded.onClicked, u, i);
  });
}

void AdService::ReportRewardedHidden(std::string unitId, AdInfo info) {
  PostToListeners(listeners_, [u = std::move(unitId), i = std::move(info)](Listeners& l) {
    Call(l.rewarded.onHidden, u, i);
  });
}

void AdService::ReportRewardedReceivedReward(std::string unitId, AdReward reward, AdInfo info) {
  // The reward travels in a report of its own, so a listener that grants it should not rely on the
  // hidden report, which carries no reward.
  PostToListeners(listeners_, [u = std::move(unitId), r = std::move(reward), i = std::move(info)](
                                  Listeners& l) { Call(l.rewarded.onReceivedReward, u, r, i); });
}

void AdService::ReportRewardedRevenuePaid(std::string unitId, AdInfo info) {
  PostToListeners(listeners_, [u = std::move(unitId), i = std::move(info)](Listeners& l) {
    Call(l.rewarded.onRevenuePaid, u, i);
  });
}

}  // namespace zd
