/*
 * Handles the bonus-level offer: counts each showing in the prefs, shows either the free or the
 * video button, and lets the player load the bonus scene, ask for a video or skip to the win
 * panel.
 */
#include "meta/bonus_lv_panel.h"

#include "meta/meta_links.h"
#include "platform/engine.h"
#include "services/ads_controller.h"
#include "ui/ui_controller.h"

namespace game {

void BonusLvPanel::Start() {
  // The count includes this offer, so 1 means the first one ever.
  const int32_t offers = meta::Prefs().AddInt(PrefKeys::CountBonusLv, 1);
  const bool free = offers == 1;
  if (listBtnBonus.size() > 0) meta::SetActive(listBtnBonus[0], free);
  if (listBtnBonus.size() > 1) meta::SetActive(listBtnBonus[1], !free);
}

void BonusLvPanel::PressPlayNow_Free() { zd::Engine::Get().LoadScene(kBonusScene); }

void BonusLvPanel::PressBonusLevel_VideoAds() {
  meta::PlayClick();
  meta::RequestVideo(TYPEREWARDVIDEO::BONUS_LEVEL);
}

void BonusLvPanel::PressSkip() {
  gameObject().SetActive(false);
  // LoadInfoWin runs before the win panel is shown.
  if (UIController* ui = meta::Hud()) {
    ui->LoadInfoWin();
    meta::SetActive(ui->WinPanel, true);
  }
}

}  // namespace game
