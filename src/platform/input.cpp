/*
 * Feed calls gather raw events between frames, and BeginFrame turns them into the snapshot that
 * the getters read. Presses are latched, so a tap or click shorter than a frame is still seen.
 * Mouse and touches can stand in for each other: button 0 feeds a made-up finger as its events
 * arrive, and BeginFrame lets the first touch drive button 0 while the real button is idle, which
 * is why it builds the touches before the mouse state.
 */
#include "platform/input.h"

#include <algorithm>

namespace zd {

static constexpr int kMouseFinger = -1;  // the mouse standing in for a finger

void Input::FeedTouchDown(int finger, Vec2 pos) {
  // A finger that is lifted but not yet reported does not match, so a quick second press with the
  // same id gets its own entry.
  for (auto& f : fingers_)
    if (f.id == finger && !f.up) return;  // already down
  fingers_.push_back({finger, pos, pos});
}

void Input::FeedTouchMove(int finger, Vec2 pos) {
  for (auto& f : fingers_)
    if (f.id == finger && !f.up) {
      f.pos = pos;
      f.moved = true;
    }
}

void Input::FeedTouchUp(int finger, Vec2 pos, bool canceled) {
  for (auto& f : fingers_)
    if (f.id == finger && !f.up) {
      f.pos = pos;
      f.up = true;
      f.canceled = canceled;
    }
}

void Input::FeedMouseMove(Vec2 pos) {
  rawMouse_ = pos;
  // Only a held button 0 drags the mouse finger; hovering just updates where the next press lands.
  if (mouseDrivesTouch && rawHeld_[0]) FeedTouchMove(kMouseFinger, pos);
}

void Input::FeedMouseButton(int button, bool pressed) {
  if (!Valid(button)) return;
  rawHeld_[button] = pressed;
  if (pressed)
    pressedSinceFrame_[button] = true;
  else
    releasedSinceFrame_[button] = true;
  if (button == 0 && mouseDrivesTouch) {
    if (pressed)
      FeedTouchDown(kMouseFinger, rawMouse_);
    else
      FeedTouchUp(kMouseFinger, rawMouse_);
  }
}

void Input::FeedKey(Key k, bool pressed) {
  auto i = static_cast<size_t>(k);
  keyRaw_[i] = pressed;
  if (pressed) keyPressedSince_[i] = true;
}

void Input::BeginFrame() {
  // Touches: drop those that ended last frame, then report this frame's phases.
  touches_.clear();
  for (auto& f : fingers_) {
    Touch t;
    t.fingerId = f.id == kMouseFinger ? 0 : f.id;
    t.position = f.pos;
    t.deltaPosition = f.began ? Vec2{} : f.pos - f.lastPos;
    if (f.began)
      t.phase = TouchPhase::Began;
    else if (f.up)
      t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    else
      t.phase = (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) ? TouchPhase::Moved
                                                                   : TouchPhase::Stationary;
    touches_.push_back(t);
  }
  // A finger pressed and released between two frames shows as began this frame and ended
  // the next: keep it one more frame.
  for (auto& f : fingers_) {
    // The release is held back in two steps: the cleared down flag survives the erase below, and
    // the loop after it turns that into up. Such a tap reads Began in one frame and Ended or
    // Canceled in the next.
    if (f.began && f.up) {
      f.began = false;
      f.lastPos = f.pos;
      f.up = false;
      f.moved = false;
      f.down = false;  // marker: release next frame
      continue;
    }
    f.lastPos = f.pos;
    f.began = false;
    f.moved = false;
  }
  fingers_.erase(
      std::remove_if(fingers_.begin(), fingers_.end(), [](const RawFinger& f) { return f.up; }),
      fingers_.end());
  for (auto& f : fingers_)
    if (!f.down) {
      f.down = true;
      f.up = true;
    }

  // Mouse.
  Vec2 pos = rawMouse_;
  bool rawHeld[3] = {rawHeld_[0], rawHeld_[1], rawHeld_[2]};
  bool pressed[3] = {pressedSinceFrame_[0], pressedSinceFrame_[1], pressedSinceFrame_[2]};
  bool released[3] = {releasedSinceFrame_[0], releasedSinceFrame_[1], releasedSinceFrame_[2]};
  if (touchesDriveMouse && !touches_.empty() && !rawHeld_[0] && !pressed[0] && !released[0]) {
    const Touch& t = touches_.front();
    pos = t.position;
    rawMouse_ = pos;  // the pointer stays where the finger lifts, as on a phone
    rawHeld[0] = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    pressed[0] = t.phase == TouchPhase::Began;
    released[0] = !rawHeld[0];
  }
  for (int b = 0; b < 3; ++b) {
    bool wasHeld = held_[b];
    // For a click wholly between frames, down, held and up are all true in this one frame.
    down_[b] = pressed[b] && !wasHeld;
    up_[b] = released[b] && (wasHeld || pressed[b]);
    held_[b] = rawHeld[b] || (pressed[b] && !released[b]);
    if (down_[b] && released[b]) held_[b] = true;  // pressed and released between frames
    pressedSinceFrame_[b] = false;
    releasedSinceFrame_[b] = false;
  }
  mouseDelta_ = pos - lastMouse_;
  lastMouse_ = pos;
  mouse_ = pos;
  wheel_ = pendingWheel_;
  pendingWheel_ = 0;

  for (size_t i = 0; i < keyDown_.size(); ++i) {
    // keyHeld_ still has last frame's value here, so pressing a held key again gives no second
    // down.
    keyDown_[i] = keyPressedSince_[i] && !keyHeld_[i];
    keyHeld_[i] = keyRaw_[i] || keyPressedSince_[i];
    keyPressedSince_[i] = false;
  }
}

// The settings, such as axisScale, return to their defaults too.
void Input::Reset() { *this = Input{}; }

}  // namespace zd
