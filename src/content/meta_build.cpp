/*
 * Builds the small interface pieces that the panel builders share. The functions wrap the widget
 * helpers of content::ui, set what differs, such as colour, shape or icon, and return the new
 * component or object so that the caller can wire it to a behaviour. They keep no state of their
 * own, and VideoButton draws its mark through Icon.
 */
#include "content/meta_build.h"

#include "platform/animator.h"
#include "platform/animator_controller.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"

namespace content::meta_build {

// Falls back to the panel itself when it has no child named "box", so the result is never null.
zd::GameObject* BoxOf(zd::GameObject& panel) {
  zd::Transform* box = panel.transform.Find("box");
  return box ? &box->gameObject() : &panel;
}

zd::Button* CloseButton(zd::Scene& scene, zd::GameObject& box, std::function<void()> onClick) {
  return ui::MakeButton(scene, &box.transform, "Close_Btn", "", {1, 1}, {100, 100}, {-16, -16},
                        std::move(onClick), "close");
}

zd::Button* VideoButton(zd::Scene& scene, zd::Transform* parent, std::string name,
                        std::string label, zd::Vec2 anchor, zd::Vec2 size, zd::Vec2 position,
                        std::function<void()> onClick) {
  zd::Button* b = ui::MakeButton(scene, parent, std::move(name), std::move(label), anchor, size,
                                 position, std::move(onClick));
  zd::GameObject& g = b->gameObject();
  if (auto* image = g.GetComponent<zd::Image>()) image->color = kVideoColor;
  // The mark is half as high as the button. On a 140 high button it is 70 wide and offset by 21,
  // so it ends at 91, which is also the label's left inset of mark * 1.3. Change the two factors
  // together.
  const float mark = size.y * 0.5f;
  Icon(scene, &g.transform, "video", "video", {0, 0.5f}, {mark, mark}, {mark * 0.3f, 0},
       zd::Color::White());
  // The label keeps clear of the mark.
  if (zd::Transform* l = g.transform.Find("label"))
    zd::RectTransform::Of(l->gameObject()).Stretch(mark * 1.3f, 0, 0, 0);
  return b;
}

zd::Image* Icon(zd::Scene& scene, zd::Transform* parent, std::string name, std::string icon,
                zd::Vec2 anchor, zd::Vec2 size, zd::Vec2 position, zd::Color color) {
  zd::GameObject* g = ui::Widget(scene, parent, std::move(name), anchor, size, position);
  zd::Image* image = ui::AddImage(*g, color, false);
  image->shape = zd::ImageShape::Icon;
  image->icon = std::move(icon);
  image->raycastTarget = false;
  return image;
}

zd::Image* Picture(zd::Scene& scene, zd::Transform* parent, std::string name,
                   const game::SpriteLook& look, zd::Vec2 anchor, zd::Vec2 size,
                   zd::Vec2 position) {
  zd::GameObject* g = ui::Widget(scene, parent, std::move(name), anchor, size, position);
  zd::Image* image = ui::AddImage(*g, look.color, false);
  image->sprite = look.sprite;
  image->raycastTarget = false;
  return image;
}

// Makes a new controller on each call, so no two animators share one. The flag is the one
// condition in both directions: setting "isZoom" leaves Idle, and Zoom is left once the flag is
// cleared.
zd::Animator* AddZoom(zd::GameObject& object) {
  auto c = std::make_shared<zd::AnimatorController>();
  c->name = "Zoom";
  c->AddState("Idle", 1, true).AddState("Zoom", 0.4f, false).AddBool("isZoom");
  c->AddTransition("Idle", "Zoom", {{"isZoom", true}});
  c->AddTransition("Zoom", "Idle", {{"isZoom", false}});
  auto* animator = object.AddComponent<zd::Animator>();
  animator->SetController(std::move(c));
  return animator;
}

zd::GameObject* Badge(zd::Scene& scene, zd::Transform* parent, std::string name) {
  zd::GameObject* g = ui::Widget(scene, parent, std::move(name), {1, 1}, {44, 44}, {-6, -6});
  zd::Image* dot = ui::AddImage(*g, kBadgeColor, false);
  dot->shape = zd::ImageShape::Circle;
  dot->raycastTarget = false;
  g->SetActive(false);  // a check shows it
  return g;
}

}  // namespace content::meta_build
