#include "persistence/progress_transfer.h"

#include "persistence/game_save_file.h"
#include "persistence/game_stores.h"
#include "platform/atomic_file.h"
#include "platform/log.h"

namespace game {

std::optional<std::string> ProgressTransfer::Export(const gameSaveData::gameSaveStatus& record,
                                                    GameStores& stores) {
  ProgressSnapshot snapshot{record, stores.prefStore().All()};
  std::string detail;
  std::optional<std::string> code = ProgressCode::Encode(snapshot, &detail);
  if (!code) zd::Log::Error("progress code: cannot export: " + detail);
  return code;
}

ProgressTransfer::Imported ProgressTransfer::Import(std::string_view code, GameStores& stores,
                                                    const zd::Clock& clock) {
  Imported out;
  ProgressCode::Decoded decoded = ProgressCode::Decode(code);
  if (!decoded.snapshot) {
    zd::Log::Error("progress code: refused: " + decoded.detail);
    out.error = decoded.error;
    return out;
  }

  // Both files are replaced as one step: a crash at any moment leaves the old pair or
  // the new pair, never a new record with the old preferences.
  zd::PrefStore& prefs = stores.prefStore();
  zd::SaveStore& save = stores.saveStore();
  out.holder.gameData = std::move(decoded.snapshot->record);
  GameSaveFile file(save, clock);
  file.Stage(out.holder);
  const std::string prefsText = zd::PrefStore::Text(decoded.snapshot->prefs);
  const std::string saveText = save.Text();
  const std::vector<std::string> names = stores.FileNames();
  if (prefsText.empty() || saveText.empty() ||
      !zd::ReplaceFilesTogether(stores.folder(), {{names[0], prefsText}, {names[1], saveText}})) {
    save.Load();  // drops the staged record: the store holds the disk's again
    zd::Log::Error("progress code: the stores could not be written; nothing changed");
    out.error = ProgressError::WriteFailed;
    return out;
  }
  prefs.Adopt(std::move(decoded.snapshot->prefs));
  if (prefs.onWrite) prefs.onWrite();
  save.NoteWritten();
  zd::Log::Info("progress code: imported, level " + std::to_string(out.holder.gameData.gameLevel));
  return out;
}

}  // namespace game
