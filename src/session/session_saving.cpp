/*
 * Moves the session's record between memory and the save store, building a short-lived
 * GameSaveFile over the shared store and the engine's clock for each call. No state is kept here;
 * the time stamp lives with the caller and passes through Save.
 */
#include "session/session_saving.h"

#include "persistence/game_save_file.h"
#include "persistence/game_stores.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace game {

std::unique_ptr<gameSaveData> SessionSaving::Load() {
  GameSaveFile file(GameStores::Get().saveStore(), zd::Engine::Get().clock);
  GameSaveFile::LoadResult loaded =
      file.Load(GameStores::Get().health().Failing(StoreHealth::Store::Save));
  // Reported before the new-game return below, so that path cannot skip it.
  if (loaded.keptAside) GameStores::Get().health().KeptAside(StoreHealth::Store::Save);
  // The file said why (missing, or damaged and kept aside); a new record starts.
  if (loaded.isNewGame) return nullptr;
  return std::make_unique<gameSaveData>(std::move(loaded.holder));
}

bool SessionSaving::Save(gameSaveData* holder, std::string& timeText, bool haveGotOfflineGoldNow,
                         const std::string& fileName) {
  if (!holder) return false;
  GameSaveFile file(GameStores::Get().saveStore(), zd::Engine::Get().clock);
  // The caller's stamp goes in before the write and is copied back afterwards, even when the write
  // failed.
  file.gameCurrentTimeStr = timeText;
  bool saved = file.Save(holder, haveGotOfflineGoldNow);
  timeText = file.gameCurrentTimeStr;
  if (!saved) zd::Log::Error("session: the save record could not be written to " + fileName);
  // Both outcomes are passed on, but a call without a holder has already returned and is not
  // counted.
  GameStores::Get().SaveMoment(saved);
  return saved;
}

std::string SessionSaving::CurrentTimeText() {
  GameSaveFile file(GameStores::Get().saveStore(), zd::Engine::Get().clock);
  return file.saveCurrentTimeToString();
}

}  // namespace game
