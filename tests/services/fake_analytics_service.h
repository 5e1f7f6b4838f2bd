// A scriptable analytics suite for the game-side tests: choose the dependency status, how
// a fetch ends and what the fetch information says afterwards. Continuations come through
// the main-thread queue like a real suite's. Records what the game asked for.
#pragma once

#include <string>
#include <vector>

#include "platform/analytics_service.h"

namespace game::testing {

class FakeAnalyticsService : public zd::AnalyticsService {
 public:
  zd::DependencyStatus dependencyStatus = zd::DependencyStatus::Available;
  zd::TaskOutcome fetchOutcome = zd::TaskOutcome::Completed;
  zd::ConfigInfo infoAfterFetch;
  // False: fetches stay unanswered until FinishFetch.
  bool answerFetches = true;

  std::vector<std::string> events;
  zd::ConfigDefaults defaults;
  std::vector<double> fetchExpiries;
  int useDefaultAppCalls = 0;
  int activations = 0;

  void CheckAndFixDependencies(std::function<void(zd::DependencyStatus)> done) override {
    Complete(std::move(done), dependencyStatus);
  }
  void UseDefaultApp() override { ++useDefaultAppCalls; }
  void LogEvent(std::string_view name) override { events.emplace_back(name); }
  void LogLogin() override { events.emplace_back(kLoginEvent); }
  void SetConfigDefaults(zd::ConfigDefaults d,
                         std::function<void(zd::TaskOutcome)> done = {}) override {
    defaults = std::move(d);
    Complete(std::move(done), zd::TaskOutcome::Completed);
  }
  void FetchConfig(double cacheExpirySeconds, std::function<void(zd::TaskOutcome)> done) override {
    fetchExpiries.push_back(cacheExpirySeconds);
    pending_ = std::move(done);
    if (answerFetches) FinishFetch();
  }
  void ActivateFetchedConfig(std::function<void(zd::TaskOutcome, bool)> done = {}) override {
    ++activations;
    Complete(std::move(done), zd::TaskOutcome::Completed, true);
  }
  zd::ConfigInfo FetchInfo() const override { return info_; }
  zd::ConfigValue GetConfigValue(std::string_view) const override { return {}; }

  void FinishFetch() {
    info_ = infoAfterFetch;
    Complete(std::move(pending_), fetchOutcome);
    pending_ = {};
  }
  void EmitToken(std::string token) { ReportTokenReceived(std::move(token)); }
  void EmitMessage(zd::PushMessage m) { ReportMessageReceived(std::move(m)); }

 private:
  std::function<void(zd::TaskOutcome)> pending_;
  zd::ConfigInfo info_;
};

}  // namespace game::testing
