// The settings menu's progress-code buttons: hand the progress out as a code (saved first,
// so the file matches the code), and take a pasted code in, which replaces the save record
// and the preferences and reloads the game scene. The display's Press…Progress operations
// are their front.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace game {

class idleHeroGameManager;

class ProgressCodeButtons {
 public:
  using Alert = std::function<void(const std::string&)>;

  // `session` may be none (no export then); `alert` shows a one-line message.
  ProgressCodeButtons(idleHeroGameManager* session, Alert alert)
      : session_(session), alert_(std::move(alert)) {}

  void Export();
  // A bad code shows an alert and changes nothing; true when imported.
  bool Import(std::string_view code);

 private:
  idleHeroGameManager* session_;
  Alert alert_;
};

}  // namespace game
