/*
 * Drives the main display: it turns the session's state into texts, pictures and open panels, and
 * turns button and toggle events into calls on the session, the preferences, the ad controller and
 * the clipboard. Awake publishes the display in instance; Start reads the preferences, connects
 * the toggles and video rewards and draws the level, after which Update refreshes only the
 * progress slider and the freeze fields. The money and level texts change when refreshGameStatusUI
 * or LoadUINewLevel is called. Methods fetch the session when they run and test it for null, so
 * the display also works without one.
 */
#include "ui/ui_controller.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "persistence/game_prefs.h"
#include "platform/audio.h"
#include "platform/audio_source.h"
#include "platform/clipboard.h"
#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_toggle.h"
#include "services/ads_controller.h"
#include "services/sound_manager.h"
#include "session/economy_rules.h"
#include "session/enemy_count.h"
#include "session/idle_hero_game_manager.h"
#include "ui/alert_panel.h"
#include "ui/panel_targets.h"
#include "ui/progress_code_buttons.h"
#include "ui/unlocked_player_panel_target.h"

namespace game {

zd::Handle<UIController> UIController::instance;
zd::Handle<zd::Behaviour> INoticeBadges::live;

namespace {

// Null handles are skipped, so the screens still switch when some fields are not wired.
void SetActive(const zd::Handle<zd::GameObject>& g, bool value) {
  if (g) g->SetActive(value);
}

// Asks about the whole hierarchy: an active object under a hidden parent counts as not shown.
bool Shown(const zd::Handle<zd::GameObject>& g) { return g && g->activeInHierarchy(); }

zd::GameObject* Child(const zd::Handle<zd::GameObject>& group, const char* path) {
  if (!group) return nullptr;
  zd::Transform* t = group->transform.Find(path);
  return t ? &t->gameObject() : nullptr;
}

void SetChildActive(const zd::Handle<zd::GameObject>& group, const char* path, bool value) {
  if (zd::GameObject* g = Child(group, path)) g->SetActive(value);
}

std::string WaveText(int32_t level) { return UIController::kWavePrefix + std::to_string(level); }

}  // namespace

idleHeroGameManager* UIController::session() const { return idleHeroGameManager::Instance.Get(); }

FightState* UIController::SceneFight() {
  idleHeroGameManager* s = idleHeroGameManager::Instance.Get();
  return s ? &s->fight : nullptr;
}

// Falls back to level 1 without a session or record, so the wave texts and map checks still have a
// number to work with.
int32_t UIController::Level() const {
  idleHeroGameManager* s = session();
  return s && s->record() ? s->record()->gameLevel : 1;
}

zd::Text* UIController::ChildText(const zd::Handle<zd::GameObject>& group, const char* path) const {
  zd::GameObject* g = Child(group, path);
  return g ? g->GetComponent<zd::Text>() : nullptr;
}

void UIController::PlayClick() {
  if (SoundManager::instance) SoundManager::instance->ClickAudioBtn();
}

void UIController::ConnectRewards() {
  AdsController* ads = AdsController::instance.Get();
  if (!ads) return;
  // The controller outlives the scene: each handler reaches the display of the moment.
  struct Reward {
    TYPEREWARDVIDEO purpose;
    void (UIController::*grant)();
  };
  const Reward rewards[] = {
      {TYPEREWARDVIDEO::GET_PLAYER, &UIController::RewardGetPlayer_VideoAds},
      {TYPEREWARDVIDEO::X2COIN_WIN, &UIController::RewardX2CoinWin_VideoAds},
      {TYPEREWARDVIDEO::SKILL_ROBOT, &UIController::RewardSkillRobot_VideoAds},
      {TYPEREWARDVIDEO::SKILL_MAYBAY, &UIController::RewardSkillMayBay_VideoAds},
      {TYPEREWARDVIDEO::SKILL_DONGBANG, &UIController::RewardSkillDongBang_VideoAds},
  };
  for (const Reward& r : rewards)
    ads->SetRewardHandler(r.purpose, [grant = r.grant] {
      if (UIController* ui = instance.Get()) (ui->*grant)();
    });
}

void UIController::RequestVideo(TYPEREWARDVIDEO purpose) {
  // Also here: an ad controller may have come after this display started.
  ConnectRewards();
  AdsController::RequestRewardedVideo(purpose);
}

void UIController::RefreshNoticeBadges() {
  // The handle holds a plain Behaviour, so the interface is reached by a cast; an object that does
  // not implement it is left alone.
  if (zd::Behaviour* live = INoticeBadges::live.Get())
    if (auto* badges = dynamic_cast<INoticeBadges*>(live)) badges->CheckNoticeSetting();
}

void UIController::PauseMusic() {
  idleHeroGameManager* s = session();
  if (s && s->bgmController) s->bgmController->Pause();
}

// [SECTION] lifecycle

void UIController::Awake() {
  // Early, so the session's start finds the display whatever the start order.
  instance = this;
}

void UIController::Start() {
  instance = this;
  GamePrefs prefs = idleHeroGameManager::Prefs();
  prefs.SetFlag(PrefKeys::UnlockGun, 0, true);
  int32_t gun = prefs.GetInt(PrefKeys::indexGunSelected);
  // Leaves just the selected gun's object active; a selection outside the list hides them all.
  for (size_t i = 0; i < listObjectGun.size(); ++i)
    SetActive(listObjectGun[i], static_cast<int32_t>(i) == gun);

  prefs.ApplyFirstStartDefaults();

  // The listeners hold a handle instead of this, so a toggle change that arrives after the display
  // is gone does nothing.
  zd::Handle<UIController> self(this);
  if (musicOptionBtn)
    musicOptionBtn->onValueChanged.AddListener([self](bool on) {
      if (self) self->musicOptionClick(on);
    });
  if (soundOptionBtn)
    soundOptionBtn->onValueChanged.AddListener([self](bool on) {
      if (self) self->soundEffectOptionClick(on);
    });
  if (vibrateOptionBtn)
    vibrateOptionBtn->onValueChanged.AddListener([self](bool on) {
      if (self) self->vibrateOptionClick(on);
    });

  // Music is silent until showFightStartMenu or the music toggle starts it.
  PauseMusic();
  SetActive(Auto_Btn, false);
  LoadStatusAutoSungMay();

  // Must be read before LoadUINewLevel, which picks the current and next map pictures by it.
  indexImgMap = prefs.GetInt(PrefKeys::indexImgMap);
  LoadUINewLevel();

  // A new environment is announced once, at the first level of its block.
  int32_t level = Level();
  // Levels 11 and 21 open the second and third blocks of ten. The map index has to agree as well:
  // level 11 with map 2 announces nothing.
  bool newEnvironment = (level == 11 && indexImgMap == 1) || (level == 21 && indexImgMap == 2);
  if (newEnvironment && !prefs.GetFlag(PrefKeys::PopUpImgMap, indexImgMap)) {
    SetActive(EnviPanel, true);
    prefs.SetFlag(PrefKeys::PopUpImgMap, indexImgMap, true);
  }

  StartTutorial();
  ConnectRewards();
  RefreshNoticeBadges();
}

void UIController::Update() {
  // Once the result is known, the slider and the freeze fields keep their last values.
  if (IsWinGame || IsLoseGame) return;
  if (Shown(gamestateGrp))
    if (zd::GameObject* g = Child(gamestateGrp, "progressGrp/Slider"))
      if (auto* slider = g->GetComponent<zd::Slider>()) slider->SetValue(ProgressValue());
  RunFreezeCountdown();
}

// [SECTION] level indicators and texts

float UIController::ProgressValue() const {
  idleHeroGameManager* s = session();
  if (!s) return 0;
  // Copies the session's two enemy figures into an EnemyCount, so the slider follows that type's
  // own progress rule.
  EnemyCount count;
  count.MAX_ENEMY = s->MAX_ENEMY;
  count.CURRENT_ENEMY_HP = s->CURRENT_ENEMY_HP;
  return count.Progress();
}

void UIController::LoadUINewLevel() {
  idleHeroGameManager* s = session();
  // A bonus level leaves the level marks, map pictures and button states as they were.
  if (s && s->isBonusLevel) return;
  int32_t level = Level();
  LoadItemLevelImg(level - 1);
  if (LevelProccess_Txt) LevelProccess_Txt->text = WaveText(level);
  if (LevelFight_Txt) LevelFight_Txt->text = WaveText(level);
  // Null for an index outside the list, which leaves the picture on screen unchanged.
  auto look = [this](int32_t i) -> const SpriteLook* {
    if (i < 0 || i >= static_cast<int32_t>(listImageMap.size())) return nullptr;
    return &listImageMap[static_cast<size_t>(i)];
  };
  if (const SpriteLook* current = look(indexImgMap); current && CurrentMapImg)
    current->ApplyTo(*CurrentMapImg);
  // The maps form a ring of three: after 0 comes 1, after 1 comes 2, and after 2 comes 0 again.
  if (const SpriteLook* next = look(indexImgMap == 2 ? 0 : indexImgMap + 1); next && NextMapImg)
    next->ApplyTo(*NextMapImg);
  UpdateStatusSkill();
  UpdateStatusBuyPlayer();
}

void UIController::LoadItemLevelImg(int currentLv) {
  // The second remainder keeps c within 0 to 9 for negative input too: -1 gives 9. Level 13
  // arrives as 12, so c is 2: the first two marks get look 0, the third gets look 1 and the rest
  // get look 2.
  const int c = ((currentLv % 10) + 10) % 10;
  for (size_t i = 0; i < listItemLvImg.size(); ++i) {
    if (!listItemLvImg[i]) continue;
    const int index = static_cast<int>(i);
    size_t status = index < c ? 0 : (index == c ? 1 : 2);
    if (status < listStatusLv_Img.size()) listStatusLv_Img[status].ApplyTo(*listItemLvImg[i]);
  }
}

void UIController::refreshGameStatusUI() {
  idleHeroGameManager* s = session();
  // The text is searched for by path while the handle is empty, then kept, so later refreshes skip
  // the search.
  if (!moneyText_)
    if (zd::Text* t = ChildText(canvasGrp, "coinTxtGrp/moneyNum")) moneyText_ = t;
  if (moneyText_ && s && s->record()) moneyText_->text = std::to_string(s->record()->gameMoney);
  UpdateStatusBuyPlayer();
  // The stage text is touched only while the main menu is visible; showMainMenu therefore
  // activates the menu before it calls this.
  if (Shown(mainMunGrp)) {
    if (!levelNumText_)
      if (zd::Text* t = ChildText(mainMunGrp, "StageCounter/LvelNum")) levelNumText_ = t;
    if (levelNumText_) levelNumText_->text = WaveText(Level());
  }
}

// [SECTION] screens

void UIController::showMainMenu() {
  SetActive(resultMenu, false);
  SetActive(mainMunGrp, true);
  SetChildActive(canvasGrp, "coinTxtGrp", true);
  PauseMusic();
  refreshGameStatusUI();
}

void UIController::showFightStartMenu() {
  SetActive(resultMenu, false);
  idleHeroGameManager* s = session();
  // Hidden in a bonus level, which also stops Update from moving the slider; without a session it
  // is shown.
  SetActive(gamestateGrp, !(s && s->isBonusLevel));
  if (s && s->bgmController) {
    if (!SoundManager::IsMusicOn())
      s->bgmController->Pause();
    else if (!s->bgmController->isPlaying())
      s->bgmController->Play();
  }
  refreshGameStatusUI();
  // The shooting lesson opens with the fight view once the buy-and-merge lesson is over
  // (the session shows it once per installation).
  if (s && !s->isBonusLevel &&
      idleHeroGameManager::Prefs().GetInt(PrefKeys::Tutorial1) == kTutorialDone)
    s->ShowShotTutorial();
}

void UIController::LoadInfoWin() {
  // Puts the result menu in a neutral state with both of its groups hidden, for the caller to open
  // the panel that fits.
  SetActive(resultMenu, true);
  SetActive(gamestateGrp, false);
  SetChildActive(resultMenu, "looseGrp", false);
  SetChildActive(resultMenu, "winGrp", false);
  SetChildActive(canvasGrp, "coinTxtGrp", false);
  PauseMusic();
  SetActive(SceneGrp, false);
}

void UIController::showBattleResultMenu(bool isSucceed) {
  // Runs before any panel opens, because it hides the fight view and the earlier result groups.
  LoadInfoWin();
  idleHeroGameManager* s = session();
  bool bonus = s && s->isBonusLevel;
  if (FightState* fight = SceneFight())
    fight->Tell(isSucceed ? FightState::Event::WinShown : FightState::Event::LossShown);
  if (isSucceed) {
    if (SoundManager::IsMusicOn() && SoundManager::instance) SoundManager::instance->WinGameSound();
    int32_t level = Level();
    // Every fourth level offers the bonus: level 8 opens the bonus panel, level 9 the win panel.
    // Winning a bonus level itself opens the win panel, so one bonus does not lead to another. The
    // test against 4 also turns level 0 away, whose remainder is 0 too.
    if (level < 4 || level % 4 != 0 || bonus) {
      SetActive(WinPanel, true);
    } else {
      SetActive(BonusLevelPanel, true);
      if (s) s->saveGame();
    }
  } else {
    if (SoundManager::IsMusicOn() && SoundManager::instance)
      SoundManager::instance->LoseGameSound();
    SetActive(LosePanel, true);
  }
  refreshGameStatusUI();
}

void UIController::showScrach() {
  // A scratch still on screen is left to finish, so calls in quick succession neither restart nor
  // turn it.
  if (!scratchEffect || scratchEffect->activeSelf()) return;
  scratchEffect->SetActive(true);
  // A random turn about the z axis makes successive scratches look different.
  float angle = zd::Engine::Get().random.Range(0.0f, 360.0f);
  scratchEffect->transform.SetLocalEulerAngles({0, 0, angle});
}

// [SECTION] shot-power indicator cycle

void UIController::getPowerMultiNum() {
  // First of three timed steps: this one marks the reload and takes the multiplier,
  // startReloadPower waits for the session's interval, and finishReloadPower clears the flags and
  // restarts the arrow. It is scheduled before the session test, so the cycle runs to its end even
  // without a session.
  Invoke("startReloadPower", kStartReloadDelay, [this] { startReloadPower(); });
  idleHeroGameManager* s = session();
  if (!s) return;
  s->isReloading = true;
  // Takes the second entry, hence the size test; with a shorter list the current multiplier stays.
  if (s->PowerMultiNum.size() > 1) s->currPowerMultiNum = s->PowerMultiNum[1];
}

void UIController::startReloadPower() {
  idleHeroGameManager* s = session();
  // The fallback of 1.5 serves when no session supplies an interval.
  float interval = s ? s->reloadInterval : 1.5f;
  Invoke("finishReloadPower", interval, [this] { finishReloadPower(); });
}

void UIController::finishReloadPower() {
  idleHeroGameManager* s = session();
  if (s) s->isReloading = false;
  if (zd::GameObject* arrow = Child(gamestateGrp, "powerGrp/arrow"))
    for (zd::TweenAnimation* a : arrow->GetComponents<zd::TweenAnimation>()) a->DORestart();
  SetChildActive(gamestateGrp, "powerGrp/powerIntervalMask", false);
  if (s) s->isStartShot = false;
}

// [SECTION] settings

void UIController::openSettingMenu() {
  SetActive(settingMenuObj, true);
  // Has to follow the activation, since refreshSettingUI returns early while the menu is hidden.
  refreshSettingUI();
}

void UIController::refreshSettingUI() {
  if (!Shown(settingMenuObj)) return;
  idleHeroGameManager* s = session();
  if (!s || !s->record()) return;
  // Copies: each toggle's change runs its option operation, which writes the record.
  const bool musicOn = s->record()->isMusicOn;
  const bool soundOn = s->record()->isSoundOn;
  const bool vibrateOn = s->record()->isVibrateOn;
  // The toggles are inverted: on means the option is switched off. With isMusicOn true the toggle
  // is set to false, and musicOptionClick(false) then writes true, so the record keeps its value.
  if (musicOptionBtn) musicOptionBtn->SetIsOn(!musicOn);
  if (soundOptionBtn) soundOptionBtn->SetIsOn(!soundOn);
  if (vibrateOptionBtn) vibrateOptionBtn->SetIsOn(!vibrateOn);
}

void UIController::musicOptionClick(bool isOn) {
  idleHeroGameManager* s = session();
  // A toggle that is on means no music, so this branch stops it and records false.
  if (isOn) {
    PauseMusic();
    if (s && s->record()) s->record()->isMusicOn = false;
    return;
  }
  // Music starts at once only while the fight group is visible; elsewhere just the record changes,
  // and showFightStartMenu starts the track later.
  if (s && s->bgmController && !s->bgmController->isPlaying() && Shown(fightStateGrp))
    s->bgmController->Play();
  if (s && s->record()) s->record()->isMusicOn = true;
}

void UIController::soundEffectOptionClick(bool isOn) {
  // Inverted like the music toggle: on pauses the audio, hides the on background and records the
  // sound as off.
  zd::Audio::SetPaused(isOn);
  if (soundOptionBtn)
    if (zd::Transform* bg = soundOptionBtn->gameObject().transform.Find("Background_on"))
      bg->gameObject().SetActive(!isOn);
  idleHeroGameManager* s = session();
  if (s && s->record()) s->record()->isSoundOn = !isOn;
}

void UIController::vibrateOptionClick(bool isOn) {
  idleHeroGameManager* s = session();
  if (!s) return;
  // The session's own switch and the saved record are set together, so both hold the same choice.
  s->isPhoneVibrate = !isOn;
  if (s->record()) s->record()->isVibrateOn = !isOn;
}

void UIController::PressExportProgress() {
  PlayClick();
  ProgressCode().Export();
}

void UIController::PressImportProgress() {
  PlayClick();
  zd::Handle<UIController> self(this);
  zd::Clipboard::Get().Ask(kImportTitle, [self](std::optional<std::string> text) {
    // Cancelled, or the scene changed meanwhile: nothing to do.
    if (self && text) self->ImportProgress(*text);
  });
}

bool UIController::ImportProgress(std::string_view code) { return ProgressCode().Import(code); }

ProgressCodeButtons UIController::ProgressCode() {
  // Built anew for each operation, so it works with the session of the moment. The callback holds
  // this, so the returned object must not be kept beyond the display's life.
  return ProgressCodeButtons(session(), [this](const std::string& m) { ShowAlert(m); });
}

// [SECTION] panels

void UIController::PressMyCard() {
  SetActive(ListCardPanel, true);
  if (ListCardPanel)
    if (auto* cards = ListCardPanel->GetComponentInChildren<ICardListPanel>(true))
      cards->OpenOnFirstPage();
}

void UIController::OpenMyCardPanel() {
  SetActive(MyCardPanel, true);
  if (MyCardPanel)
    if (auto* cards = MyCardPanel->GetComponentInChildren<ICardListPanel>(true))
      cards->OpenOnFirstPage();
}

void UIController::CloseMyCardPanel() { SetActive(MyCardPanel, false); }
void UIController::OpenSpinPanel() { SetActive(SpinPanel, true); }
void UIController::CloseSpinPanel() { SetActive(SpinPanel, false); }
void UIController::OpenDailyPanel() { SetActive(DailyPanel, true); }
void UIController::CloseDailyPanel() { SetActive(DailyPanel, false); }

void UIController::OpenUpgradePanel() {
  SetActive(UpgradePanel, true);
  SetActive(mainMunGrp, false);
}

void UIController::CloseUpgradePanel() {
  SetActive(UpgradePanel, false);
  // Goes through showMainMenu instead of just showing the group, so the money and level texts are
  // refreshed after upgrades.
  showMainMenu();
}

void UIController::ShowAlert(const std::string& message) {
  if (!AlertPanel) return;
  AlertPanel->SetActive(true);
  // Inside this class AlertPanel names the field, so the component type needs its namespace in
  // front. The message is set before LoadDesAlert is called.
  if (auto* alert = AlertPanel->GetComponent<game::AlertPanel>()) {
    alert->DesAlert = message;
    alert->LoadDesAlert();
  }
}

bool UIController::ShowUnlockedPlayerPanel(TYPE_PLAYER typePlayer, int32_t indexLevel) {
  // False when the panel is not wired or is already open: a second unlock does not replace the one
  // on screen, and the caller learns that it was not shown.
  if (!UnlockedPlayerPanel || UnlockedPlayerPanel->activeSelf()) return false;
  UnlockedPlayerPanel->SetActive(true);
  // Each component is tried against the interface, so the panel's concrete class need not be known
  // here.
  for (zd::Component* c : UnlockedPlayerPanel->GetComponents<zd::Component>())
    if (auto* panel = dynamic_cast<IUnlockedPlayerPanel*>(c))
      panel->OpenFor(typePlayer, indexLevel);
  return true;
}

// [SECTION] double coins after a win

void UIController::PressX2CoinWin_VideoAds() {
  PlayClick();
  RequestVideo(TYPEREWARDVIDEO::X2COIN_WIN);
}

void UIController::RewardX2CoinWin_VideoAds() {
  idleHeroGameManager* s = session();
  if (!s || !s->record()) return;
  int32_t reward = EconomyRules::LevelCoinReward(s->baseCoinNum, s->record()->gameLevel);
  // The text shows double the reward while Credit adds it once: a reward of 50 reads +100 and
  // passes 50 to Credit. Doubling in 64 bits keeps a reward above half the int32_t range from
  // overflowing.
  if (zd::Text* t = ChildText(resultMenu, "winGrp/moneyNum"))
    t->text = "+" + std::to_string(2 * int64_t{reward});
  EconomyRules::Credit(s->record()->gameMoney, reward);
  // Disabled after the grant, so the same win does not invite another video.
  if (X2CoinWin_Btn) X2CoinWin_Btn->interactable = false;
  refreshGameStatusUI();
}

void UIController::Describe(nlohmann::ordered_json& out) const {
  // The casts give the end flags as JSON booleans and the hero type as its number, whatever types
  // the fields themselves have.
  out["isEndGame"] = static_cast<bool>(isEndGame);
  out["IsWinGame"] = static_cast<bool>(IsWinGame);
  out["IsLoseGame"] = static_cast<bool>(IsLoseGame);
  out["indexImgMap"] = indexImgMap;
  out["currentPressTYPE_PLAYER"] = static_cast<int32_t>(currentPressTYPE_PLAYER);
  out["IsDongBangAllEnemy"] = IsDongBangAllEnemy;
  out["timerDongBang"] = timerDongBang;
}

}  // namespace game
