#include "content/splash_scene.h"

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "services/analytics_control.h"
#include "services/notification_manager.h"
#include "services/splash_control.h"

namespace content {

namespace {

// Synthesizes the game's sounds behind the splash picture once it is on screen (the
// second frame), so the first game scene does not wait for them.
class SoundWarmUp : public zd::Behaviour {
 public:
  void Update() override {
    if (++frames_ < 2) return;
    zd::Audio::clips();
    SetEnabled(false);
  }

 private:
  int frames_ = 0;
};

}  // namespace

void RegisterSplashScene(zd::Engine& engine, zd::PrefStore& prefs,
                         std::function<void(zd::Scene&)> addServices) {
  zd::PrefStore* store = &prefs;
  engine.scenes.Register(kSplashScene, [store, addServices](zd::Scene& scene) {
    zd::GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 10, -10};
    cam->transform.SetLocalEulerAngles({45, 0, 0});
    cam->AddComponent<zd::Camera>();

    zd::GameObject* canvas = scene.CreateObject("SplashCanvas");
    canvas->AddComponent<zd::Canvas>();
    zd::GameObject* back = scene.CreateObject("Background", &canvas->transform);
    zd::RectTransform::Of(*back).Stretch();
    back->AddComponent<zd::Image>()->color = zd::Color(0.09f, 0.13f, 0.22f);
    zd::GameObject* title = scene.CreateObject("Title", &canvas->transform);
    zd::RectTransform::Of(*title).Place({0.5f, 0.5f}, {1000, 200}, {0, 120});
    zd::Text* text = title->AddComponent<zd::Text>();
    text->text = "Zandrove";
    text->fontSize = 120;
    text->bold = true;
    text->color = zd::Color(1, 0.85f, 0.3f);

    scene.CreateObject("SplashControl")->AddComponent<game::SplashControl>()->prefStore = store;
    scene.CreateObject("SoundWarmUp")->AddComponent<SoundWarmUp>();
    // Kept across scene loads: the suite starts (and logs its login) once a run, and the
    // back key quits from every scene.
    zd::GameObject* analytics = scene.CreateObject("AnalyticsControl");
    analytics->dontDestroyOnLoad = true;
    analytics->AddComponent<game::AnalyticsControl>();
    scene.CreateObject("NotificationManager")->AddComponent<game::NotificationManager>();
    if (addServices) addServices(scene);
  });
}

}  // namespace content
