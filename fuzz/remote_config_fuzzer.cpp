// Feeds arbitrary bytes as the remote-configuration file. Beyond "no crash, no hang":
// what is read is a subset of the file's keys, every value marked as remote, and each
// plain value of the file is there.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "backends/local/local_analytics_service.h"
#include "platform/log.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zd::Log::SetSink([](zd::Log::Kind, std::string_view) {});
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<zd::RemoteConfigValues> values = zd::ParseRemoteConfig(text);
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (values.has_value() != (!doc.is_discarded() && doc.is_object()))
    fuzz::ScratchFolder::Fail("accepted a file that is not a JSON object, or refused one that is");
  if (!values) return 0;
  for (const auto& [key, value] : *values) {
    if (!doc.contains(key)) fuzz::ScratchFolder::Fail("a value under a key the file lacks");
    if (value.source != zd::ConfigValueSource::Remote)
      fuzz::ScratchFolder::Fail("a fetched value not marked as remote");
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it->is_primitive() && !it->is_null() && values->find(it.key()) == values->end())
      fuzz::ScratchFolder::Fail("a plain value of the file was dropped");
  return 0;
}
