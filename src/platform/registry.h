// Templates (prefabs) by resource path, and scenes by name, as builder functions.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace zd {

class GameObject;
class Scene;
class Transform;

// Builds the object tree of a template under parent and returns its root.
using PrefabFactory = std::function<GameObject*(Scene& scene, Transform* parent)>;
using SceneBuilder = std::function<void(Scene& scene)>;

class PrefabRegistry {
 public:
  void Register(std::string path, PrefabFactory factory);
  bool Has(std::string_view path) const;
  std::vector<std::string> Paths() const;
  const PrefabFactory* Lookup(std::string_view path) const;

 private:
  std::map<std::string, PrefabFactory, std::less<>> factories_;
};

class SceneRegistry {
 public:
  void Register(std::string name, SceneBuilder builder);
  const SceneBuilder* Lookup(std::string_view name) const;

 private:
  std::map<std::string, SceneBuilder, std::less<>> builders_;
};

}  // namespace zd
