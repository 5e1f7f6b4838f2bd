// Feeds arbitrary bytes as "ads.json". Beyond "no crash, no hang": every setting is in
// its range (a share in 0..1, durations finite and not negative), and the account's SDK
// key and unit never appear in the log.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "backends/local/local_ad_settings.h"
#include "platform/log.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchFolder& scratch = fuzz::ScratchFolder::Get();
  scratch.Clear();
  scratch.Put(scratch.path() / zd::LocalAdSettings::kFileName, data, size);

  std::string logged;
  zd::Log::SetSink(
      [&](zd::Log::Kind, std::string_view line) { logged.append(line).push_back('\n'); });
  const zd::LocalAdSettings s = zd::LoadAdSettings(scratch.path());
  zd::Log::SetSink([](zd::Log::Kind, std::string_view) {});

  if (!(s.fillRate >= 0 && s.fillRate <= 1)) fuzz::ScratchFolder::Fail("fill rate out of 0..1");
  for (double d : {s.loadDelaySeconds, s.countdownSeconds})
    if (!std::isfinite(d) || d < 0) fuzz::ScratchFolder::Fail("a duration out of range");
  // Short texts occur in any log line; a key of some length must not.
  for (const std::string* secret : {&s.sdkKey, &s.rewardedUnitId})
    if (secret->size() >= 12 && logged.find(*secret) != std::string::npos)
      fuzz::ScratchFolder::Fail("an account setting reached the log");
  return 0;
}
