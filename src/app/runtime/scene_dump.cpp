/*
 * Turns game objects into JSON by walking down the transform tree, with keys kept in the order
 * they are written. A whole scene starts at the root transforms and recurses, while a single
 * object can be dumped without its children. Inactive children stay in, marked by their own flag,
 * but destroyed components are left out.
 */
#include "app/runtime/scene_dump.h"

#include <cmath>

#include "platform/engine.h"

namespace zd {

// Rounding happens in double so float noise disappears: 0.1f comes out as 0.1, not 0.10000000149.
static double Round6(float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; }

nlohmann::ordered_json DumpObject(const GameObject& g, bool withChildren) {
  nlohmann::ordered_json o;
  o["name"] = g.name;
  o["tag"] = g.tag;
  o["active"] = g.activeSelf();
  Vec3 p = g.transform.position();
  o["position"] = {Round6(p.x), Round6(p.y), Round6(p.z)};
  auto comps = nlohmann::ordered_json::array();
  for (const auto& c : g.components()) {
    if (c->destroyed()) continue;
    nlohmann::ordered_json d;
    d["type"] = c->TypeName();
    // Written only when false, so a reader must take a missing key as enabled.
    if (!c->enabled()) d["enabled"] = false;
    c->Describe(d);
    comps.push_back(std::move(d));
  }
  o["components"] = std::move(comps);
  if (withChildren) {
    auto kids = nlohmann::ordered_json::array();
    for (const Transform* t : g.transform.children())
      kids.push_back(DumpObject(t->gameObject(), true));
    o["children"] = std::move(kids);
  }
  return o;
}

nlohmann::ordered_json DumpScene(const Engine& e) {
  nlohmann::ordered_json o;
  o["scene"] = e.activeSceneName();
  o["frame"] = e.time.frameCount;
  o["time"] = Round6(static_cast<float>(e.time.time));
  auto roots = nlohmann::ordered_json::array();
  for (const Transform* t : e.scene.RootTransforms())
    roots.push_back(DumpObject(t->gameObject(), true));
  o["objects"] = std::move(roots);
  return o;
}

}  // namespace zd
