/*
 * Drives audio sources through an engine one frame at a time against a headless backend, then
 * checks the synthesized clips those sources can play. Each playback check reads the source's own
 * clock and the voice counts of the backend, so the two views of "playing" must agree. The
 * installed backend is global state held by pointer, so tests install it before playing and reset
 * it before it is gone. Sound time moves only when a frame is run, which makes every duration a
 * frame count. The synth tests render clips directly and need no engine.
 */
#include "platform/audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "backends/null/null_audio.h"
#include "platform/audio_source.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/synth.h"

namespace zd {
namespace {

constexpr double kFrame = 1.0 / 60;

// The sample count is truncated to a whole number. The constant level of 0.25 lies well inside the
// range of -1 to 1 that clips are held to, so clamping leaves these samples alone.
std::shared_ptr<const AudioClip> Tone(double seconds) {
  return std::make_shared<const AudioClip>(
      "tone", std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSampleRate), 0.25f));
}

// One engine, the headless backend installed, and a source with a half-second clip.
class AudioSourceTest : public ::testing::Test {
 protected:
  // Audio keeps a pointer to this fixture's member, so TearDown has to drop it before the fixture
  // is destroyed.
  void SetUp() override { Audio::SetBackend(&backend); }
  void TearDown() override { Audio::Reset(); }

  // Each call builds one more object in the same engine and runs one frame, so a source that is
  // already playing moves on by 1/60 s when another is made. With active set to false the object
  // is switched off before that first frame, and playOnAwake has nothing to start yet.
  AudioSource* MakeSource(bool loop = false, bool playOnAwake = false, bool active = true) {
    AudioSource* source = nullptr;
    engine.Build([&](Scene& s) {
      GameObject* g = s.CreateObject("speaker");
      source = g->AddComponent<AudioSource>();
      source->clip = Tone(0.5);
      source->loop = loop;
      source->playOnAwake = playOnAwake;
      g->SetActive(active);
      return g;
    });
    engine.Frame(kFrame);  // started, as sources in a running game are
    return source;
  }
  // Rounds to the nearest frame because the division is inexact: 0.3 s should be 18 frames, and a
  // quotient just below 18 would lose one if it were cut off. The 0.5 s clip lasts 30 frames.
  void Step(double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) engine.Frame(kFrame);
  }

  Engine engine;
  NullAudioBackend backend;
};

// Each row plays the 30-frame clip and looks again after a set time. The rows stay clear of the
// exact end: 0.45 s is 27 frames and 0.55 s is 33, so rounding in the clock cannot flip a result.
// The 5 s loop runs the clip ten times over.
TEST(AudioSourceTiming, IsPlayingFollowsTheClipInUnscaledTime) {
  struct Case {
    const char* name;
    bool loop;
    float timeScale;
    double after;
    bool playing;
  };
  const Case cases[] = {
      {"just started", false, 1, 0.1, true},
      {"before the end", false, 1, 0.45, true},
      {"after the end", false, 1, 0.55, false},
      {"time scale 0 does not hold sounds", false, 0, 0.55, false},
      {"slow motion does not stretch them", false, 0.25f, 0.55, false},
      {"looping keeps playing", true, 1, 5.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    NullAudioBackend backend;
    Audio::SetBackend(&backend);
    AudioSource* source = nullptr;
    engine.Build([&](Scene& s) {
      GameObject* g = s.CreateObject("speaker");
      source = g->AddComponent<AudioSource>();
      source->clip = Tone(0.5);
      source->loop = c.loop;
      return g;
    });
    // Set before Play so that the whole sound runs under this time scale. At 0.25, a clock that
    // followed scaled time would have reached only about 0.14 s after 0.55 s and would still be
    // playing.
    engine.time.timeScale = c.timeScale;
    engine.Frame(kFrame);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    for (int i = 0; i < static_cast<int>(std::lround(c.after / kFrame)); ++i) engine.Frame(kFrame);
    EXPECT_EQ(source->isPlaying(), c.playing);
    EXPECT_EQ(backend.IsPlaying(backend.lastVoice()), c.playing);  // the backend agrees
    // There is no fixture here to do this, and the backend goes out of scope at the end of each
    // pass.
    Audio::Reset();
  }
}

// The 0.7 s in total is longer than the clip, so a source still playing at the end shows that the
// second Play began again. It does so with a new voice instead of rewinding the old one, hence two
// voices started and one playing.
TEST_F(AudioSourceTest, PlayRestartsFromTheStart) {
  AudioSource* source = MakeSource();
  source->Play();
  Step(0.4);
  source->Play();
  EXPECT_NEAR(source->time(), 0, 1e-9);
  Step(0.3);  // 0.7 s since the first Play, 0.3 s since the second
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.3, 1e-3);
  EXPECT_EQ(backend.startedVoices(), 2);
  EXPECT_EQ(backend.PlayingCount(), 1u);  // the first voice was stopped
}

TEST_F(AudioSourceTest, StopEndsAndPlayStartsAgain) {
  AudioSource* source = MakeSource(/*loop=*/true);
  source->Play();
  Step(0.2);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(backend.PlayingCount(), 0u);
  Step(0.2);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0, 1e-9);
}

// The two seconds spent paused are four times the clip's length, so a clock that kept running
// would have ended the sound. After UnPause the count goes on from 0.2 s: 0.45 s is still inside
// the clip and 0.55 s is past it.
TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
  AudioSource* source = MakeSource();
  source->Play();
  Step(0.2);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  EXPECT_FALSE(backend.IsPlaying(backend.lastVoice()));
  Step(2.0);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.2, 1e-3);
  Step(0.25);
  EXPECT_TRUE(source->isPlaying());
  Step(0.1);  // 0.55 s played
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(backend.IsPlaying(backend.lastVoice()));
}

// Pause takes hold only on a source that is playing. Before the first Play and after the natural
// end it leaves isPaused false, so a later UnPause has nothing to bring back.
TEST_F(AudioSourceTest, PauseAndUnPauseWithNothingToDoChangeNothing) {
  AudioSource* source = MakeSource();
  source->UnPause();  // never played
  EXPECT_FALSE(source->isPlaying());
  source->Pause();
  EXPECT_FALSE(source->isPaused());
  source->Play();
  Step(0.6);  // ended
  source->Pause();
  EXPECT_FALSE(source->isPaused());
  source->UnPause();
  EXPECT_FALSE(source->isPlaying());

  source->Play();
  source->Pause();
  source->Play();  // Play while paused starts again, unpaused
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(source->isPaused());
}

// The global pause and a source's own pause are separate states. Under the global one isPlaying
// stays true while the clock stands still; under its own, isPlaying turns false. Lifting one does
// not lift the other.
TEST_F(AudioSourceTest, GlobalPauseHoldsEverySourceWithoutStoppingIt) {
  AudioSource* running = MakeSource();
  AudioSource* held = MakeSource();
  running->Play();
  held->Play();
  Step(0.2);
  held->Pause();

  Audio::SetPaused(true);
  EXPECT_TRUE(backend.paused());
  EXPECT_EQ(backend.PlayingCount(), 0u);
  Step(3.0);
  EXPECT_TRUE(running->isPlaying());  // still "playing": the not-playing rule keeps waiting
  EXPECT_NEAR(running->time(), 0.2, 1e-3);

  // Made while everything is held, so the extra frame inside MakeSource adds nothing to the clock
  // of the running source.
  AudioSource* late = MakeSource();
  late->Play();  // started while paused: held at its start
  Step(1.0);
  EXPECT_NEAR(late->time(), 0, 1e-9);

  Audio::SetPaused(false);
  EXPECT_TRUE(held->isPaused());  // its own pause outlives the global one
  // The running source goes from 0.2 to 0.45 s and the late one from 0 to 0.25 s; the next 0.1 s
  // takes the running one past its end.
  Step(0.25);
  EXPECT_TRUE(running->isPlaying());
  EXPECT_NEAR(late->time(), 0.25, 1e-3);
  Step(0.1);
  EXPECT_FALSE(running->isPlaying());  // 0.55 s heard
  EXPECT_NEAR(held->time(), 0.2, 1e-3);
}

TEST_F(AudioSourceTest, InactiveSourceStopsAndPlayOnAwakePlaysWhenActivated) {
  AudioSource* music = MakeSource(/*loop=*/true, /*playOnAwake=*/true, /*active=*/false);
  EXPECT_FALSE(music->isPlaying());
  // Activation starts the sound at once, with no frame in between, and switching the object off
  // below stops it just as directly.
  music->gameObject().SetActive(true);
  EXPECT_TRUE(music->isPlaying());
  Step(0.2);
  music->gameObject().SetActive(false);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(backend.PlayingCount(), 0u);

  LogCapture log;
  music->playOnAwake = false;
  music->Play();  // refused while inactive
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(log.Contains("cannot play while inactive"));
}

// No voice is started at all: Play gives up before it asks the backend for one.
TEST_F(AudioSourceTest, MissingClipIsLoggedAndNothingPlays) {
  AudioSource* source = MakeSource();
  source->clip = nullptr;
  LogCapture log;
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log.Contains("has no clip"));
  EXPECT_EQ(backend.startedVoices(), 0);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndReachesThePlayingVoice) {
  AudioSource* source = MakeSource();
  source->SetVolume(0.5f);
  source->Play();
  EXPECT_FLOAT_EQ(backend.VoiceVolume(backend.lastVoice()), 0.5f);
  source->SetVolume(0);  // the silent gun shot: still playing, just not heard
  EXPECT_FLOAT_EQ(backend.VoiceVolume(backend.lastVoice()), 0);
  EXPECT_TRUE(source->isPlaying());
  source->SetVolume(3);
  EXPECT_FLOAT_EQ(source->volume(), 1);
  source->SetVolume(-1);
  EXPECT_FLOAT_EQ(source->volume(), 0);
  // A NaN never compares equal, so reading back 0 shows that it was not stored.
  source->SetVolume(std::nanf(""));
  EXPECT_FLOAT_EQ(source->volume(), 0);

  Audio::SetMasterVolume(0.25f);
  EXPECT_FLOAT_EQ(backend.masterVolume(), 0.25f);
  Audio::SetMasterVolume(2);
  EXPECT_FLOAT_EQ(Audio::masterVolume(), 1);
}

// The source's end comes from its own clock, which the engine's frames move: 18 frames are inside
// the clip and 36 are past it.
TEST_F(AudioSourceTest, SourcesKeepTimeWithoutABackend) {
  Audio::SetBackend(nullptr);
  AudioSource* source = MakeSource();
  source->Play();
  Step(0.3);
  EXPECT_TRUE(source->isPlaying());
  Step(0.3);
  EXPECT_FALSE(source->isPlaying());
  Audio::Vibrate();  // nothing to vibrate, nothing breaks
}

TEST_F(AudioSourceTest, VibrationIsCountedByTheBackend) {
  Audio::Vibrate();
  Audio::Vibrate();
  EXPECT_EQ(backend.vibrations(), 2);
}

// The engine and the source outlive the backend on purpose. The inner block destroys the backend
// while its voice is still playing, and its going away must clear the global pointer.
TEST(AudioBackendLifetime, ABackendThatGoesAwayUninstallsItself) {
  Engine engine;
  AudioSource* source = nullptr;
  {
    NullAudioBackend backend;
    Audio::SetBackend(&backend);
    engine.Build([&](Scene& s) {
      GameObject* g = s.CreateObject("speaker");
      source = g->AddComponent<AudioSource>();
      source->clip = Tone(1);
      return g;
    });
    engine.Frame(kFrame);
    source->Play();
  }
  EXPECT_EQ(Audio::backend(), nullptr);
  source->Stop();  // must not reach the destroyed backend
  Audio::Reset();
}

// [SECTION] synthesized clips

TEST(Synth, EveryGameClipIsNonEmptyBoundedAndAudible) {
  // The count is pinned, so adding or removing a game clip means changing it here too.
  ASSERT_EQ(Synth::ClipNames().size(), 11u);
  for (const std::string& name : Synth::ClipNames()) {
    SCOPED_TRACE(name);
    auto clip = Synth::Make(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), name);
    EXPECT_GT(clip->length(), 0.03);
    EXPECT_LT(clip->length(), name == "music" ? 60 : 10);
    float peak = 0;
    for (float s : clip->samples()) {
      // The sample checks are assertions, so one bad clip ends the test instead of reporting a
      // failure for each of its samples.
      ASSERT_TRUE(std::isfinite(s));
      ASSERT_LE(std::fabs(s), 1.0f);
      peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GT(peak, 0.05f) << "silent";
  }
  EXPECT_GE(Synth::Make("music")->length(), 2);
}

TEST(Synth, RenderingIsDeterministicAndTheSeedMatters) {
  for (const std::string& name : Synth::ClipNames())
    EXPECT_EQ(Synth::Make(name)->samples(), Synth::Make(name)->samples()) << name;

  // A local copy, so raising the seed below changes this patch alone. The seed shows in the
  // samples only where noise is used.
  SynthPatch p = Synth::Patch("explosion");  // noise-based
  const AudioClip a = Synth::Render(p);
  p.seed += 1;
  EXPECT_NE(Synth::Render(p).samples(), a.samples());
  EXPECT_NE(Synth::Make("coin")->samples(), Synth::Make("click")->samples());
}

// Four full-volume notes of different waves are summed and would go beyond 1, so a peak of exactly
// 1 shows that the mix is cut to the range.
TEST(Synth, LoudOverlappingNotesAreClampedToTheRange) {
  SynthPatch p{"loud", 0.2, 3, {}};
  for (Wave w : {Wave::Square, Wave::Saw, Wave::Noise, Wave::Triangle}) {
    SynthNote n;
    n.duration = 0.2;
    n.wave = w;
    n.frequency = 200;
    n.volume = 1;
    p.notes.push_back(n);
  }
  const AudioClip clip = Synth::Render(p);
  ASSERT_EQ(clip.sampleCount(), static_cast<size_t>(0.2 * AudioClip::kSampleRate));
  float peak = 0;
  for (float s : clip.samples()) peak = std::max(peak, std::fabs(s));
  EXPECT_FLOAT_EQ(peak, 1.0f);
}

// The note would end at 1.05 s in a clip of 0.1 s. The patch's length alone sets the sample count,
// and a note never makes the clip longer.
TEST(Synth, NotesPastTheClipAndUnknownNamesAreHandled) {
  SynthPatch p{"short", 0.1, 1, {}};
  SynthNote n;
  n.start = 0.05;
  n.duration = 1;  // runs past the clip's end: cut
  p.notes.push_back(n);
  EXPECT_EQ(Synth::Render(p).sampleCount(), static_cast<size_t>(0.1 * AudioClip::kSampleRate));

  LogCapture log;
  EXPECT_EQ(Synth::Make("kazoo"), nullptr);
  EXPECT_TRUE(log.Contains("kazoo"));
}

TEST(AudioClipLibrary, HoldsTheGameClipsByName) {
  AudioClipLibrary& clips = Audio::clips();
  for (const std::string& name : Synth::ClipNames()) {
    auto clip = clips.Find(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->samples(), Synth::Make(name)->samples()) << name;
  }
  LogCapture log;
  EXPECT_EQ(clips.Find("nope"), nullptr);
  EXPECT_TRUE(log.Contains("no audio clip \"nope\""));

  // A separate library, so the test tone does not end up among the shared game clips.
  AudioClipLibrary own;
  own.Add(Tone(1));
  own.Add(std::make_shared<const AudioClip>("tone", std::vector<float>{2.0f, -7.0f}));
  ASSERT_EQ(own.size(), 1u);                                                  // replaced by name
  EXPECT_EQ(own.Find("tone")->samples(), (std::vector<float>{1.0f, -1.0f}));  // clamped
}

}  // namespace
}  // namespace zd
