// The store notice of a game scene's display: a small dark strip near the top of the
// canvas with one line of text, above every panel.
#pragma once

namespace zd {
class Scene;
class Transform;
}  // namespace zd

namespace content {

void BuildStoreNotice(zd::Scene& scene, zd::Transform* canvas);

}  // namespace content
