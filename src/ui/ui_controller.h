// The heads-up display of a game scene: switches between the main menu, the fight display
// and the result backdrop, keeps the coin, wave and progress displays current, runs the
// settings toggles, opens and closes the panels, and runs the hero buy buttons, the skill
// and auto-fire buttons and the first-play lessons. Reached through instance.
//
// The operations are fronts over parts with one job each: the buy buttons (BuyButtons),
// the skill buttons (SkillButtons), the progress-code buttons (ProgressCodeButtons); the
// lessons (ui_controller_tutorial.cpp), the new-hero panel (ui_controller_board.cpp) and
// the screens, settings and panels (ui_controller.cpp) are the display's own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/type_player.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "session/fight_state.h"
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
class ProgressCodeButtons;
enum class TYPEREWARDVIDEO : int32_t;

class UIController : public zd::Behaviour {
 public:
  static constexpr float kStartReloadDelay = 0.2f;
  static constexpr const char* kWavePrefix = "WAVE ";
  static constexpr int32_t kTutorialDone = 3;  // "Tutorial1" once buying and merging are learnt
  static constexpr const char* kExportTitle = "Your progress code";
  static constexpr const char* kImportTitle = "Paste a progress code";
  static constexpr const char* kProgressCopied = "Progress code copied";
  static constexpr const char* kProgressNotExported = "The progress could not be exported";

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

  // [SECTION] state: views of the session's fight state
  FightFlag isEndGame{FightState::Fact::EndGame, &SceneFight};
  FightFlag IsWinGame{FightState::Fact::WinGame, &SceneFight};
  FightFlag IsLoseGame{FightState::Fact::LoseGame, &SceneFight};
  zd::Handle<zd::Button> X2CoinWin_Btn;

  // [SECTION] hero buy buttons, by kind (near, far, mage)
  std::vector<zd::Handle<zd::Button>> listBuyPlayer_Btn;
  std::vector<zd::Handle<zd::Text>> listCoinBuyPlayer;  // the text's parent is the price badge
  std::vector<zd::Handle<zd::GameObject>> listObjVideoAdsPlayer;
  TYPE_PLAYER currentPressTYPE_PLAYER = TYPE_PLAYER::NEAR;

  // [SECTION] skill and auto-fire buttons; the lists by skill (robot, plane, freeze)
  zd::Handle<zd::Button> BtnSkillRobot;
  zd::Handle<zd::Button> BtnSkillMayBay;
  zd::Handle<zd::Button> BtnSkillDongBang;
  std::vector<zd::Handle<zd::GameObject>> listSkillTry_Txt;
  std::vector<zd::Handle<zd::GameObject>> listSkillVideoAds;
  std::string Robot;                // template (resource path)
  std::string EffectXuatHienRobot;  // template
  zd::Handle<zd::GameObject> posStartRobot;
  std::string ObjectMayBay;          // template
  std::string EffectXuatHienMayBay;  // template
  zd::Handle<zd::GameObject> PosStartPlane;
  zd::Handle<zd::GameObject> effXuatHienRobot;
  zd::Handle<zd::GameObject> effXuatHienMayBay;
  // The freeze itself lives in FreezeAllEnemies, which the monsters read; these two
  // mirror it each frame for readers of the display.
  bool IsDongBangAllEnemy = false;
  float timerDongBang = 0;
  float timerDongBangMax = 5;
  zd::Handle<zd::GameObject> Auto_Btn;
  zd::Handle<zd::Image> Auto_bg;
  std::vector<SpriteLook> listImgSelectedAuto;  // auto-fire off, on

  // [SECTION] first-play lessons
  zd::Handle<zd::GameObject> PanelChe_Tutorial;
  zd::Handle<zd::GameObject> Tutorial1_BtnPlayerNear;
  zd::Handle<zd::GameObject> getHero0_Btn;
  zd::Handle<zd::GameObject> Tutorial2_MergePlayer;
  zd::Handle<zd::Button> Battle_Btn;
  zd::Handle<zd::GameObject> TutorialShoot_Panel;
  zd::Handle<zd::GameObject> TutorialAutoGun_Panel;

  // Merge link and new-hero panel
  zd::Handle<zd::GameObject> NewHero_Panel;  // carries NewHero_Control
  zd::Handle<zd::GameObject> Claim_Btn;
  // Opens the new-hero panel showing a kind.
  void showGetArmyMenu(TYPE_PLAYER type);
  // Places a level-1 hero of the kind last pressed on a buy button; with no free open
  // area it shows "The area is full", places nothing and keeps the panel open.
  void clickClaimHeroBtn();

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
  // Saves, then hands the progress code to the platform (copied, or shown in a dialog).
  void PressExportProgress();
  // Asks the platform for a code, then ImportProgress.
  void PressImportProgress();
  // A bad code shows an alert and changes nothing; a good one replaces the save record
  // and the preferences and reloads the game scene. True when imported.
  bool ImportProgress(std::string_view code);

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

  // [SECTION] double coins after a win
  void PressX2CoinWin_VideoAds();
  void RewardX2CoinWin_VideoAds();

  // [SECTION] hero buy buttons
  void PressBuyPlayerByType(int indexType);
  void UpdateStatusBuyPlayer();
  void SetStatusBtnBuyPlayer(bool status);
  void RewardGetPlayer_VideoAds();
  void RewardGetArea_VideoAds();

  // [SECTION] skill and auto-fire buttons
  void UpdateStatusSkill();
  void PressRobotSkill();
  void PressMayBaySkill();
  void PressDongBangSkill();
  void RewardSkillRobot_VideoAds();
  void RewardSkillMayBay_VideoAds();
  void RewardSkillDongBang_VideoAds();
  void PressAutoSungMay();
  void LoadStatusAutoSungMay();

  // [SECTION] first-play lessons
  void PressShowTutorialAutoGun();
  void PressCloseTutorialShoot();

  void Describe(nlohmann::ordered_json& out) const override;

 private:
  // The buy and skill buttons work on the display's fields and its click, video and
  // lesson helpers.
  friend class BuyButtons;
  friend class SkillButtons;

  idleHeroGameManager* session() const;
  // The progress-code buttons' part, over the session and the alert box.
  ProgressCodeButtons ProgressCode();
  // The fight state of the live session; none without one.
  static FightState* SceneFight();
  void PauseMusic();
  void PlayClick();
  // Sets the purpose on the ad controller and asks for a video; nothing without one.
  void RequestVideo(TYPEREWARDVIDEO purpose);
  // Connects the rewards of the display's own videos on the ad controller.
  static void ConnectRewards();
  // The badges of the wheel and daily buttons, through the scene's notice checker.
  void RefreshNoticeBadges();
  // Scene start: the buy lesson's first step (and nothing for a player past it).
  void StartTutorial();
  // The buy lesson's step from buying to merging, on any buy press.
  void AdvanceBuyTutorial();
  // Both pages of the shooting lesson closed and the game running again.
  void EndShootTutorial();
  void RunFreezeCountdown();
  int32_t Level() const;
  zd::Text* ChildText(const zd::Handle<zd::GameObject>& group, const char* path) const;

  zd::Handle<zd::Text> moneyText_;
  zd::Handle<zd::Text> levelNumText_;
};

}  // namespace game
