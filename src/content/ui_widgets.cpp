/*
 * Assembles canvas widgets from scene objects and components. Widget and Stretch create an object
 * under a parent and lay it out, AddImage and AddText put a styled component on it, and the
 * remaining functions combine these into labels, buttons, switches, icons and panels. Covers and
 * panels are handed back inactive, so the caller must activate them to show them.
 */
#include "content/ui_widgets.h"

#include "platform/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_toggle.h"

namespace content::ui {

zd::GameObject* Widget(zd::Scene& scene, zd::Transform* parent, std::string name, zd::Vec2 anchor,
                       zd::Vec2 size, zd::Vec2 position) {
  zd::GameObject* g = scene.CreateObject(std::move(name), parent);
  zd::RectTransform::Of(*g).Place(anchor, size, position);
  return g;
}

zd::GameObject* Stretch(zd::Scene& scene, zd::Transform* parent, std::string name) {
  zd::GameObject* g = scene.CreateObject(std::move(name), parent);
  zd::RectTransform::Of(*g).Stretch();
  return g;
}

// Icon callers pass `rounded` as false and then overwrite the shape themselves.
zd::Image* AddImage(zd::GameObject& g, zd::Color color, bool rounded) {
  auto* image = g.AddComponent<zd::Image>();
  image->color = color;
  image->shape = rounded ? zd::ImageShape::Rounded : zd::ImageShape::Rect;
  return image;
}

zd::Text* AddText(zd::GameObject& g, std::string text, int fontSize, zd::Color color) {
  auto* t = g.AddComponent<zd::Text>();
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->color = color;
  // Text made here is always bold; a caller that wants otherwise changes the returned component.
  t->bold = true;
  return t;
}

zd::Text* Label(zd::Scene& scene, zd::Transform* parent, std::string name, std::string text,
                int fontSize, zd::Vec2 anchor, zd::Vec2 size, zd::Vec2 position) {
  zd::GameObject* g = Widget(scene, parent, std::move(name), anchor, size, position);
  return AddText(*g, std::move(text), fontSize);
}

zd::Button* MakeButton(zd::Scene& scene, zd::Transform* parent, std::string name, std::string label,
                       zd::Vec2 anchor, zd::Vec2 size, zd::Vec2 position,
                       std::function<void()> onClick, std::string icon) {
  zd::GameObject* g = Widget(scene, parent, std::move(name), anchor, size, position);
  AddImage(*g, kButtonColor);
  auto* button = g->AddComponent<zd::Button>();
  // An empty function is not added as a listener; the caller can still add one to the returned
  // button.
  if (onClick) button->onClick.AddListener(std::move(onClick));
  if (!icon.empty()) {
    // Centred at 60% of the button's size on each axis: a 200 by 100 button gets a 120 by 60 icon.
    zd::GameObject* i = Widget(scene, &g->transform, "icon", {0.5f, 0.5f}, size * 0.6f);
    zd::Image* image = AddImage(*i, kTextColor, false);
    image->shape = zd::ImageShape::Icon;
    image->icon = std::move(icon);
    // The icon takes no presses itself, so it does not get in the way of the button's own image.
    image->raycastTarget = false;
  }
  if (!label.empty()) {
    zd::GameObject* l = Stretch(scene, &g->transform, "label");
    // The font follows the button's height, with the fraction cut off: a height of 96 gives 38.4
    // and so 38.
    AddText(*l, std::move(label), static_cast<int>(size.y * 0.4f));
  }
  return button;
}

zd::Toggle* MakeMuteToggle(zd::Scene& scene, zd::Transform* parent, std::string name,
                           std::string caption, zd::Vec2 position) {
  // Uses `name` before it is moved into the switch below; swapping the two steps would build the
  // caption's name from a moved-from string. The caption lies 160 left of `position`, the switch
  // 200 right of it.
  Label(scene, parent, name + "Caption", std::move(caption), 48, {0.5f, 0.5f}, {360, 100},
        position + zd::Vec2{-160, 0})
      ->alignment = zd::Alignment::MiddleLeft;
  constexpr zd::Vec2 kSize{190, 90};
  constexpr float kKnob = 74;
  zd::GameObject* g =
      Widget(scene, parent, std::move(name), {0.5f, 0.5f}, kSize, position + zd::Vec2{200, 0});
  zd::Image* track = AddImage(*g, kSwitchOn);
  // A radius of half the height, 45, makes the ends full half circles.
  track->cornerRadius = kSize.y / 2;
  auto* toggle = g->AddComponent<zd::Toggle>();
  // Playing: a green track, the knob to the right, "ON".
  zd::Text* on = Label(scene, &g->transform, "state", "ON", 36, {0, 0.5f}, {100, kSize.y}, {8, 0});
  on->alignment = zd::Alignment::MiddleCenter;
  // A knob of 74 in a track 90 high leaves 8 above and below, the same as its offset from the
  // side.
  zd::GameObject* knob = Widget(scene, &g->transform, "knob", {1, 0.5f}, {kKnob, kKnob}, {-8, 0});
  AddImage(*knob, kTextColor)->shape = zd::ImageShape::Circle;
  // Muted (the toggle on): a grey track over it, the knob to the left, "OFF".
  zd::GameObject* off = Stretch(scene, &g->transform, "Checkmark");
  // Stretched over the whole switch and created after the playing look, which stays in place
  // underneath.
  zd::Image* offTrack = AddImage(*off, kSwitchOff);
  offTrack->cornerRadius = kSize.y / 2;
  // The parts laid over the green track let presses through to it, as it shares its object with
  // the toggle.
  offTrack->raycastTarget = false;
  Label(scene, &off->transform, "state", "OFF", 36, {1, 0.5f}, {100, kSize.y}, {-8, 0});
  zd::GameObject* offKnob =
      Widget(scene, &off->transform, "knob", {0, 0.5f}, {kKnob, kKnob}, {8, 0});
  zd::Image* offKnobImage = AddImage(*offKnob, {0.85f, 0.87f, 0.9f});
  offKnobImage->shape = zd::ImageShape::Circle;
  offKnobImage->raycastTarget = false;
  knob->GetComponent<zd::Image>()->raycastTarget = false;
  // The whole muted look hangs under this one object, so the toggle needs no reference to the
  // separate parts.
  toggle->graphic = off;
  return toggle;
}

zd::Image* AddIcon(zd::Scene& scene, zd::Transform* parent, std::string name, std::string icon,
                   zd::Vec2 anchor, zd::Vec2 size, zd::Vec2 position, zd::Color color) {
  zd::GameObject* g = Widget(scene, parent, std::move(name), anchor, size, position);
  zd::Image* image = AddImage(*g, color, false);
  image->shape = zd::ImageShape::Icon;
  image->icon = std::move(icon);
  // An icon is decoration: a press on it goes to whatever lies beneath.
  image->raycastTarget = false;
  return image;
}

zd::GameObject* MakeCover(zd::Scene& scene, zd::Transform* parent, std::string name,
                          zd::Color color) {
  zd::GameObject* cover = Stretch(scene, parent, std::move(name));
  // Square corners, so that the cover leaves no gaps at the corners of its parent.
  AddImage(*cover, color, false);
  cover->SetActive(false);
  return cover;
}

// Returns the full-size cover, not the box. The box is its child, so activating or hiding the
// returned object does the same for the box and its title.
zd::GameObject* MakePanel(zd::Scene& scene, zd::Transform* parent, std::string name,
                          std::string title, zd::Vec2 boxSize, zd::GameObject** box) {
  zd::GameObject* panel = Stretch(scene, parent, std::move(name));
  AddImage(*panel, kCoverColor, false);
  zd::GameObject* b = Widget(scene, &panel->transform, "box", {0.5f, 0.5f}, boxSize);
  AddImage(*b, kPanelColor);
  // Anchored to the box's top edge and as wide as the box, 20 below the edge.
  Label(scene, &b->transform, "title", std::move(title), 64, {0.5f, 1}, {boxSize.x, 120}, {0, -20});
  // `box` may be null; otherwise it receives the inner box, the parent for the panel's own
  // content.
  if (box) *box = b;
  panel->SetActive(false);
  return panel;
}

}  // namespace content::ui
