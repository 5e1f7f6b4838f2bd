#include "ui/progress_code_buttons.h"

#include <optional>

#include "persistence/game_stores.h"
#include "persistence/progress_transfer.h"
#include "platform/clipboard.h"
#include "platform/engine.h"
#include "session/idle_hero_game_manager.h"
#include "ui/ui_controller.h"

namespace game {

namespace {
// Imported progress shows in the normal levels' scene.
constexpr const char* kGameScene = "idleMergeZandrove";
}  // namespace

void ProgressCodeButtons::Export() {
  idleHeroGameManager* s = session_;
  if (!s || !s->record()) return;
  // Saved first, so the file on this device matches the code handed out.
  s->saveGame();
  std::optional<std::string> code = ProgressTransfer::Export(*s->record(), GameStores::Get());
  if (!code) {
    alert_(UIController::kProgressNotExported);
    return;
  }
  switch (zd::Clipboard::Get().Offer(UIController::kExportTitle, *code)) {
    case zd::Clipboard::Offered::Copied:
      alert_(UIController::kProgressCopied);
      break;
    case zd::Clipboard::Offered::Shown:
      break;
    case zd::Clipboard::Offered::Failed:
      alert_(UIController::kProgressNotExported);
      break;
  }
}

bool ProgressCodeButtons::Import(std::string_view code) {
  ProgressTransfer::Imported imported =
      ProgressTransfer::Import(code, GameStores::Get(), zd::Engine::Get().clock);
  if (imported.error != ProgressError::None) {
    alert_(ProgressCode::Message(imported.error));
    return false;
  }
  // Until the scene reloads, a pause or quit saves the imported record, not the old one.
  if (idleHeroGameManager* s = session_; s && s->gameStutasData)
    s->gameStutasData->gameData = imported.holder.gameData;
  zd::Engine::Get().LoadScene(kGameScene);
  return true;
}

}  // namespace game
