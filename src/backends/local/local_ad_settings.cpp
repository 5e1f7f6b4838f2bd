/*
 * Builds the test-video settings in layers: built-in defaults, then "ads.json", then command-line
 * options. LoadAdSettings starts from a default-constructed struct and overwrites just the fields
 * whose JSON value passes its check. ParseAdOptions collects options into optionals, which ApplyTo
 * lays over a settings struct. Both readers use the same range checks, so a file and an option
 * accept the same shares and durations. Bad input stops neither reader: the file reader logs it
 * and goes on, the option parser goes on and hands back the first error text.
 */
#include "backends/local/local_ad_settings.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "backends/local/local_option_values.h"
#include "platform/atomic_file.h"
#include "platform/log.h"

namespace zd {

namespace fs = std::filesystem;

namespace {

// NaN fails both comparisons, so it is refused without a check of its own.
bool IsShare(double v) { return v >= 0 && v <= 1; }
// Infinity would pass v >= 0 alone and give a delay or countdown that never runs out.
bool IsDuration(double v) { return std::isfinite(v) && v >= 0; }

// [SECTION] the settings file

bool ReadNumber(const nlohmann::ordered_json& v, double& out) {
  // Whole numbers count as numbers too, so 1 and 1.0 both work, while true and "1" are refused. On
  // failure `out` keeps its old value.
  if (!v.is_number()) return false;
  double d = v.get<double>();
  if (!std::isfinite(d)) return false;
  out = d;
  return true;
}

bool ReadCount(const nlohmann::ordered_json& v, int& out) {
  // Unsigned values must come first, because is_number_integer is true for them as well:
  // 18446744073709551615 read as int64_t would turn into -1, and a negative count means "fail
  // every time".
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(v.get<uint64_t>());
    return true;
  }
  // A count written as 2.0 is a float to the parser and is refused here.
  if (!v.is_number_integer()) return false;
  int64_t n = v.get<int64_t>();
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(n);
  return true;
}

}  // namespace

LocalAdSettings LoadAdSettings(const fs::path& dataFolder) {
  LocalAdSettings s;
  const fs::path path = dataFolder / LocalAdSettings::kFileName;
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link goes on to the read below instead of
  // passing for a missing file.
  if (!fs::exists(fs::symlink_status(path, ec))) return s;

  std::optional<std::string> text = ReadFile(path);
  nlohmann::ordered_json doc;
  // With exceptions off, a syntax error comes back as a discarded value, which the next test
  // catches.
  if (text) doc = nlohmann::ordered_json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!text || doc.is_discarded() || !doc.is_object()) {
    // The player's own file: reported, left where it is.
    Log::Error("ad settings: " + path.string() + " cannot be read; using the defaults");
    return s;
  }

  // Each key stands alone: {"fillRate": 1.5, "countdownSeconds": 3} logs fillRate and leaves it at
  // 1, but still sets the countdown to 3.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::ordered_json& v = it.value();
    bool ok = true;
    double d = 0;
    int n = 0;
    if (key == "fillRate") {
      ok = ReadNumber(v, d) && IsShare(d);
      if (ok) s.fillRate = d;
    } else if (key == "loadDelaySeconds") {
      ok = ReadNumber(v, d) && IsDuration(d);
      if (ok) s.loadDelaySeconds = d;
    } else if (key == "countdownSeconds") {
      ok = ReadNumber(v, d) && IsDuration(d);
      if (ok) s.countdownSeconds = d;
    } else if (key == "loadFailures") {
      ok = ReadCount(v, n);
      if (ok) s.loadFailures = n;
    } else if (key == "displayFailures") {
      ok = ReadCount(v, n);
      if (ok) s.displayFailures = n;
    } else if (key == "sdkKey") {
      ok = v.is_string();
      if (ok) s.sdkKey = v.get<std::string>();
    } else if (key == "rewardedUnitId") {
      ok = v.is_string();
      if (ok) s.rewardedUnitId = v.get<std::string>();
    } else {
      Log::Error("ad settings: unknown setting \"" + key + "\" in " + path.string());
      continue;
    }
    // By key only: the value may be the SDK key.
    if (!ok) Log::Error("ad settings: \"" + key + "\" has a wrong value; keeping its default");
  }
  return s;
}

// An optional tells "not given" from "given as zero": --ad-load-failures 0 replaces a 5 from the
// file, while leaving the option out keeps the 5. Values are not checked again here;
// ParseAdOptions has already done so.
void LocalAdOverrides::ApplyTo(LocalAdSettings& s) const {
  if (fillRate) s.fillRate = *fillRate;
  if (loadDelaySeconds) s.loadDelaySeconds = *loadDelaySeconds;
  if (loadFailures) s.loadFailures = *loadFailures;
  if (displayFailures) s.displayFailures = *displayFailures;
  if (countdownSeconds) s.countdownSeconds = *countdownSeconds;
  if (sdkKey) s.sdkKey = *sdkKey;
  if (rewardedUnitId) s.rewardedUnitId = *rewardedUnitId;
}

LocalOptionsResult ParseAdOptions(const std::vector<std::string>& args, LocalAdOverrides& o) {
  using namespace local_options;
  LocalOptionsResult r;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool ours = a == "--ad-fill-rate" || a == "--ad-load-delay" ||
                      a == "--ad-load-failures" || a == "--ad-display-failures" ||
                      a == "--ad-countdown" || a == "--ad-sdk-key" || a == "--ad-unit-id";
    if (!ours) {
      r.rest.push_back(a);
      continue;
    }
    // Reached just when the option is the last argument.
    if (i + 1 >= args.size()) {
      if (r.error.empty()) r.error = a + " needs a value";
      continue;
    }
    // The next argument is the value whatever it looks like, which is how "-1" gets through as a
    // count. Advancing i also keeps it out of `rest`.
    const std::string& v = args[++i];
    std::string bad;
    double d = 0;
    int n = 0;
    if (a == "--ad-fill-rate") {
      if (ParseDouble(v, d) && IsShare(d))
        o.fillRate = d;
      else
        bad = a + " takes a share from 0 to 1, not \"" + v + "\"";
    } else if (a == "--ad-load-delay" || a == "--ad-countdown") {
      if (ParseDouble(v, d) && IsDuration(d))
        (a == "--ad-load-delay" ? o.loadDelaySeconds : o.countdownSeconds) = d;
      else
        bad = a + " takes seconds >= 0, not \"" + v + "\"";
    } else if (a == "--ad-load-failures" || a == "--ad-display-failures") {
      if (ParseInt(v, n))
        (a == "--ad-load-failures" ? o.loadFailures : o.displayFailures) = n;
      else
        bad = a + " takes a whole number (negative: always), not \"" + v + "\"";
    } else if (a == "--ad-sdk-key") {
      if (v.empty())
        bad = a + " needs a key";  // never echo the value
      else
        o.sdkKey = v;
    } else {
      if (v.empty())
        bad = a + " needs an identifier";
      else
        o.rewardedUnitId = v;
    }
    // Parsing goes on after an error, so `rest` is still filled, but the first message is the one
    // kept. A refused value leaves its override as it was.
    if (!bad.empty() && r.error.empty()) r.error = bad;
  }
  return r;
}

std::string AdOptionsUsage() {
  // The defaults quoted here are typed by hand and must follow the initialisers in
  // LocalAdSettings.
  return "  --ad-fill-rate R      share of test-video loads that get a video (0..1, default 1)\n"
         "  --ad-load-delay S     seconds a test-video load takes (default 1)\n"
         "  --ad-load-failures N  the first N loads fail (negative: every load)\n"
         "  --ad-display-failures N  the first N shows fail to display (negative: every show)\n"
         "  --ad-countdown S      seconds a test video plays before its reward (default 5)\n"
         "  --ad-sdk-key KEY      SDK key of the ad account (also \"sdkKey\" in ads.json)\n"
         "  --ad-unit-id ID       rewarded unit of the ad account (\"rewardedUnitId\")\n";
}

}  // namespace zd
