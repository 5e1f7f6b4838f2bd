// Small pieces shared by the builders of the panels between fights (not a public header).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "content/ui_widgets.h"
#include "platform/handle.h"
#include "ui/sprite_look.h"

namespace zd {
class Animator;
class AnimatorController;
class GameObject;
class Scene;
class Transform;
}  // namespace zd

namespace content::meta_build {

inline constexpr zd::Color kGold{0.98f, 0.8f, 0.2f};
inline constexpr zd::Color kVideoColor{0.3f, 0.7f, 0.35f};
inline constexpr zd::Color kMuted{0.45f, 0.47f, 0.55f};
inline constexpr zd::Color kBadgeColor{0.9f, 0.15f, 0.15f};
// The icon of each gun of the shop, by gun index.
inline constexpr int kGunIconCount = 8;
inline constexpr const char* kGunIcons[kGunIconCount] = {
    "pistol", "revolver", "shotgun", "rifle", "carbine", "machine_gun", "minigun", "blaster"};

// A button action calling an operation of a behaviour through its handle.
template <typename T>
std::function<void()> Call(T* target, void (T::*op)()) {
  zd::Handle<T> h(target);
  return [h, op] {
    if (T* t = h.Get()) (t->*op)();
  };
}
template <typename T, typename A>
std::function<void()> Call(T* target, void (T::*op)(A), A arg) {
  zd::Handle<T> h(target);
  return [h, op, arg] {
    if (T* t = h.Get()) (t->*op)(arg);
  };
}

// The "box" of a panel made by ui::MakePanel.
zd::GameObject* BoxOf(zd::GameObject& panel);
zd::Button* CloseButton(zd::Scene& scene, zd::GameObject& box, std::function<void()> onClick);
// A green button with the video mark.
zd::Button* VideoButton(zd::Scene& scene, zd::Transform* parent, std::string name,
                        std::string label, zd::Vec2 anchor, zd::Vec2 size, zd::Vec2 position,
                        std::function<void()> onClick);
// An icon that takes no presses.
zd::Image* Icon(zd::Scene& scene, zd::Transform* parent, std::string name, std::string icon,
                zd::Vec2 anchor, zd::Vec2 size, zd::Vec2 position, zd::Color color);
// A picture an editor would pick (drawn as the icon its sprite names), that takes no presses.
zd::Image* Picture(zd::Scene& scene, zd::Transform* parent, std::string name,
                   const game::SpriteLook& look, zd::Vec2 anchor, zd::Vec2 size, zd::Vec2 position);
// Two states "Idle" and "Zoom", the second entered while "isZoom" is true.
zd::Animator* AddZoom(zd::GameObject& object);
// A small red dot at the top-right corner of `parent`.
zd::GameObject* Badge(zd::Scene& scene, zd::Transform* parent, std::string name);

}  // namespace content::meta_build
