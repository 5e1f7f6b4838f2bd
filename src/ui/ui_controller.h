// The heads-up display of a game scene: switches between the main menu, the fight display
// and the result backdrop, keeps the coin, wave and progress displays current, runs the
// settings toggles, and opens and closes the panels. Reached through instance.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "persistence/type_player.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "ui/sprite_look.h"

namespace zd {
class Button;
class GameObject;
class Image;
class Text;
class Toggle;
}  // namespace zd

namespace game {

class idleHeroGameManager;

class UIController : public zd::Behaviour {
 public:
  static constexpr float kStartReloadDelay = 0.2f;
  static constexpr const char* kWavePrefix = "WAVE ";

  // The live display; reads as none once its scene is unloaded.
  static zd::Handle<UIController> instance;

  // [SECTION] screen groups and panels
  zd::Handle<zd::GameObject> canvasGrp;
  zd::Handle<zd::GameObject> mainMunGrp;
  zd::Handle<zd::GameObject> gamestateGrp;
  zd::Handle<zd::GameObject> fightStateGrp;
  zd::Handle<zd::GameObject> resultMenu;
  zd::Handle<zd::GameObject> SceneGrp;
  zd::Handle<zd::GameObject> settingMenuObj;
  zd::Handle<zd::Toggle> musicOptionBtn;
  zd::Handle<zd::Toggle> soundOptionBtn;
  zd::Handle<zd::Toggle> vibrateOptionBtn;
  zd::Handle<zd::GameObject> WinPanel;
  zd::Handle<zd::GameObject> LosePanel;
  zd::Handle<zd::GameObject> BonusLevelPanel;
  zd::Handle<zd::GameObject> UpgradePanel;
  zd::Handle<zd::GameObject> SpinPanel;
  zd::Handle<zd::GameObject> DailyPanel;
  zd::Handle<zd::GameObject> MyCardPanel;
  zd::Handle<zd::GameObject> ListCardPanel;
  zd::Handle<zd::GameObject> EnviPanel;
  zd::Handle<zd::GameObject> AlertPanel;
  zd::Handle<zd::GameObject> BuyArea_Panel;
  zd::Handle<zd::GameObject> UnlockedPlayerPanel;
  zd::Handle<zd::GameObject> UnlockGunPanel;
  zd::Handle<zd::GameObject> TutorialShoot_Panel;
  zd::Handle<zd::GameObject> Auto_Btn;
  zd::Handle<zd::GameObject> scratchEffect;
  std::vector<zd::Handle<zd::GameObject>> listObjectGun;

  // [SECTION] level indicators
  std::vector<zd::Handle<zd::Image>> listItemLvImg;  // one per level of a block of ten
  std::vector<SpriteLook> listStatusLv_Img;          // passed, current, ahead
  zd::Handle<zd::Text> LevelProccess_Txt;
  zd::Handle<zd::Text> LevelFight_Txt;
  std::vector<SpriteLook> listImageMap;  // by environment
  zd::Handle<zd::Image> CurrentMapImg;
  zd::Handle<zd::Image> NextMapImg;
  int32_t indexImgMap = 0;

  // [SECTION] state
  bool isEndGame = false;
  bool IsWinGame = false;
  bool IsLoseGame = false;
  zd::Handle<zd::Button> X2CoinWin_Btn;

  // [SECTION] lifecycle
  void Awake() override;
  void Start() override;
  void Update() override;

  // [SECTION] level indicators and texts
  void LoadUINewLevel();
  void LoadItemLevelImg(int currentLv);
  void refreshGameStatusUI();
  // The share of the level's monsters already defeated, 0..1.
  float ProgressValue() const;

  // [SECTION] screens
  void showMainMenu();
  void showFightStartMenu();
  void showBattleResultMenu(bool isSucceed);
  void LoadInfoWin();
  void resetUI() {}
  void showScrach();

  // [SECTION] shot-power indicator cycle
  void getPowerMultiNum();
  void startReloadPower();
  void finishReloadPower();

  // [SECTION] settings
  void openSettingMenu();
  void refreshSettingUI();
  void musicOptionClick(bool isOn);
  void soundEffectOptionClick(bool isOn);
  void vibrateOptionClick(bool isOn);

  // [SECTION] panels
  void PressMyCard();
  void OpenMyCardPanel();
  void CloseMyCardPanel();
  void OpenSpinPanel();
  void CloseSpinPanel();
  void OpenDailyPanel();
  void CloseDailyPanel();
  void OpenUpgradePanel();
  void CloseUpgradePanel();
  // Shows the alert box with a message.
  void ShowAlert(const std::string& message);
  // Shows the hero unlock panel for a kind and 0-based level unless it is already shown;
  // false when it was.
  bool ShowUnlockedPlayerPanel(TYPE_PLAYER typePlayer, int32_t indexLevel);
  // Refreshes the hero buy buttons (none on this display yet).
  void UpdateStatusBuyPlayer() {}

  // [SECTION] double coins after a win
  void RewardX2CoinWin_VideoAds();

  void Describe(nlohmann::ordered_json& out) const override;

 private:
  idleHeroGameManager* session() const;
  void PauseMusic();
  int32_t Level() const;
  zd::Text* ChildText(const zd::Handle<zd::GameObject>& group, const char* path) const;

  zd::Handle<zd::Text> moneyText_;
  zd::Handle<zd::Text> levelNumText_;
};

}  // namespace game
