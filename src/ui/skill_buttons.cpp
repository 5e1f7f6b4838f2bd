/*
 * Runs the three fight skills and the auto-fire switch for the display, which builds a short-lived
 * SkillButtons for each operation; lasting state stays in the preferences, the session, the freeze
 * object and the display's fields. A press with the free use left goes straight to Start. Without
 * it the press asks for a video, and the reward operation calls Start later without touching the
 * free-use flag.
 */
#include "ui/skill_buttons.h"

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

// A skill's position in the table is also its kRobot, kMayBay or kDongBang value and its index in
// the display's two mark lists, so all of them must keep one order.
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

// A list that is too short or a null handle is passed over, so a scene may wire fewer marks than
// there are skills.
void SetActive(const std::vector<zd::Handle<zd::GameObject>>& list, size_t i, bool value) {
  if (i < list.size() && list[i]) list[i]->SetActive(value);
}

void SetInteractable(const zd::Handle<zd::Button>& button, bool value) {
  if (button) button->interactable = value;
}

}  // namespace

// [SECTION] the display's front

void UIController::UpdateStatusSkill() { SkillButtons(*this).UpdateStatus(); }
void UIController::PressRobotSkill() { SkillButtons(*this).Press(SkillButtons::kRobot); }
void UIController::PressMayBaySkill() { SkillButtons(*this).Press(SkillButtons::kMayBay); }
void UIController::PressDongBangSkill() { SkillButtons(*this).Press(SkillButtons::kDongBang); }
void UIController::RewardSkillRobot_VideoAds() { SkillButtons(*this).Start(SkillButtons::kRobot); }
void UIController::RewardSkillMayBay_VideoAds() {
  SkillButtons(*this).Start(SkillButtons::kMayBay);
}
void UIController::RewardSkillDongBang_VideoAds() {
  SkillButtons(*this).Start(SkillButtons::kDongBang);
}
void UIController::RunFreezeCountdown() { SkillButtons(*this).MirrorFreeze(); }
void UIController::PressAutoSungMay() { SkillButtons(*this).ToggleAutoFire(); }
void UIController::LoadStatusAutoSungMay() { SkillButtons(*this).LoadAutoFire(); }

// [SECTION] the skill buttons

void SkillButtons::UpdateStatus() {
  GamePrefs prefs = idleHeroGameManager::Prefs();
  for (size_t i = 0; i < std::size(kSkills); ++i) {
    const bool free = prefs.GetFlag(*kSkills[i].freeUse);
    SetActive(ui_.listSkillTry_Txt, i, free);
    SetActive(ui_.listSkillVideoAds, i, !free);
  }
}

void SkillButtons::Press(int skill) {
  ui_.PlayClick();
  // The index is checked before it reaches kSkills; the click has sounded by then, even for a
  // refused press.
  if (ui_.isEndGame || skill < 0 || skill >= static_cast<int>(std::size(kSkills))) return;
  const SkillKind& kind = kSkills[skill];
  GamePrefs prefs = idleHeroGameManager::Prefs();
  if (!prefs.GetFlag(*kind.freeUse)) {
    ui_.RequestVideo(kind.purpose);
    return;
  }
  // A skill that could not start keeps its free use.
  if (!Start(skill)) return;
  prefs.SetFlag(*kind.freeUse, false);
  UpdateStatus();
}

// Each button is disabled only after its launch has succeeded, so a failed skill can be pressed
// again.
bool SkillButtons::Start(int skill) {
  UIController& ui = ui_;
  switch (skill) {
    case kRobot:
      if (!combat::LaunchSkillUnit(combat::SkillUnit::Robot, ui.Robot, ui.EffectXuatHienRobot,
                                   ui.posStartRobot, ui.effXuatHienRobot))
        return false;
      SetInteractable(ui.BtnSkillRobot, false);
      return true;
    case kMayBay:
      if (!combat::LaunchSkillUnit(combat::SkillUnit::Plane, ui.ObjectMayBay,
                                   ui.EffectXuatHienMayBay, ui.PosStartPlane, ui.effXuatHienMayBay))
        return false;
      SetInteractable(ui.BtnSkillMayBay, false);
      return true;
    case kDongBang: {
      // The freeze gets its length and its button from this display before StartFreeze runs.
      FreezeAllEnemies& freeze = FreezeAllEnemies::Ensure();
      freeze.timerDongBangMax = ui.timerDongBangMax;
      freeze.BtnSkillDongBang = ui.BtnSkillDongBang ? &ui.BtnSkillDongBang->gameObject() : nullptr;
      freeze.StartFreeze();
      SetInteractable(ui.BtnSkillDongBang, false);
      // Set here so the display shows the freeze at once; later updates overwrite both fields
      // through MirrorFreeze.
      ui.IsDongBangAllEnemy = true;
      ui.timerDongBang = 0;
      return true;
    }
    default:
      return false;
  }
}

void SkillButtons::MirrorFreeze() {
  // The countdown itself runs in the freeze state (it stops once the level is won or
  // lost); the display mirrors it.
  const FreezeAllEnemies* freeze = FreezeAllEnemies::instance.Get();
  ui_.IsDongBangAllEnemy = freeze && freeze->IsDongBangAllEnemy;
  ui_.timerDongBang = freeze ? freeze->timerDongBang : 0;
}

void SkillButtons::ToggleAutoFire() {
  ui_.PlayClick();
  GamePrefs prefs = idleHeroGameManager::Prefs();
  // While the Tutorial2 flag is unset, this press also ends the shooting lesson before the switch
  // flips.
  if (!prefs.GetFlag(PrefKeys::Tutorial2)) ui_.EndShootTutorial();
  prefs.SetFlag(PrefKeys::IsAutoSungMay, !prefs.GetFlag(PrefKeys::IsAutoSungMay));
  // Reads the stored flag again, so a press and the start of a scene set the session and the
  // picture in the same way.
  LoadAutoFire();
}

void SkillButtons::LoadAutoFire() {
  const bool on = idleHeroGameManager::Prefs().GetFlag(PrefKeys::IsAutoSungMay);
  if (idleHeroGameManager* s = ui_.session()) s->isAutoSungMay = on;
  // Picture 1 is the look for on, picture 0 for off.
  const size_t look = on ? 1 : 0;
  if (ui_.Auto_bg && look < ui_.listImgSelectedAuto.size())
    ui_.listImgSelectedAuto[look].ApplyTo(*ui_.Auto_bg);
}

}  // namespace game
