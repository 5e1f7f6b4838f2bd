// Settings of the local ad mediation service: how often test videos load and fail, how
// long one plays, and the account's SDK key and rewarded unit. Read from "ads.json" in the
// data folder (an object with any of the fields below by name, e.g.
// {"fillRate": 0.5, "countdownSeconds": 3}), then overridden by command-line options. The
// SDK key and the unit are settings of the ad account: nothing here ever writes them to
// the log or into an error text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zd {

struct LocalAdSettings {
  static constexpr const char* kFileName = "ads.json";

  // Share of loads that get a video (0..1); the rest fail with NoFill. Between 0 and 1
  // each load draws from the engine's random source.
  double fillRate = 1;
  // Time a load takes, in engine (unscaled) seconds.
  double loadDelaySeconds = 1;
  // The first N loads fail with a network error; a negative count fails every load.
  int loadFailures = 0;
  // The first N shows fail to display (the video is spent); negative: every show.
  int displayFailures = 0;
  // How long a video plays before it grants the reward and closes.
  double countdownSeconds = 5;
  // The ad account. Empty: the service takes whatever the game passes.
  std::string sdkKey;
  std::string rewardedUnitId;
};

// What the command line set; applied over the file's values.
struct LocalAdOverrides {
  std::optional<double> fillRate;
  std::optional<double> loadDelaySeconds;
  std::optional<int> loadFailures;
  std::optional<int> displayFailures;
  std::optional<double> countdownSeconds;
  std::optional<std::string> sdkKey;
  std::optional<std::string> rewardedUnitId;

  void ApplyTo(LocalAdSettings& settings) const;
};

// The options a local service did not recognise, for the app's own parser, and the first
// error (empty when the command line was good).
struct LocalOptionsResult {
  std::vector<std::string> rest;
  std::string error;
};

// "ads.json" in `dataFolder` over the defaults. A missing file gives the defaults; an
// unreadable file or a value of the wrong type or range is logged (by key, never by
// value) and that value keeps its default.
LocalAdSettings LoadAdSettings(const std::filesystem::path& dataFolder);

// Reads --ad-fill-rate R, --ad-load-delay S, --ad-load-failures N,
// --ad-display-failures N, --ad-countdown S, --ad-sdk-key KEY and --ad-unit-id ID from
// `args` into `overrides`; every other argument is passed on in `rest`, in order.
LocalOptionsResult ParseAdOptions(const std::vector<std::string>& args,
                                  LocalAdOverrides& overrides);

// Lines for the app's usage text.
std::string AdOptionsUsage();

}  // namespace zd
