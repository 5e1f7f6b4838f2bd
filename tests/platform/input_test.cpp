// Touch phases from raw events, the mouse standing in for touch 0 and the other way round.
#include "platform/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zd {
namespace {

// Picks the raw events that Apply sends, so the same table of frames can be run through both
// paths.
enum class Source { Touch, Mouse };

// One raw event that names no device. Cancel has its own event for a touch only; the mouse path of
// Apply treats it as a plain move.
struct Feed {
  enum Kind { Down, Move, Up, Cancel } kind;
  Vec2 at;
};

// The touch path uses finger id 0 throughout, because the phase test expects fingerId 0 from both
// sources.
void Apply(Input& in, Source source, const Feed& f) {
  if (source == Source::Touch) {
    switch (f.kind) {
      case Feed::Down:
        in.FeedTouchDown(0, f.at);
        break;
      case Feed::Move:
        in.FeedTouchMove(0, f.at);
        break;
      case Feed::Up:
        in.FeedTouchUp(0, f.at);
        break;
      case Feed::Cancel:
        in.FeedTouchUp(0, f.at, true);
        break;
    }
    return;
  }
  // The position goes in before the button, so a press or release takes place at f.at. An Up at
  // {140, 160} after {130, 170} can then end there with a delta of {10, -10}.
  in.FeedMouseMove(f.at);
  if (f.kind == Feed::Down) in.FeedMouseButton(0, true);
  if (f.kind == Feed::Up) in.FeedMouseButton(0, false);
}

// What one frame is fed and what it must read after BeginFrame. When touching is false only the
// touch count is compared, so the phase and the empty vectors in those rows are fillers.
struct Expect {
  std::vector<Feed> before;  // fed before this frame
  bool touching;
  TouchPhase phase;
  Vec2 position, delta;
};

struct PhaseCase {
  const char* name;
  Source source;
  std::vector<Expect> frames;
};

// Failure messages name the case.
void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }

// Deltas run from the previous frame's position, not from the previous event: moves to {115, 190}
// and {130, 170} after {110, 190} give {20, -20}. A move to the same spot reads Stationary, and
// Ended lasts one frame before the touch is gone.
const std::vector<Expect> kPressMoveHoldRelease = {
    {{{Feed::Down, {100, 200}}}, true, TouchPhase::Began, {100, 200}, {0, 0}},
    {{{Feed::Move, {110, 190}}}, true, TouchPhase::Moved, {110, 190}, {10, -10}},
    {{}, true, TouchPhase::Stationary, {110, 190}, {0, 0}},
    {{{Feed::Move, {110, 190}}}, true, TouchPhase::Stationary, {110, 190}, {0, 0}},
    {{{Feed::Move, {115, 190}}, {Feed::Move, {130, 170}}},
     true,
     TouchPhase::Moved,
     {130, 170},
     {20, -20}},
    {{{Feed::Up, {140, 160}}}, true, TouchPhase::Ended, {140, 160}, {10, -10}},
    {{}, false, TouchPhase::Began, {}, {}},
};

// A press and release within one frame are spread over two, Began and then Ended, so code that
// polls once a frame misses neither.
const std::vector<Expect> kTapBetweenFrames = {
    {{{Feed::Down, {5, 6}}, {Feed::Up, {5, 6}}}, true, TouchPhase::Began, {5, 6}, {0, 0}},
    {{}, true, TouchPhase::Ended, {5, 6}, {0, 0}},
    {{}, false, TouchPhase::Began, {}, {}},
};

// Canceled takes the place of Ended: the touch still counts for that frame and is gone in the
// next.
const std::vector<Expect> kCanceled = {
    {{{Feed::Down, {1, 2}}}, true, TouchPhase::Began, {1, 2}, {0, 0}},
    {{{Feed::Cancel, {1, 2}}}, true, TouchPhase::Canceled, {1, 2}, {0, 0}},
    {{}, false, TouchPhase::Began, {}, {}},
};

class TouchPhases : public ::testing::TestWithParam<PhaseCase> {};

// One Input lives through all the frames of a case, so each row builds on the state left by the
// rows before it.
TEST_P(TouchPhases, FollowTheRawEventsFrameByFrame) {
  const PhaseCase& c = GetParam();
  Input in;
  for (size_t i = 0; i < c.frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const Expect& e = c.frames[i];
    for (const Feed& f : e.before) Apply(in, c.source, f);
    // Events fed since the last frame show up in the queries after this call, so it has to follow
    // the feeding.
    in.BeginFrame();
    // An assert, since GetTouch(0) below needs a touch to be there.
    ASSERT_EQ(in.touchCount(), e.touching ? 1 : 0);
    if (!e.touching) continue;
    const Touch& t = in.GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, e.phase);
    EXPECT_EQ(t.position, e.position);
    EXPECT_EQ(t.deltaPosition, e.delta);
    // Holds for both sources, which shows that touch 0 also moves the pointer.
    EXPECT_EQ(in.mousePosition(), e.position);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Input, TouchPhases,
    ::testing::Values(PhaseCase{"TouchPressMoveHoldRelease", Source::Touch, kPressMoveHoldRelease},
                      PhaseCase{"MousePressMoveHoldRelease", Source::Mouse, kPressMoveHoldRelease},
                      PhaseCase{"TouchTapBetweenFrames", Source::Touch, kTapBetweenFrames},
                      PhaseCase{"MouseTapBetweenFrames", Source::Mouse, kTapBetweenFrames},
                      PhaseCase{"TouchCanceled", Source::Touch, kCanceled}),
    [](const ::testing::TestParamInfo<PhaseCase>& i) { return std::string(i.param.name); });

// Button 0 reads the same whether a finger or the mouse drives it.
TEST(Input, ButtonZeroFollowsTheFirstTouchAndTheMouse) {
  for (Source source : {Source::Touch, Source::Mouse}) {
    SCOPED_TRACE(source == Source::Touch ? "touch" : "mouse");
    Input in;
    struct Frame {
      std::vector<Feed> feed;
      // down and up are true for a single frame. held is true from the press on and already false
      // in the frame that reports the release.
      bool down, held, up;
    };
    const Frame frames[] = {
        {{{Feed::Down, {10, 10}}}, true, true, false},
        {{{Feed::Move, {20, 10}}}, false, true, false},
        {{}, false, true, false},
        {{{Feed::Up, {20, 10}}}, false, false, true},
        {{}, false, false, false},
    };
    for (const Frame& f : frames) {
      for (const Feed& x : f.feed) Apply(in, source, x);
      in.BeginFrame();
      EXPECT_EQ(in.GetMouseButtonDown(0), f.down);
      EXPECT_EQ(in.GetMouseButton(0), f.held);
      EXPECT_EQ(in.GetMouseButtonUp(0), f.up);
      EXPECT_FALSE(in.GetMouseButton(1));
    }
    // Button numbers outside the usual range read as not pressed.
    EXPECT_FALSE(in.GetMouseButton(7));
    EXPECT_FALSE(in.GetMouseButtonDown(-1));
  }
}

// Once the finger lifts, the pointer stays where it was: it does not jump back to where a
// mouse was last seen, which would read as a large movement.
TEST(Input, PointerStaysAtTheLastTouchAfterItEnds) {
  Input in;
  in.FeedTouchDown(0, {300, 400});
  in.BeginFrame();
  in.FeedTouchMove(0, {310, 400});
  in.BeginFrame();
  // The axis is a tenth of the movement: 10 to the right reads 1.0.
  EXPECT_NEAR(in.GetAxisMouseX(), 1.0f, 1e-6);
  in.FeedTouchUp(0, {310, 400});
  in.BeginFrame();
  // The frame before this one reports the touch as Ended; this one drops it, which is when the
  // pointer could jump.
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_EQ(in.mousePosition(), (Vec2{310, 400}));
  EXPECT_EQ(in.GetAxisMouseX(), 0);
  EXPECT_EQ(in.GetAxisMouseY(), 0);
}

TEST(Input, FingersKeepTheirIds) {
  Input in;
  in.FeedTouchDown(3, {1, 1});
  in.FeedTouchDown(7, {2, 2});
  in.FeedTouchDown(3, {9, 9});  // already down: ignored
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 2);
  // The index follows the order of the presses, while fingerId is the number that was fed in.
  EXPECT_EQ(in.GetTouch(0).fingerId, 3);
  EXPECT_EQ(in.GetTouch(0).position, (Vec2{1, 1}));
  EXPECT_EQ(in.GetTouch(1).fingerId, 7);
  // The lifted finger still counts in the frame that reports its end. In the next one finger 7
  // moves down to index 0, so a finger must be followed by its id and not by its index.
  in.FeedTouchUp(3, {1, 1});
  in.FeedTouchMove(7, {4, 2});
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Moved);
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 7);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST(Input, StandInsCanBeTurnedOff) {
  Input in;
  in.mouseDrivesTouch = false;
  in.touchesDriveMouse = false;
  in.FeedMouseButton(0, true);
  // With the links on, the pressed mouse would count as a touch too and the finger would move the
  // pointer to {50, 50}.
  in.FeedTouchDown(1, {50, 50});
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).fingerId, 1);
  EXPECT_TRUE(in.GetMouseButtonDown(0));  // the real mouse only
  EXPECT_EQ(in.mousePosition(), (Vec2{0, 0}));
}

TEST(Input, KeysWheelAndAxes) {
  Input in;
  in.FeedKey(Key::Space, true);
  // Wheel events in one frame add up, 1.5 + 0.5 = 2.0, and the sum starts again from zero in the
  // next.
  in.FeedWheel(1.5f);
  in.FeedWheel(0.5f);
  in.FeedMouseMove({20, -10});
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyDown(Key::Space));
  EXPECT_TRUE(in.GetKey(Key::Space));
  EXPECT_FALSE(in.GetKeyDown(Key::Escape));
  EXPECT_EQ(in.mouseScrollDelta(), 2.0f);
  EXPECT_NEAR(in.GetAxisMouseX(), 2.0f, 1e-6);
  EXPECT_NEAR(in.GetAxisMouseY(), -1.0f, 1e-6);
  EXPECT_EQ(in.touchCount(), 0);  // moving without a button is no touch

  in.BeginFrame();
  EXPECT_FALSE(in.GetKeyDown(Key::Space));
  EXPECT_TRUE(in.GetKey(Key::Space));
  EXPECT_EQ(in.mouseScrollDelta(), 0.0f);
  EXPECT_EQ(in.GetAxisMouseX(), 0.0f);

  in.FeedKey(Key::Space, false);
  in.FeedKey(Key::Escape, true);
  in.FeedKey(Key::Escape, false);  // pressed and released between two frames
  in.BeginFrame();
  EXPECT_FALSE(in.GetKey(Key::Space));
  EXPECT_TRUE(in.GetKeyDown(Key::Escape));
  in.BeginFrame();
  EXPECT_FALSE(in.GetKeyDown(Key::Escape));
  EXPECT_FALSE(in.GetKey(Key::Escape));
}

}  // namespace
}  // namespace zd
