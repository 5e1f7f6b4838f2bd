// What the panels between fights reach in the rest of the game: the session and its save
// record, the preference store, the display, the sound effects and rewarded videos. Each
// call copes with a missing partner (a panel tested on its own, a scene being unloaded).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "persistence/game_prefs.h"
#include "persistence/game_save_data.h"
#include "platform/handle.h"

namespace zd {
class GameObject;
class Text;
}  // namespace zd

namespace game {

class idleHeroGameManager;
class UIController;
enum class TYPEREWARDVIDEO : int32_t;

namespace meta {

idleHeroGameManager* Session();
// The save record, or nullptr before a game is loaded.
gameSaveData::gameSaveStatus* Record();
GamePrefs Prefs();
UIController* Hud();

// The coin balance (0 without a record).
int32_t Coins();
// Adds coins to the record (saturating) and refreshes the coin display; false (logged)
// when there is no record to credit.
bool CreditCoins(int64_t amount, const char* why);
// Takes the price when the balance covers it; refreshes the coin display.
bool ChargeCoins(int32_t price);
void RefreshCoins();

void PlayClick();
void PlayMerge();
void ShowAlert(const std::string& message);
// Sets the purpose and asks for a video; nothing happens without an ad controller.
void RequestVideo(TYPEREWARDVIDEO purpose);
// Hands the reward of a purpose to a handler on the ad controller; nothing without one.
void SetRewardHandler(TYPEREWARDVIDEO purpose, std::function<void()> handler);
// Connects the reward of a purpose to `grant` on the live instance of a panel class: the
// ad controller outlives the scene, so the handler looks the panel up when it runs.
template <typename Panel>
void ConnectReward(TYPEREWARDVIDEO purpose, void (Panel::*grant)()) {
  SetRewardHandler(purpose, [grant] {
    if (Panel* panel = Panel::instance.Get()) (panel->*grant)();
  });
}
// Connects the reward first (the ad controller may have come after the panel started),
// then asks for the video.
template <typename Panel>
void RequestVideo(TYPEREWARDVIDEO purpose, void (Panel::*grant)()) {
  ConnectReward(purpose, grant);
  RequestVideo(purpose);
}

void SetActive(const zd::Handle<zd::GameObject>& object, bool value);
bool IsShown(const zd::Handle<zd::GameObject>& object);
void SetText(const zd::Handle<zd::Text>& label, const std::string& text);

}  // namespace meta
}  // namespace game
