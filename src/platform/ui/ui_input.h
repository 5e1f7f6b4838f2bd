// Pointer routing for widgets, run by the engine once a frame before Start and Update.
// It follows the first touch (or the mouse when no touch is down): a press goes to the
// topmost widget under it that takes pointer input (a raycast-target image or text, a
// button, toggle or slider; active and enabled). Topmost: the canvas drawn last
// (Canvas::InDrawOrder), then the object drawn last within it. From the object hit the
// press goes up to the nearest Selectable (a button's icon presses the button); an image
// with none above it (a panel, a cover) just swallows the press. Letting go over the same
// Selectable clicks it. Input is only read, never consumed: the game's own touch code
// sees the same touches and asks IsPointerOverWidget() to leave presses on widgets alone.
#pragma once

#include "platform/handle.h"
#include "platform/math.h"

namespace zd {

class Engine;
class GameObject;
class Scene;
class Selectable;

class UiInput {
 public:
  explicit UiInput(Engine& engine);
  ~UiInput();
  UiInput(const UiInput&) = delete;
  UiInput& operator=(const UiInput&) = delete;

  // Gives the engine its routing, once, and adds it to the engine's pre-update systems; the
  // engine owns it. Canvases call it when they wake, so a scene with widgets needs nothing
  // else.
  static UiInput& Install(Engine& engine);
  // The routing of the running engine, or none before a canvas woke.
  static UiInput* Get();

  // Topmost object under a screen point that takes pointer input, or none.
  static GameObject* WidgetAt(const Scene& scene, Vec2 screenPoint);
  // The Selectable a press on `hit` acts on: the nearest one on it or above it on its
  // canvas (active and enabled), or none.
  static Selectable* HandlerOf(GameObject* hit);

  // The current press (from its first frame to the frame it is let go) began on a widget.
  static bool IsPointerOverWidget();
  // The object that press hit, if it still exists.
  static GameObject* PressedWidget();
  // The Selectable it acts on, if any.
  static Selectable* PressedSelectable();

  // One frame of routing (the engine calls it).
  void Tick();

 private:
  void Press(Vec2 p);
  void Drag(Vec2 p);
  void Release(Vec2 p, bool canceled);
  void Forget();

  Engine& engine_;
  bool down_ = false;
  bool fromMouse_ = false;
  int finger_ = 0;
  bool releasedThisFrame_ = false;
  bool overWidget_ = false;
  bool delivered_ = false;  // the Selectable got PointerDown
  Vec2 last_;
  Handle<GameObject> hit_;
  Handle<Selectable> target_;
};

}  // namespace zd
