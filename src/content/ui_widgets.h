// Small builders for the display's widgets: rectangles, labels, buttons, toggles, panels.
// Positions are canvas units (1080 x 1920, y up) relative to a point anchor that is also
// the widget's pivot.
#pragma once

#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/ui/ui_types.h"

namespace zd {
class Button;
class GameObject;
class Image;
class Scene;
class Text;
class Toggle;
class Transform;
}  // namespace zd

namespace content::ui {

inline constexpr zd::Color kPanelColor{0.13f, 0.16f, 0.24f, 0.96f};
inline constexpr zd::Color kCoverColor{0, 0, 0, 0.6f};
inline constexpr zd::Color kButtonColor{0.98f, 0.62f, 0.16f};
inline constexpr zd::Color kTextColor = zd::Color::White();
inline constexpr zd::Color kSwitchOn{0.3f, 0.75f, 0.35f};
inline constexpr zd::Color kSwitchOff{0.4f, 0.42f, 0.48f};

zd::GameObject* Widget(zd::Scene& scene, zd::Transform* parent, std::string name, zd::Vec2 anchor,
                       zd::Vec2 size, zd::Vec2 position = {});
// Covers the parent.
zd::GameObject* Stretch(zd::Scene& scene, zd::Transform* parent, std::string name);
zd::Image* AddImage(zd::GameObject& g, zd::Color color, bool rounded = true);
zd::Text* AddText(zd::GameObject& g, std::string text, int fontSize, zd::Color color = kTextColor);
zd::Text* Label(zd::Scene& scene, zd::Transform* parent, std::string name, std::string text,
                int fontSize, zd::Vec2 anchor, zd::Vec2 size, zd::Vec2 position = {});
// A rounded button with a label (or an icon when `icon` is set).
zd::Button* MakeButton(zd::Scene& scene, zd::Transform* parent, std::string name, std::string label,
                       zd::Vec2 anchor, zd::Vec2 size, zd::Vec2 position,
                       std::function<void()> onClick, std::string icon = {});
// A setting's switch whose toggle is on when the setting is muted: it reads ON (green, knob
// right) while the toggle is off and OFF (grey, knob left, its graphic "Checkmark") while it
// is on. `caption` is written to its left.
zd::Toggle* MakeMuteToggle(zd::Scene& scene, zd::Transform* parent, std::string name,
                           std::string caption, zd::Vec2 position);
// An icon that takes no presses (an image of ImageShape::Icon).
zd::Image* AddIcon(zd::Scene& scene, zd::Transform* parent, std::string name, std::string icon,
                   zd::Vec2 anchor, zd::Vec2 size, zd::Vec2 position = {},
                   zd::Color color = kTextColor);
// A dark full-screen cover that takes every press that reaches it; hidden when built.
zd::GameObject* MakeCover(zd::Scene& scene, zd::Transform* parent, std::string name,
                          zd::Color color = kCoverColor);
// A hidden full-screen panel: a dark cover and a box with a title. Returns the panel;
// `box` receives the box for more content.
zd::GameObject* MakePanel(zd::Scene& scene, zd::Transform* parent, std::string name,
                          std::string title, zd::Vec2 boxSize, zd::GameObject** box = nullptr);

}  // namespace content::ui
