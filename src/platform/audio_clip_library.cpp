/*
 * Keeps shared clips in a list in the order their names were first added and finds them by a
 * linear scan; Add keeps names unique and skips null, so the scans can dereference every entry.
 */
#include "platform/audio_clip_library.h"

#include "platform/log.h"
#include "platform/synth.h"

namespace zd {

void AudioClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
  if (!clip) return;
  for (auto& c : clips_)
    if (c->name() == clip->name()) {
      // Reuses the old clip's slot, so Names keeps its order; holders of the old clip keep it
      // alive.
      c = std::move(clip);
      return;
    }
  clips_.push_back(std::move(clip));
}

void AudioClipLibrary::AddSynthesized() {
  for (const std::string& name : Synth::ClipNames()) Add(Synth::Make(name));
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) const {
  for (const auto& c : clips_)
    if (c->name() == name) return c;
  Log::Error("no audio clip \"" + std::string(name) + "\"");
  return nullptr;
}

bool AudioClipLibrary::Contains(std::string_view name) const {
  for (const auto& c : clips_)
    if (c->name() == name) return true;
  return false;
}

std::vector<std::string> AudioClipLibrary::Names() const {
  std::vector<std::string> out;
  for (const auto& c : clips_) out.push_back(c->name());
  return out;
}

}  // namespace zd
