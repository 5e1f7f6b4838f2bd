// Feeds arbitrary bytes as the save file and loads them through the game's own reader.
// Beyond "no crash, no hang": an unreadable file is kept aside, and whatever record the
// game ends up with, it writes and reads back unchanged.
#include <cstdint>
#include <string_view>

#include "persistence/game_save_file.h"
#include "platform/clock.h"
#include "platform/save_store.h"
#include "scratch_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ScratchFolder& scratch = fuzz::ScratchFolder::Get();
  scratch.Clear();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  zd::Clock clock;
  clock.Set(*zd::DateTime::FromParts(2021, 3, 7, 21, 5, 30), 60);

  zd::SaveStore store(scratch.path(), game::GameSaveFile::kSaveFileName);
  scratch.Put(store.FilePath(), data, size);
  game::GameSaveFile file(store, clock);
  game::GameSaveFile::LoadResult loaded = file.Load();
  if (!scratch.Holds(store.FilePath(), bytes)) fuzz::ScratchFolder::Fail("the input file is lost");
  if (!loaded.isNewGame && loaded.recoveredFromDamage)
    fuzz::ScratchFolder::Fail("a read record reported as a recovery");

  if (!file.Save(&loaded.holder)) fuzz::ScratchFolder::Fail("the record could not be saved");

  zd::SaveStore again(scratch.path(), game::GameSaveFile::kSaveFileName);
  game::GameSaveFile reread(again, clock);
  game::GameSaveFile::LoadResult second = reread.Load();
  if (second.isNewGame) fuzz::ScratchFolder::Fail("the saved record does not load");
  if (!(second.holder.gameData == loaded.holder.gameData))
    fuzz::ScratchFolder::Fail("the saved record reads back different");
  return 0;
}
