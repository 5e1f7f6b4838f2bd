// The fight's skill buttons (robot, plane, freeze: one free use each, then a video per
// use) and the auto-fire switch.
#include <iterator>

#include "combat/freeze_all_enemies.h"
#include "combat/skill_launch.h"
#include "persistence/game_prefs.h"
#include "platform/game_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "services/ads_controller.h"
#include "session/idle_hero_game_manager.h"
#include "ui/ui_controller.h"

namespace game {

namespace {

struct SkillKind {
  const FlagPref* freeUse;
  TYPEREWARDVIDEO purpose;
};
// By skill: robot, plane, freeze.
constexpr SkillKind kSkills[] = {
    {&PrefKeys::SkillRobot, TYPEREWARDVIDEO::SKILL_ROBOT},
    {&PrefKeys::SkillMayBay, TYPEREWARDVIDEO::SKILL_MAYBAY},
    {&PrefKeys::SkillDongBang, TYPEREWARDVIDEO::SKILL_DONGBANG},
};

void SetActive(const std::vector<zd::Handle<zd::GameObject>>& list, size_t i, bool value) {
  if (i < list.size() && list[i]) list[i]->SetActive(value);
}

void SetInteractable(const zd::Handle<zd::Button>& button, bool value) {
  if (button) button->interactable = value;
}

}  // namespace

void UIController::UpdateStatusSkill() {
  GamePrefs prefs = idleHeroGameManager::Prefs();
  for (size_t i = 0; i < std::size(kSkills); ++i) {
    const bool free = prefs.GetFlag(*kSkills[i].freeUse);
    SetActive(listSkillTry_Txt, i, free);
    SetActive(listSkillVideoAds, i, !free);
  }
}

void UIController::PressRobotSkill() { PressSkill(kSkillRobot); }
void UIController::PressMayBaySkill() { PressSkill(kSkillMayBay); }
void UIController::PressDongBangSkill() { PressSkill(kSkillDongBang); }

void UIController::PressSkill(int skill) {
  PlayClick();
  // Once the level's result is decided the skills stop: a press then neither spends the
  // free use nor asks for a video.
  if (isEndGame || skill < 0 || skill >= static_cast<int>(std::size(kSkills))) return;
  const SkillKind& kind = kSkills[skill];
  GamePrefs prefs = idleHeroGameManager::Prefs();
  if (!prefs.GetFlag(*kind.freeUse)) {
    RequestVideo(kind.purpose);
    return;
  }
  // A skill that could not start keeps its free use.
  if (!StartSkill(skill)) return;
  prefs.SetFlag(*kind.freeUse, false);
  UpdateStatusSkill();
}

bool UIController::StartSkill(int skill) {
  switch (skill) {
    case kSkillRobot:
      if (!combat::LaunchSkillUnit(combat::SkillUnit::Robot, Robot, EffectXuatHienRobot,
                                   posStartRobot, effXuatHienRobot))
        return false;
      SetInteractable(BtnSkillRobot, false);
      return true;
    case kSkillMayBay:
      if (!combat::LaunchSkillUnit(combat::SkillUnit::Plane, ObjectMayBay, EffectXuatHienMayBay,
                                   PosStartPlane, effXuatHienMayBay))
        return false;
      SetInteractable(BtnSkillMayBay, false);
      return true;
    case kSkillDongBang: {
      FreezeAllEnemies& freeze = FreezeAllEnemies::Ensure();
      freeze.timerDongBangMax = timerDongBangMax;
      freeze.BtnSkillDongBang = BtnSkillDongBang ? &BtnSkillDongBang->gameObject() : nullptr;
      freeze.StartFreeze();
      SetInteractable(BtnSkillDongBang, false);
      IsDongBangAllEnemy = true;
      timerDongBang = 0;
      return true;
    }
    default:
      return false;
  }
}

void UIController::RewardSkillRobot_VideoAds() { StartSkill(kSkillRobot); }
void UIController::RewardSkillMayBay_VideoAds() { StartSkill(kSkillMayBay); }
void UIController::RewardSkillDongBang_VideoAds() { StartSkill(kSkillDongBang); }

void UIController::RunFreezeCountdown() {
  // The countdown itself runs in the freeze state (it stops once the level is won or
  // lost); the display mirrors it.
  const FreezeAllEnemies* freeze = FreezeAllEnemies::instance.Get();
  IsDongBangAllEnemy = freeze && freeze->IsDongBangAllEnemy;
  timerDongBang = freeze ? freeze->timerDongBang : 0;
}

void UIController::PressAutoSungMay() {
  PlayClick();
  GamePrefs prefs = idleHeroGameManager::Prefs();
  if (!prefs.GetFlag(PrefKeys::Tutorial2)) EndShootTutorial();
  prefs.SetFlag(PrefKeys::IsAutoSungMay, !prefs.GetFlag(PrefKeys::IsAutoSungMay));
  LoadStatusAutoSungMay();
}

void UIController::LoadStatusAutoSungMay() {
  const bool on = idleHeroGameManager::Prefs().GetFlag(PrefKeys::IsAutoSungMay);
  if (idleHeroGameManager* s = session()) s->isAutoSungMay = on;
  const size_t look = on ? 1 : 0;
  if (Auto_bg && look < listImgSelectedAuto.size()) listImgSelectedAuto[look].ApplyTo(*Auto_bg);
}

}  // namespace game
