#include "content/sandbox_scene.h"

#include <nlohmann/json.hpp>

#include "platform/camera.h"
#include "platform/engine.h"

namespace content {

namespace {

// Walks back and forth and counts its turns, so runs have state to compare.
class Walker : public zd::Behaviour {
 public:
  float speed = 2;
  int turns = 0;
  void Update() override {
    auto& e = zd::Engine::Get();
    zd::Vec3 p = transform().localPosition;
    p.x += speed * e.time.deltaTime * direction_;
    if (p.x > 4 || p.x < -4) {
      direction_ = -direction_;
      ++turns;
      wobble_ = e.random.Range(-1.0f, 1.0f);
    }
    p.z = wobble_;
    transform().localPosition = p;
  }
  void Describe(nlohmann::ordered_json& out) const override { out["turns"] = turns; }

 private:
  float direction_ = 1;
  float wobble_ = 0;
};

}  // namespace

void RegisterSandboxScene(zd::Engine& engine) {
  engine.scenes.Register(kSandboxScene, [](zd::Scene& scene) {
    zd::GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 10, -10};
    cam->transform.SetLocalEulerAngles({45, 0, 0});
    cam->AddComponent<zd::Camera>();
    for (int i = 0; i < 3; ++i) {
      zd::GameObject* w = scene.CreateObject("walker" + std::to_string(i));
      w->transform.localPosition = {static_cast<float>(i) - 1, 0, 0};
      w->AddComponent<Walker>()->speed = 1.5f + static_cast<float>(i);
    }
  });
}

}  // namespace content
