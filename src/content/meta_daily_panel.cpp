// The daily gift panel: four days, each with its claim button and its closed cover, and
// the offer to double a claimed gift.
#include "content/meta_build.h"
#include "content/meta_panels.h"
#include "meta/daily_control.h"
#include "meta/x2_coin_daily_control.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "session/economy_rules.h"

namespace content {

namespace {

using namespace content::ui;
using namespace content::meta_build;
using game::DailyControl;
using zd::Vec2;

}  // namespace

// Builds two layers: the box with a tile per day, and the doubling offer as a sibling of the box.
// DailyControl sits on the box and receives the buttons, the covers and the offer, so the order in
// which they are added matters to it.
zd::GameObject* BuildDailyPanel(zd::Scene& scene, zd::Transform* canvas) {
  zd::GameObject* box = nullptr;
  zd::GameObject* panel = MakePanel(scene, canvas, "DailyPanel", "DAILY GIFT", {960, 1200}, &box);
  // On the box, so hiding "the parent of the daily panel's behaviour" hides the whole panel.
  auto* daily = box->AddComponent<DailyControl>();
  CloseButton(scene, *box, Call(daily, &DailyControl::PressClose));
  zd::GameObject* hint = Widget(scene, &box->transform, "DailyHint", {0, 1}, {110, 110}, {70, -70});
  Icon(scene, &hint->transform, "gift", "gift", {0.5f, 0.5f}, {90, 90}, {}, kGold);
  daily->_imageNoticeDaily = Badge(scene, &hint->transform, "_imageNoticeDaily");

  for (int day = 1; day <= DailyControl::kDays; ++day) {
    // Fills two columns row by row from day 1. Day 1 lands at (-215, 200) and day 4, in column 1
    // and row 1, at (215, -270). Tiles of 400 x 430 are then 30 apart across and 40 apart down.
    const int column = (day - 1) % 2;
    const int row = (day - 1) / 2;
    const Vec2 at{column == 0 ? -215.0f : 215.0f, 200.0f - 470.0f * static_cast<float>(row)};
    zd::GameObject* tile =
        Widget(scene, &box->transform, "Day" + std::to_string(day), {0.5f, 0.5f}, {400, 430}, at);
    AddImage(*tile, {0.2f, 0.23f, 0.32f});
    Label(scene, &tile->transform, "Day_Txt", "DAY " + std::to_string(day), 48, {0.5f, 1},
          {380, 80}, {0, -20});
    Icon(scene, &tile->transform, "coin", "coin", {0.5f, 0.5f}, {120, 120}, {0, 50}, kGold);
    // Asks the economy rules for the amount instead of repeating it, so the tile follows a change
    // made there.
    Label(scene, &tile->transform, "Gift_Txt",
          std::to_string(game::EconomyRules::DailyGiftCoins(day)), 52, {0.5f, 0.5f}, {300, 80},
          {0, -40});
    // Call stores the day by value, so each button keeps its own number after the loop has moved
    // on. Days count from 1, but the button and the cover of a day are at index day - 1 in their
    // lists.
    zd::Button* claim =
        MakeButton(scene, &tile->transform, "ReceiveBtn", "CLAIM", {0.5f, 0}, {300, 100}, {0, 30},
                   Call(daily, &DailyControl::PressGetGiftByDay, day));
    daily->ReceiveBtn.push_back(claim);
    // Over the button, so a closed day takes the press itself.
    zd::GameObject* cover = Stretch(scene, &tile->transform, "Daily_Disable_Image_Day");
    AddImage(*cover, kCoverColor);
    Icon(scene, &cover->transform, "lock", "lock", {0.5f, 0.5f}, {110, 110}, {0, 40}, kMuted);
    // Pushed once per pass, just like the button, which keeps the two lists the same length and in
    // step. The covers are left shown here.
    daily->Daily_Disable_Image_Day.push_back(cover);
  }

  // A child of the panel and not of the box, created after it so that it lies over the tiles.
  zd::GameObject* x2 =
      Widget(scene, &panel->transform, "PanelX2CoinDaily", {0.5f, 0.5f}, {860, 760});
  AddImage(*x2, kPanelColor);
  auto* offer = x2->AddComponent<game::X2CoinDailyControl>();
  Label(scene, &x2->transform, "title", "DOUBLE IT?", 60, {0.5f, 1}, {860, 110}, {0, -20});
  Icon(scene, &x2->transform, "coin", "coin", {0.5f, 0.5f}, {90, 90}, {-170, 120}, kGold);
  offer->Earn_Txt =
      Label(scene, &x2->transform, "Earn_Txt", "+0", 80, {0.5f, 0.5f}, {360, 120}, {40, 120});
  // Needs the text made just above, as the animator goes on the text's own object.
  offer->animatorZoom = AddZoom(offer->Earn_Txt->gameObject());
  VideoButton(scene, &x2->transform, "X2CoinDaily_Btn", "x2", {0.5f, 0.5f}, {400, 140}, {0, -70},
              Call(offer, &game::X2CoinDailyControl::PressX2CoinGiftByDay));
  zd::Button* no =
      MakeButton(scene, &x2->transform, "NoThanks_Btn", "NO THANKS", {0.5f, 0.5f}, {360, 100},
                 {0, -240}, Call(offer, &game::X2CoinDailyControl::PressNoThanks));
  if (auto* image = no->gameObject().GetComponent<zd::Image>()) image->color = kMuted;
  // Hidden until it is asked for; DailyControl gets a reference to it on the next line.
  x2->SetActive(false);
  daily->PanelX2CoinDaily = x2;
  return panel;
}

}  // namespace content
