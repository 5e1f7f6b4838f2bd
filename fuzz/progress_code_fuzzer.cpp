// Feeds arbitrary text to the progress-code decoder, as a player's paste would reach it.
// Beyond "no crash, no hang": a code that is accepted holds a progress the game can load
// (its own check passes), encodes again, and that code reads back to the same progress.
#include <cstdint>
#include <string>
#include <string_view>

#include "persistence/progress_code.h"
#include "platform/log.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zd::Log::SetSink([](zd::Log::Kind, std::string_view) {});
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  game::ProgressCode::Decoded decoded = game::ProgressCode::Decode(text);
  if (decoded.snapshot.has_value() != (decoded.error == game::ProgressError::None))
    fuzz::ScratchFolder::Fail("a result and its error disagree");
  if (!decoded.snapshot) {
    if (decoded.detail.empty()) fuzz::ScratchFolder::Fail("a refusal without a reason");
    return 0;
  }
  if (!game::ProgressCode::Check(*decoded.snapshot).empty())
    fuzz::ScratchFolder::Fail("an accepted code holds a progress that fails the check");
  std::string detail;
  std::optional<std::string> again = game::ProgressCode::Encode(*decoded.snapshot, &detail);
  if (!again) fuzz::ScratchFolder::Fail("an accepted progress does not encode again");
  game::ProgressCode::Decoded back = game::ProgressCode::Decode(*again);
  if (!back.snapshot || !(*back.snapshot == *decoded.snapshot))
    fuzz::ScratchFolder::Fail("the code of an accepted progress reads back different");
  return 0;
}
