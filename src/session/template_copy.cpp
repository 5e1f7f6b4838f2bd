/*
 * Looks up a template's factory by path, runs it under the parent and places the result in world
 * space, all within one scene batch.
 */
#include "session/template_copy.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace game {

zd::GameObject* CopyTemplate(const std::string& path, zd::Transform* parent,
                             const zd::Vec3* worldPosition) {
  zd::Engine& engine = zd::Engine::Get();
  const zd::PrefabFactory* factory = engine.prefabs.Lookup(path);
  if (!factory) {
    zd::Log::Error("session: no template at \"" + path + "\"");
    return nullptr;
  }
  engine.scene.BeginBatch();
  zd::GameObject* root = (*factory)(engine.scene, parent);
  if (root) {
    zd::Vec3 position = worldPosition ? *worldPosition : root->transform.localPosition;
    // Position and rotation are both read before either is set. EndBatch also runs when the
    // factory returns null, keeping the pair balanced.
    zd::Quat rotation = root->transform.localRotation;
    root->transform.SetPosition(position);
    root->transform.SetRotation(rotation);
  }
  engine.scene.EndBatch();
  return root;
}

}  // namespace game
