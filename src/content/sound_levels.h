// Which clip each of the sound manager's sources plays and at what volume, and the
// music's volume: the mix the player hears. The clips carry their own loudness; these
// volumes place them against one another.
#pragma once

namespace content {

struct SoundLevel {
  const char* source;  // the sound manager's source
  const char* clip;
  float volume;
};

inline constexpr SoundLevel kSoundLevels[] = {
    {"Click_Audio", "click", 1},       {"Win_Audio", "win", 1},
    {"Lose_Audio", "lose", 1},         {"MergePlayer_Audio", "merge", 1},
    {"Attack_Audio", "attack", 1},     {"TriggerEnemy_Audio", "hit", 1},
    {"GunShoot_Audio", "shot", 1},     {"ReloadingBullet_Audio", "reload", 1},
    {"Exploin_Audio", "explosion", 1},
};

// Under the effects: the tune carries the fight, the effects tell what happens in it.
inline constexpr float kMusicVolume = 0.45f;

}  // namespace content
