// Touches, mouse and keys for one frame. Backends and the script runner feed raw events;
// BeginFrame() turns them into this frame's state.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace zd {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
enum class Key { Space, Escape, Count };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 deltaPosition;  // since the last frame
};

class Input {
 public:
  // [SECTION] reading
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const std::vector<Touch>& touches() const { return touches_; }
  bool GetMouseButtonDown(int b) const { return Valid(b) && down_[b]; }
  bool GetMouseButton(int b) const { return Valid(b) && held_[b]; }
  bool GetMouseButtonUp(int b) const { return Valid(b) && up_[b]; }
  Vec2 mousePosition() const { return mouse_; }
  float mouseScrollDelta() const { return wheel_; }
  // Mouse movement this frame, in pixels scaled to about the size of an engine axis unit.
  float GetAxisMouseX() const { return mouseDelta_.x * axisScale; }
  float GetAxisMouseY() const { return mouseDelta_.y * axisScale; }
  bool GetKeyDown(Key k) const { return keyDown_[static_cast<size_t>(k)]; }
  bool GetKey(Key k) const { return keyHeld_[static_cast<size_t>(k)]; }
  bool anyPointerDown() const { return !touches_.empty() || held_[0]; }

  // When set, the first touch also drives mouse button 0 and its position (as phones do),
  // and the mouse drives touch 0 (as a desktop window does for the game).
  bool touchesDriveMouse = true;
  bool mouseDrivesTouch = true;
  float axisScale = 0.1f;

  // [SECTION] feeding (raw events between frames)
  void FeedTouchDown(int finger, Vec2 pos);
  void FeedTouchMove(int finger, Vec2 pos);
  void FeedTouchUp(int finger, Vec2 pos, bool canceled = false);
  void FeedMouseMove(Vec2 pos);
  void FeedMouseButton(int button, bool pressed);
  void FeedWheel(float delta) { pendingWheel_ += delta; }
  void FeedKey(Key k, bool pressed);
  void BeginFrame();
  void Reset();

 private:
  static bool Valid(int b) { return b >= 0 && b < 3; }
  struct RawFinger {
    int id;
    Vec2 pos, lastPos;
    bool down = true, began = true, up = false, canceled = false, moved = false;
  };
  std::vector<RawFinger> fingers_;
  std::vector<Touch> touches_;
  std::array<bool, 3> down_{}, held_{}, up_{}, rawHeld_{}, pressedSinceFrame_{},
      releasedSinceFrame_{};
  Vec2 mouse_, rawMouse_, lastMouse_, mouseDelta_;
  float wheel_ = 0, pendingWheel_ = 0;
  std::array<bool, static_cast<size_t>(Key::Count)> keyDown_{}, keyHeld_{}, keyRaw_{},
      keyPressedSince_{};
};

}  // namespace zd
