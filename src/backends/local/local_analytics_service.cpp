/*
 * Stands in for an analytics backend with files in one data folder. Events go straight to disk,
 * while remote configuration moves through stages: FetchConfig queues a request, Tick reads the
 * file on a later frame into fetched_, and ActivateFetchedConfig copies that to active_, where
 * GetConfigValue looks first. Fetched values therefore stay invisible until they are activated.
 * Tick has to run each frame, which AttachTo arranges, or fetches stay pending. Continuations are
 * handed to Complete rather than called directly.
 */
#include "backends/local/local_analytics_service.h"

#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "backends/local/local_service_pump.h"
#include "platform/atomic_file.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace zd {

namespace fs = std::filesystem;

namespace {

constexpr size_t kTokenLength = 64;

// Accepts exactly what LoadOrMakeToken writes, so uppercase digits or a wrong length count as
// damage.
bool IsToken(const std::string& text) {
  if (text.size() != kTokenLength) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The token is stored with a newline after it, which must go before the length check.
std::string TrimEnd(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  return text;
}

}  // namespace

LocalAnalyticsService::LocalAnalyticsService(LocalAnalyticsSettings settings)
    : settings_(std::move(settings)) {
  // Reads settings_, since the parameter has already been moved from.
  eventsFile_ = settings_.dataFolder / LocalAnalyticsSettings::kEventsFileName;
  remoteConfigFile_ = settings_.remoteConfigFile.empty()
                          ? settings_.dataFolder / LocalAnalyticsSettings::kRemoteConfigFileName
                          : settings_.remoteConfigFile;
  EnsureFolder(settings_.dataFolder);
}

// Clears the shared flag before the other members are destroyed; the pump set up in AttachTo
// depends on it to stop calling Tick.
LocalAnalyticsService::~LocalAnalyticsService() { alive_.reset(); }

void LocalAnalyticsService::AttachTo(Engine& engine) { PumpEachFrame(engine, alive_, this); }

fs::path LocalAnalyticsService::pushTokenFile() const {
  return settings_.dataFolder / LocalAnalyticsSettings::kPushTokenFileName;
}

void LocalAnalyticsService::NoteWrite() {
  // Runs a copy, so a callback that replaces onWrite does not destroy the function being executed.
  auto fn = onWrite;
  if (fn) fn();
}

// [SECTION] dependencies, push token, events

void LocalAnalyticsService::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  Complete(std::move(done), settings_.dependencyStatus);
}

void LocalAnalyticsService::UseDefaultApp() {
  if (!Engine::Exists()) return;  // the token draws from the engine's random source
  std::string token = LoadOrMakeToken();
  if (!token.empty()) ReportTokenReceived(std::move(token));
}

// Returns the stored token if it is well formed; otherwise a damaged file is moved aside and a new
// token made. The token is returned even when it cannot be saved, in which case the next start
// makes a different one.
std::string LocalAnalyticsService::LoadOrMakeToken() {
  const fs::path path = pushTokenFile();
  std::error_code ec;
  if (fs::exists(fs::symlink_status(path, ec))) {
    if (std::optional<std::string> text = ReadFile(path)) {
      std::string token = TrimEnd(*text);
      if (IsToken(token)) return token;
    }
    // Logged by path only: the text may be a token.
    MoveAside(path, "damaged", Engine::Get().clock.Now());
  }
  Random& random = Engine::Get().random;
  std::string token;
  // Eight hex digits and the terminator. The zero padding matters: 0x1f becomes "0000001f", so
  // eight draws give exactly the 64 characters IsToken asks for.
  char part[9];
  while (token.size() < kTokenLength) {
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(random.NextU32()));
    token += part;
  }
  // An identifier of this device: readable by its owner only, from the moment it exists.
  if (WriteFileAtomic(path, token + "\n", 0600)) NoteWrite();
  return token;
}

void LocalAnalyticsService::LogEvent(std::string_view name) {
  nlohmann::ordered_json line;
  line["name"] = std::string(name);
  line["parameters"] = nlohmann::ordered_json::object();
  if (Engine::Exists()) line["time"] = FormatIso(Engine::Get().clock.Now());
  // Event names come from game code; a stray byte must not throw.
  const std::string text =
      line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  // Compact dump escapes line breaks inside strings, so an event always takes one line of the
  // file.
  if (AppendToFile(eventsFile_, text)) NoteWrite();  // a failure is logged there
}

// [SECTION] remote configuration

void LocalAnalyticsService::SetConfigDefaults(ConfigDefaults defaults,
                                              std::function<void(TaskOutcome)> done) {
  defaults_ = std::move(defaults);
  // Stamps the source over whatever the caller set, so GetConfigValue reports these values as
  // defaults.
  for (auto& d : defaults_) d.second.source = ConfigValueSource::Default;
  Complete(std::move(done), TaskOutcome::Completed);
}

void LocalAnalyticsService::FetchConfig(double cacheExpirySeconds,
                                        std::function<void(TaskOutcome)> done) {
  // With an expiry of 3600, a success 600 seconds ago completes at once, while one 4000 seconds
  // ago leads to a new read. A status of Pending or Failure skips the shortcut, and so does an
  // expiry of 0.
  if (cacheExpirySeconds > 0 && everFetched_ && Engine::Exists() &&
      info_.lastFetchStatus == LastFetchStatus::Success &&
      Engine::Get().clock.Now() - info_.fetchTime < cacheExpirySeconds) {
    Complete(std::move(done), TaskOutcome::Completed);
    return;
  }
  // Just the first request sets the frame; later ones join the same read without delaying it.
  if (pendingFetches_.empty()) {
    fetchFrame_ = Engine::Exists() ? Engine::Get().time.frameCount : 0;
    info_.lastFetchStatus = LastFetchStatus::Pending;
  }
  // An empty continuation still marks the fetch as in flight.
  if (!done) done = [](TaskOutcome) {};
  pendingFetches_.push_back(std::move(done));
}

void LocalAnalyticsService::Tick() {
  if (pendingFetches_.empty() || !Engine::Exists()) return;
  Engine& engine = Engine::Get();
  // A fetch asked for in frame 10 is read in frame 11 at the earliest, even if Tick runs later in
  // frame 10.
  if (engine.time.frameCount <= fetchFrame_) return;

  Values values;
  const bool ok = ReadRemoteFile(values);
  if (ok) {
    fetched_ = std::move(values);
    fetchedPending_ = true;
    everFetched_ = true;
    info_.lastFetchStatus = LastFetchStatus::Success;
    info_.fetchTime = engine.clock.Now();
  } else {
    // fetched_, fetchedPending_ and fetchTime stay as they were, so an earlier success not yet
    // activated can still be activated.
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = FetchFailureReason::Error;
  }
  std::vector<std::function<void(TaskOutcome)>> waiting;
  // Emptied before the continuations are handed on, so a fetch requested by one of them starts a
  // new round instead of growing the list being walked.
  waiting.swap(pendingFetches_);
  for (auto& fn : waiting)
    Complete(std::move(fn), ok ? TaskOutcome::Completed : TaskOutcome::Faulted);
}

bool LocalAnalyticsService::ReadRemoteFile(Values& out) const {
  const fs::path& path = remoteConfigFile_;
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    // A missing file is logged as information, an unusable one as an error; the fetch fails in
    // both cases.
    Log::Info("remote configuration: no file " + path.string());
    return false;
  }
  std::optional<std::string> text = ReadFile(path);
  std::optional<RemoteConfigValues> values;
  if (text) values = ParseRemoteConfig(*text);
  if (!values) {
    Log::Error("remote configuration: " + path.string() + " is not a readable JSON object");
    return false;
  }
  out = std::move(*values);
  return true;
}

std::optional<RemoteConfigValues> ParseRemoteConfig(std::string_view text) {
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  RemoteConfigValues out;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const nlohmann::ordered_json& v = it.value();
    ConfigValue value;
    if (v.is_string()) {
      value = ConfigValue::Of(v.get<std::string>());
    } else if (v.is_boolean()) {
      value = ConfigValue::Of(v.get<bool>());
    } else if (v.is_number_unsigned() &&
               v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      // Too large for int64_t, so kept as a double: 9223372036854775808 would otherwise wrap to a
      // negative number. This test must precede is_number_integer, which also accepts unsigned
      // values.
      value = ConfigValue::Of(v.get<double>());
    } else if (v.is_number_integer()) {
      value = ConfigValue::Of(v.get<int64_t>());
    } else if (v.is_number_float()) {
      value = ConfigValue::Of(v.get<double>());
    } else {
      Log::Error("remote configuration: \"" + it.key() + "\" is not a plain value; skipped");
      continue;
    }
    value.source = ConfigValueSource::Remote;
    out[it.key()] = std::move(value);
  }
  return out;
}

void LocalAnalyticsService::ActivateFetchedConfig(std::function<void(TaskOutcome, bool)> done) {
  const bool activated = fetchedPending_;
  if (fetchedPending_) {
    // Replaces the whole set, so a key gone from the remote file falls back to its default. A
    // second call with no fetch in between still completes, but reports false.
    active_ = fetched_;
    fetchedPending_ = false;
  }
  Complete(std::move(done), TaskOutcome::Completed, activated);
}

ConfigValue LocalAnalyticsService::GetConfigValue(std::string_view key) const {
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  for (const auto& d : defaults_)
    if (d.first == key) return d.second;
  // An unknown key gives a default-constructed value, not an error.
  return {};
}

}  // namespace zd
