// The outside services of local builds, started by the game itself with no server: test
// videos for the ad mediation service, an analytics suite over files in the data folder,
// and local notifications kept in the data folder. The app calls, in this order:
//
//   zd::LocalServiceOptions serviceOptions;
//   zd::LocalOptionsResult r = zd::ParseLocalServiceOptions(args, serviceOptions);
//   if (!r.error.empty()) { /* print it with LocalServicesUsage(), exit 2 */ }
//   ... parse r.rest with the app's own parser ...
//   zd::Engine engine;  // a new engine puts inert services back: install after it
//   zd::LocalServices services = zd::InstallLocalServices(engine, dataDir, serviceOptions);
//   ... hand services.adSettings.sdkKey / rewardedUnitId to the ad controller ...
//
// Options (each takes one value, given as the next argument):
//   --ad-fill-rate R, --ad-load-delay S, --ad-load-failures N, --ad-display-failures N,
//   --ad-countdown S, --ad-sdk-key KEY, --ad-unit-id ID   (see local_ad_settings.h; they
//       override "ads.json" in the data folder)
//   --remote-config FILE   the remote-configuration file (default: remote_config.json in
//       the data folder); a missing or unreadable file is a failed fetch
//   --analytics-unavailable   (no value) the suite's dependency check reports missing
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "backends/local/local_ad_service.h"
#include "backends/local/local_ad_settings.h"
#include "backends/local/local_analytics_service.h"
#include "backends/local/local_notification_service.h"

namespace zd {

class Engine;

struct LocalServiceOptions {
  LocalAdOverrides ads;
  // Empty: remote_config.json in the data folder. A relative path is taken from the
  // current folder, as for the app's other file options.
  std::filesystem::path remoteConfigFile;
  bool analyticsUnavailable = false;
};

// Takes the options above out of `args` into `options`; every other argument is handed
// back in `rest`, in order, for the app's own parser. `error` holds the first bad option
// (its text never repeats an SDK key or unit identifier).
LocalOptionsResult ParseLocalServiceOptions(const std::vector<std::string>& args,
                                            LocalServiceOptions& options);

// What InstallLocalServices put in place.
struct LocalServices {
  std::shared_ptr<LocalAdService> ads;
  std::shared_ptr<LocalAnalyticsService> analytics;
  std::shared_ptr<LocalNotificationService> notifications;
  // "ads.json" with the command line over it: the ad controller's SDK key and unit come
  // from here (empty when not configured).
  LocalAdSettings adSettings;
};

// Creates the three services over `dataFolder` (created when missing), hooks them to the
// engine's frame and installs them in zd::Services. Call after the engine is made: a new
// engine resets the services to inert ones.
LocalServices InstallLocalServices(Engine& engine, const std::filesystem::path& dataFolder,
                                   const LocalServiceOptions& options);

// Lines for the app's usage text, one per option.
std::string LocalServicesUsage();

}  // namespace zd
