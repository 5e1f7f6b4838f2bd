/*
 * Assembles the panels between fights under one canvas and stores each in the matching field of
 * the UIController. The card template is registered before the card lists are built, and the
 * notice badges and the alert's place on top come last. The ad controller is built apart from
 * this, on an object of its own.
 */
#include "content/meta_panels.h"

#include "content/meta_build.h"
#include "meta/check_notice.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "services/ads_controller.h"
#include "ui/ui_controller.h"

namespace content {

void BuildMetaPanels(zd::Scene& scene, zd::Transform* canvas, game::UIController& ui,
                     const MetaTuning& tuning) {
  // Without a canvas an error is logged and the panel fields are left as they were.
  if (!canvas) {
    zd::Log::Error("meta panels: no canvas to build them on");
    return;
  }
  zd::Engine& engine = zd::Engine::Get();
  // Registers the template only once. On a later call the template keeps the copy of the tuning it
  // was first given, even if another is passed.
  if (!engine.prefabs.Has(kItemMyCardPath)) RegisterMetaTemplates(engine, tuning);

  ui.WinPanel = BuildResultPanel(scene, canvas, true, tuning);
  ui.LosePanel = BuildResultPanel(scene, canvas, false, tuning);
  ui.BonusLevelPanel = BuildBonusLevelPanel(scene, canvas);
  // Over the win panel that opens it.
  ui.UnlockGunPanel = BuildUnlockGunPanel(scene, canvas, tuning);
  ui.UpgradePanel = BuildGunShopPanel(scene, canvas, ui, tuning);
  ui.SpinPanel = BuildSpinPanel(scene, canvas, ui);
  ui.DailyPanel = BuildDailyPanel(scene, canvas);
  // The two lists differ in name and rig index, so their rigs are "ListCardPanelCamera" at x = 0
  // and "MyCardPanelCamera" at x = 40.
  ui.ListCardPanel = BuildCardListPanel(scene, canvas, "ListCardPanel", "HEROES", 0);
  ui.MyCardPanel = BuildCardListPanel(scene, canvas, "MyCardPanel", "MY HEROES", 1);
  ui.EnviPanel = BuildEnviPanel(scene, canvas);
  ui.BuyArea_Panel = BuildBuyAreaPanel(scene, canvas);
  ui.UnlockedPlayerPanel = BuildUnlockedPlayerPanel(scene, canvas, tuning);
  BuildNoticeBadges(scene, canvas);
  // Alerts of the shop and the area panel must show above them.
  if (zd::GameObject* alert = ui.AlertPanel.Get()) alert->transform.SetAsLastSibling();
}

game::CheckNotice* BuildNoticeBadges(zd::Scene& scene, zd::Transform* canvas) {
  zd::GameObject* owner = scene.CreateObject("CheckNotice", canvas);
  auto* notice = owner->AddComponent<game::CheckNotice>();
  // Looks a button up by its path under the canvas, so the main menu must exist by then. A missing
  // button is logged and leaves that field null, while the other badge is still made.
  auto badgeOn = [&](const char* button, const char* name) -> zd::GameObject* {
    zd::Transform* b = canvas->Find(button);
    if (!b) {
      zd::Log::Error(std::string("meta panels: no menu button \"") + button + "\" for its badge");
      return nullptr;
    }
    zd::GameObject* badge = meta_build::Badge(scene, b, name);
    badge->SetActive(false);
    return badge;
  };
  notice->_imageNoticeLuckySpin = badgeOn("mainMunGrp/Spin_Btn", "_imageNoticeLuckySpin");
  notice->_imageNoticeDaily = badgeOn("mainMunGrp/Daily_Btn", "_imageNoticeDaily");
  return notice;
}

game::AdsController* BuildAdsController(zd::Scene& scene) {
  zd::GameObject* g = scene.CreateObject("AdsController");
  return g->AddComponent<game::AdsController>();
}

}  // namespace content
