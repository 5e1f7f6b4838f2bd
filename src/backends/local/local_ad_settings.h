// Settings of the local ad mediation service: how often test videos load and fail, how
// long one plays, and the account's SDK key and rewarded unit. Read from "ads.json" in the
// data folder, then overridden by command-line options. The SDK key is a secret of the
// build: nothing here ever writes it to the log or into an error text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zd {

struct LocalAdSettings {
  static constexpr const char* kFileName = "ads.json";

  // Share of loads that get a video (0..1); the rest fail with NoFill.
  double fillRate = 1;
  // Time a load takes, in engine (unscaled) seconds.
  double loadDelaySeconds = 1;
  // The first N loads fail with a network error; a negative count fails every load.
  int loadFailures = 0;
  // The first N shows fail to display (the video is spent); negative: every show.
  int displayFailures = 0;
  // How long a video plays before it grants the reward and closes.
  double countdownSeconds = 5;
  // Seed of the service's own random source (fill decisions), not the game's.
  uint64_t seed = 1;
  // Build settings of the ad account. Empty: any non-empty value the game passes is taken.
  std::string sdkKey;
  std::string rewardedUnitId;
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

// Applies --ad-fill-rate R, --ad-load-delay S, --ad-load-failures N,
// --ad-display-failures N, --ad-countdown S, --ad-seed N, --ad-sdk-key KEY and
// --ad-unit-id ID from `args`; every other argument is passed on in `rest`, in order.
LocalOptionsResult ApplyAdOptions(LocalAdSettings& settings, const std::vector<std::string>& args);

// Lines for the app's usage text.
std::string AdOptionsUsage();

}  // namespace zd
