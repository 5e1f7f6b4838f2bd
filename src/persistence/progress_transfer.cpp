#include "persistence/progress_transfer.h"

#include "persistence/game_save_file.h"
#include "persistence/game_stores.h"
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

  zd::PrefStore& prefs = stores.prefStore();
  zd::PrefStore::Values previous = prefs.All();
  if (!prefs.ReplaceAll(std::move(decoded.snapshot->prefs))) {
    zd::Log::Error("progress code: the preferences could not be written; nothing changed");
    out.error = ProgressError::WriteFailed;
    return out;
  }
  out.holder.gameData = std::move(decoded.snapshot->record);
  GameSaveFile file(stores.saveStore(), clock);
  if (!file.Save(&out.holder)) {
    // The store keeps the disk's record, and the preferences go back to theirs.
    stores.saveStore().Load();
    if (!prefs.ReplaceAll(std::move(previous)))
      zd::Log::Error("progress code: the earlier preferences could not be put back");
    zd::Log::Error("progress code: the save record could not be written; nothing changed");
    out.error = ProgressError::WriteFailed;
    return out;
  }
  zd::Log::Info("progress code: imported, level " + std::to_string(out.holder.gameData.gameLevel));
  return out;
}

}  // namespace game
