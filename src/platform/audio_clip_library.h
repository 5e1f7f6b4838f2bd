// Clips by name. Audio::clips() holds the game's synthesized ones.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio_clip.h"

namespace zd {

class AudioClipLibrary {
 public:
  // Replaces a clip of the same name.
  void Add(std::shared_ptr<const AudioClip> clip);
  // Adds every clip the synth makes (Synth::ClipNames()).
  void AddSynthesized();
  // Nullptr (logged) when there is none.
  std::shared_ptr<const AudioClip> Find(std::string_view name) const;
  bool Contains(std::string_view name) const;
  std::vector<std::string> Names() const;
  size_t size() const { return clips_.size(); }

 private:
  std::vector<std::shared_ptr<const AudioClip>> clips_;
};

}  // namespace zd
