/*
 * Stores configuration values as text, reads them back as typed values, and routes results and
 * push events from an analytics implementation to its callers. Each factory writes its type as
 * text that the matching reader parses back, so a reader must cope with text of another type.
 * Implementations use the Report and Complete methods, which hand the work to the posting helpers.
 * Both listeners sit in one shared struct and are looked up when a posted report runs, so a
 * listener set in between still receives it.
 */
#include "platform/analytics_service.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/service_callbacks.h"

namespace zd {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached only for a value cast from a number outside the enumerators.
  return "UnavailableOther";
}

// [SECTION] values

ConfigValue ConfigValue::Of(std::string value) {
  return {std::move(value), ConfigValueSource::Static};
}

ConfigValue ConfigValue::Of(int64_t value) {
  return {std::to_string(value), ConfigValueSource::Static};
}

ConfigValue ConfigValue::Of(double value) {
  // DoubleValue rejects infinities and NaN, so they are stored as the zero it would return anyway.
  if (!std::isfinite(value)) return {"0", ConfigValueSource::Static};
  char buf[32];
  // Seventeen significant digits bring a double back exactly; 0.1 becomes 0.10000000000000001. The
  // longest results, such as -1.7976931348623157e+308, take 24 characters and fit the buffer.
  std::snprintf(buf, sizeof buf, "%.17g", value);
  return {buf, ConfigValueSource::Static};
}

ConfigValue ConfigValue::Of(bool value) {
  return {value ? "true" : "false", ConfigValueSource::Static};
}

int64_t ConfigValue::LongValue() const {
  if (text.empty()) return 0;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // The whole text must be a number in range: "12abc" and "3.5" give 0, not 12 and 3. Without the
  // errno check an overflowing number would read as the largest or smallest value.
  if (errno != 0 || end != text.c_str() + text.size()) return 0;
  return static_cast<int64_t>(v);
}

double ConfigValue::DoubleValue() const {
  if (text.empty()) return 0;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // Overflow makes strtod return infinity, which the finite check turns into 0.
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return 0;
  return v;
}

bool ConfigValue::BooleanValue() const {
  std::string lower;
  // The cast to unsigned char is required, because tolower is undefined for negative values other
  // than EOF.
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "true" || lower == "1" || lower == "yes" || lower == "on";
}

// [SECTION] listeners and continuations

AnalyticsService::AnalyticsService() : listeners_(std::make_shared<Listeners>()) {}

AnalyticsService::~AnalyticsService() = default;

void AnalyticsService::SetTokenReceivedListener(
    std::function<void(const std::string& token)> listener) {
  listeners_->onToken = std::move(listener);
}

void AnalyticsService::SetMessageReceivedListener(
    std::function<void(const PushMessage&)> listener) {
  listeners_->onMessage = std::move(listener);
}

void AnalyticsService::ReportTokenReceived(std::string token) {
  PostToListeners(listeners_, [t = std::move(token)](Listeners& l) {
    auto fn = l.onToken;  // a copy: the listener may replace itself
    if (fn) fn(t);
  });
}

void AnalyticsService::ReportMessageReceived(PushMessage message) {
  PostToListeners(listeners_, [m = std::move(message)](Listeners& l) {
    // Copied as for tokens: a listener that sets a new one would otherwise destroy the function
    // while it runs.
    auto fn = l.onMessage;
    if (fn) fn(m);
  });
}

void AnalyticsService::Complete(std::function<void(DependencyStatus)> done,
                                DependencyStatus status) {
  PostContinuation(std::move(done), status);
}

void AnalyticsService::Complete(std::function<void(TaskOutcome)> done, TaskOutcome outcome) {
  PostContinuation(std::move(done), outcome);
}

void AnalyticsService::Complete(std::function<void(TaskOutcome, bool)> done, TaskOutcome outcome,
                                bool activated) {
  PostContinuation(std::move(done), outcome, activated);
}

}  // namespace zd
