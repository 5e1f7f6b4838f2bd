/*
 * Turns command-line options into settings and starts the local ad, analytics and notification
 * services from them. ParseLocalServiceOptions goes first and leaves unknown arguments to the
 * caller; InstallLocalServices then builds the services, hooks them to the engine and registers
 * them in Services. The returned struct shares ownership with that registry.
 */
#include "backends/local/local_services.h"

#include "platform/atomic_file.h"
#include "platform/engine.h"
#include "platform/services.h"

namespace zd {

LocalOptionsResult ParseLocalServiceOptions(const std::vector<std::string>& args,
                                            LocalServiceOptions& options) {
  // The ad parser takes its own options out first, so the loop below sees what it left over, and
  // an error it found takes precedence over later ones.
  LocalOptionsResult ads = ParseAdOptions(args, options.ads);
  LocalOptionsResult r;
  r.error = ads.error;
  const std::vector<std::string>& in = ads.rest;
  for (size_t i = 0; i < in.size(); ++i) {
    const std::string& a = in[i];
    if (a == "--analytics-unavailable") {
      options.analyticsUnavailable = true;
    } else if (a == "--remote-config") {
      if (i + 1 >= in.size() || in[i + 1].empty()) {
        if (r.error.empty()) r.error = "--remote-config needs a file";
        // An empty value is consumed along with its option, so it does not reach the app's parser
        // as a stray argument.
        if (i + 1 < in.size()) ++i;
        continue;
      }
      options.remoteConfigFile = in[++i];
    } else {
      r.rest.push_back(a);
    }
  }
  return r;
}

LocalServices InstallLocalServices(Engine& engine, const std::filesystem::path& dataFolder,
                                   const LocalServiceOptions& options) {
  EnsureFolder(dataFolder);
  LocalServices s;
  s.adSettings = LoadAdSettings(dataFolder);
  // Applied after loading, so the command line wins over the file, and before the ad service is
  // built from the result.
  options.ads.ApplyTo(s.adSettings);
  s.ads = std::make_shared<LocalAdService>(s.adSettings);

  LocalAnalyticsSettings analytics;
  analytics.dataFolder = dataFolder;
  analytics.remoteConfigFile = options.remoteConfigFile;
  if (options.analyticsUnavailable)
    analytics.dependencyStatus = DependencyStatus::UnavailableMissing;
  s.analytics = std::make_shared<LocalAnalyticsService>(std::move(analytics));

  s.notifications = std::make_shared<LocalNotificationService>(dataFolder);

  s.ads->AttachTo(engine);
  s.analytics->AttachTo(engine);
  s.notifications->AttachTo(engine);
  Services& services = Services::Get();
  services.SetAds(s.ads);
  services.SetAnalytics(s.analytics);
  services.SetNotifications(s.notifications);
  return s;
}

std::string LocalServicesUsage() {
  return AdOptionsUsage() +
         "  --remote-config FILE  remote-configuration values (default: remote_config.json in\n"
         "                        the data folder; missing or unreadable: the fetch fails)\n"
         "  --analytics-unavailable  the analytics suite reports its dependencies missing\n";
}

}  // namespace zd
