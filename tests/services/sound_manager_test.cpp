// The sound effects' gates: the music switch of the save record and the rule that an
// effect still sounding is not started again.
#include "services/sound_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "backends/null/null_audio.h"
#include "platform/audio.h"
#include "platform/audio_source.h"
#include "platform/sound_meter.h"
#include "session/game_scene_fixture.h"

namespace game {
namespace {

using testing::GameSceneTest;
using Op = void (SoundManager::*)();
using Source = zd::Handle<zd::AudioSource> SoundManager::*;

// One row of the table below. The member pointers name a method and a source of SoundManager
// without needing an object, so the table can be constant while the manager changes with each
// load. The two flags are what the tests expect of the effect; they are not read from the manager.
struct Effect {
  const char* name;
  Op play;
  Source source;
  bool gatedByMusic;
  bool restartsWhilePlaying;
};

const Effect kEffects[] = {
    {"click", &SoundManager::ClickAudioBtn, &SoundManager::Click_Audio, true, true},
    {"gun shot", &SoundManager::GunShootAudioBtn, &SoundManager::GunShoot_Audio, true, true},
    {"reload", &SoundManager::ReloadBulletAudioBtn, &SoundManager::ReloadingBullet_Audio, true,
     false},
    {"explosion", &SoundManager::ExploinAudioBtn, &SoundManager::Exploin_Audio, true, false},
    {"merge", &SoundManager::MergePlayerAudioBtn, &SoundManager::MergePlayer_Audio, true, false},
    {"attack", &SoundManager::AttackAudioBtn, &SoundManager::Attack_Audio, false, true},
    {"monster", &SoundManager::TriggerEnemyAudioBtn, &SoundManager::TriggerEnemy_Audio, false,
     false},
    {"win", &SoundManager::WinGameSound, &SoundManager::Win_Audio, false, false},
    {"lose", &SoundManager::LoseGameSound, &SoundManager::Lose_Audio, false, false},
};

class SoundTest : public GameSceneTest {
 protected:
  SoundManager& sound() const { return *SoundManager::instance; }
  // Looks the source up afresh on each call, through the current instance. The handle is
  // dereferenced unchecked, so a scene must be loaded first.
  zd::AudioSource& source(const Effect& e) const { return *(sound().*(e.source)); }
};

TEST_F(SoundTest, WithMusicOffOnlyTheUngatedEffectsPlay) {
  for (bool musicOn : {true, false}) {
    Load();
    ASSERT_TRUE(SoundManager::instance);
    // The switch is changed in the live record after loading, so the gates have to read it at the
    // time of the call.
    record().isMusicOn = musicOn;
    for (const Effect& e : kEffects) {
      SCOPED_TRACE(std::string(e.name) + (musicOn ? " music on" : " music off"));
      // Without the stop, a source that was already sounding would pass for one that the call had
      // started.
      source(e).Stop();
      (sound().*(e.play))();
      // With the music off, the click gives false || !true, so silence, while the attack gives
      // false || !false and plays.
      EXPECT_EQ(source(e).isPlaying(), musicOn || !e.gatedByMusic);
    }
  }
}

TEST_F(SoundTest, AnEffectStillSoundingIsNotStartedAgainUnlessItRestarts) {
  Load();
  for (const Effect& e : kEffects) {
    SCOPED_TRACE(e.name);
    source(e).Stop();
    (sound().*(e.play))();
    ASSERT_TRUE(source(e).isPlaying());
    // The clip has to outlast the two frames run below; one that ended by itself would say nothing
    // about the second call.
    ASSERT_GT(source(e).clip->length(), 0.05);
    Run(2 * kFrame);
    double before = source(e).time();
    // A position above zero is needed to tell a restart, which jumps back, from a sound that
    // simply goes on.
    ASSERT_GT(before, 0.0);
    (sound().*(e.play))();
    if (e.restartsWhilePlaying)
      EXPECT_LT(source(e).time(), before);
    else
      EXPECT_GE(source(e).time(), before);
  }
}

TEST_F(SoundTest, TheGunShotIsSilentAndTheReloadStopsOnTheResult) {
  Load();
  sound().GunShootAudioBtn();
  EXPECT_FLOAT_EQ(sound().GunShoot_Audio->volume(), 0);
  // The reload must be sounding before the result is shown, or the last check would hold without
  // anything being stopped.
  sound().ReloadBulletAudioBtn();
  ASSERT_TRUE(sound().ReloadingBullet_Audio->isPlaying());
  session().showLevelResult(false);
  EXPECT_FALSE(sound().ReloadingBullet_Audio->isPlaying());
}

// What the player hears of a source: its clip's loudness through the source's volume.
double HeardLufs(const zd::AudioSource& source) {
  // Volume scales the amplitude, so it adds 20 * log10(volume) decibels: 1 adds nothing and 0.5
  // takes off about 6. A volume of 0 gives minus infinity, so a silent source cannot take part in
  // the comparison.
  return zd::SoundMeter::Loudness(source.clip->samples(), source.clip->sampleRate()) +
         20 * std::log10(static_cast<double>(source.volume()));
}

TEST_F(SoundTest, TheEffectsSitTogetherTheClickUnderThemAndTheMusicLower) {
  Load();
  // The two bounds start at opposite ends, so that measured values pull them towards each other.
  double quietest = 0, loudest = zd::SoundMeter::kSilence, click = 0;
  for (const Effect& e : kEffects) {
    if (e.source == &SoundManager::GunShoot_Audio) continue;  // silent on every shot
    ASSERT_TRUE(source(e).clip) << e.name;
    const double heard = HeardLufs(source(e));
    if (e.source == &SoundManager::Click_Audio) {
      click = heard;
      continue;
    }
    quietest = std::min(quietest, heard);
    loudest = std::max(loudest, heard);
  }
  EXPECT_LE(loudest - quietest, 3.0);
  EXPECT_GT(quietest, -20.0);  // and loud enough to be heard on a phone
  // The click has a window of its own, which is why it stays out of the spread. With the quietest
  // effect at -16, it must lie between -22 and -17, and the music must lie below -19.
  EXPECT_LT(click, quietest - 1);
  EXPECT_GT(click, quietest - 6);
  ASSERT_TRUE(session().bgmController && session().bgmController->clip);
  EXPECT_LT(HeardLufs(*session().bgmController), quietest - 3);
}

TEST_F(SoundTest, TheFirstManagerStaysTheOneInLaterScenes) {
  Load();
  // The handles are taken before the restart, so the checks below follow the old objects and not
  // whatever replaced them.
  zd::Handle<SoundManager> first = SoundManager::instance;
  zd::Handle<zd::AudioSource> click = first->Click_Audio;
  session().restartScene();
  Run(kFrame);
  Run(kFrame);
  ASSERT_TRUE(first);
  EXPECT_EQ(SoundManager::instance, first);
  EXPECT_TRUE(click);  // its sources came along
  auto managers = engine->scene.FindObjectsOfType<SoundManager>();
  EXPECT_EQ(managers.size(), 2u);  // the new scene's one stays idle
  first->ClickAudioBtn();
  EXPECT_TRUE(click->isPlaying());
}

TEST_F(SoundTest, VibrationFollowsTheSessionsSwitch) {
  zd::NullAudioBackend device;
  zd::Audio::SetBackend(&device);
  Load();
  SoundManager::Vibrate();
  EXPECT_EQ(device.vibrations(), 1);
  // The argument is not the new state: passing true leaves vibration switched off.
  ui().vibrateOptionClick(true);
  EXPECT_FALSE(record().isVibrateOn);
  SoundManager::Vibrate();
  EXPECT_EQ(device.vibrations(), 1);
  // The backend is a local object, so it is taken out before it goes out of scope; otherwise
  // zd::Audio would keep a pointer to a dead one.
  zd::Audio::SetBackend(nullptr);
}

}  // namespace
}  // namespace game
