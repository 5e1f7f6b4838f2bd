/*
 * Maps resource paths to prefab factories and names to scene builders; registering a key again
 * replaces its function, and a lookup of an unknown key gives null.
 */
#include "platform/registry.h"

namespace zd {

void PrefabRegistry::Register(std::string path, PrefabFactory factory) {
  factories_[std::move(path)] = std::move(factory);
}

bool PrefabRegistry::Has(std::string_view path) const { return factories_.count(path) > 0; }

std::vector<std::string> PrefabRegistry::Paths() const {
  std::vector<std::string> out;
  for (const auto& [k, v] : factories_) out.push_back(k);
  return out;
}

// The pointer refers to the map's own entry, which stays put when others are added.
const PrefabFactory* PrefabRegistry::Lookup(std::string_view path) const {
  auto it = factories_.find(path);
  return it == factories_.end() ? nullptr : &it->second;
}

void SceneRegistry::Register(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

const SceneBuilder* SceneRegistry::Lookup(std::string_view name) const {
  auto it = builders_.find(name);
  return it == builders_.end() ? nullptr : &it->second;
}

}  // namespace zd
