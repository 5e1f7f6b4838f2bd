// The OpenAL output: harmless without a device (CI machines have none), and playing,
// pausing and stopping voices where there is one.
#include "backends/openal/openal_backend.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "platform/audio.h"
#include "platform/log.h"

namespace zd {
namespace {

std::shared_ptr<const AudioClip> Beep() {
  std::vector<float> samples(AudioClip::kSampleRate / 10);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 25) % 2 ? 0.2f : -0.2f;
  return std::make_shared<AudioClip>("beep", std::move(samples));
}

TEST(OpenAl, UnopenedItPlaysNothingAndTakesEveryCall) {
  OpenAlBackend al;
  EXPECT_FALSE(al.isOpen());
  EXPECT_EQ(al.StartVoice(Beep(), 1, false), 0u);
  EXPECT_EQ(al.StartVoice(nullptr, 1, true), 0u);
  al.StopVoice(1);
  al.SetVoiceVolume(1, 0.5f);
  al.PauseVoice(1, true);
  al.SetPaused(true);
  al.Suspend(true);
  al.SetMasterVolume(0.3f);
  al.Vibrate();
}

TEST(OpenAl, UninstallsItselfAsTheGamesOutputWhenGone) {
  {
    OpenAlBackend al;
    Audio::SetBackend(&al);
    EXPECT_EQ(Audio::backend(), &al);
  }
  EXPECT_EQ(Audio::backend(), nullptr);
  Audio::Reset();
}

TEST(OpenAl, OpensTheDeviceOrRunsSilent) {
  OpenAlBackend al;
  LogCapture log;
  if (!al.Open()) {
    EXPECT_FALSE(al.isOpen());
    EXPECT_TRUE(log.Contains("running silent")) << log.infos << log.errors;
    EXPECT_EQ(al.StartVoice(Beep(), 1, false), 0u);
    return;
  }
  // With a device: voices get distinct ids, take the calls, and a stopped one is gone.
  const auto clip = Beep();
  std::set<VoiceId> ids;
  for (int i = 0; i < 3; ++i) ids.insert(al.StartVoice(clip, 0.1f, i == 0));
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids.count(0), 0u);
  const VoiceId looping = *ids.begin();
  al.PauseVoice(looping, true);
  al.SetVoiceVolume(looping, 0.05f);
  al.SetPaused(true);
  al.SetPaused(false);
  al.StopVoice(looping);
  al.StopVoice(looping);  // twice: ignored
  // More sounds than it can mix at once are skipped, not queued.
  int started = 0;
  for (size_t i = 0; i < OpenAlBackend::kMaxVoices + 4; ++i)
    started += al.StartVoice(clip, 0, true) != 0;
  EXPECT_LE(started, static_cast<int>(OpenAlBackend::kMaxVoices));
}

}  // namespace
}  // namespace zd
