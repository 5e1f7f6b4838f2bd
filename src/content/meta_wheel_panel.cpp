// The fortune wheel panel: the wheel of twelve sectors, the prize panel and the offer to
// double the prize.
#include "content/meta_build.h"
#include "content/meta_panels.h"
#include "meta/fortune_wheel_manager.h"
#include "meta/x2_coin_spin_control.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "ui/ui_controller.h"

namespace content {

namespace {

using namespace content::ui;
using namespace content::meta_build;
using game::FortuneWheelManager;
using zd::Vec2;

constexpr float kWheelRadius = 340;
constexpr zd::Color kSectorColors[] = {
    {0.95f, 0.4f, 0.35f}, {0.98f, 0.78f, 0.25f}, {0.3f, 0.65f, 0.95f}};

// Builds the disc and its sectors as children of one object, so turning that object turns slices
// and labels together. It sits 40 units above the middle of its parent, which the pointer's
// position has to allow for.
zd::GameObject* BuildWheel(zd::Scene& scene, zd::Transform* parent) {
  zd::GameObject* circle =
      Widget(scene, parent, "Circle", {0.5f, 0.5f}, {2 * kWheelRadius, 2 * kWheelRadius}, {0, 40});
  const float span = 360.0f / FortuneWheelManager::kSectors;
  for (int k = 0; k < FortuneWheelManager::kSectors; ++k) {
    // The sector drawn with angle A rests under the pointer at the top: it is painted
    // A degrees counter-clockwise from the top.
    const float drawn = span * static_cast<float>(k + 1);
    // Turns the counter-clockwise angle into a clockwise one. The first sector has drawn = 30 and
    // centre = 330; the last has drawn = 360 and centre = 0, right under the pointer.
    const float centre = 360.0f - drawn;
    zd::GameObject* sector = Stretch(scene, &circle->transform, "Sector" + std::to_string(k + 1));
    // 0.2588 and 0.9659 are the sine and cosine of 15 degrees, half of a 30 degree sector, so the
    // label lies on its middle line at about {62, 230}. They hold for twelve sectors only.
    zd::GameObject* label = Widget(scene, &sector->transform, "Prize_Txt", {0.5f, 0.5f}, {160, 70},
                                   {kWheelRadius * 0.7f * 0.2588f, kWheelRadius * 0.7f * 0.9659f});
    // The label asks the manager for the prize of the angle at which this sector rests, so the
    // painted amounts come from the manager's own mapping and need no second table here.
    const int32_t prize = FortuneWheelManager::PrizeForRestingAngle(
        FortuneWheelManager::RestingAngleForSector(drawn));
    AddText(*label, FortuneWheelManager::FormatNumber(prize), 40);
    // Twelve is a multiple of three, so no two neighbours share a colour, not even the last and
    // the first.
    zd::Image* slice = AddImage(*sector, kSectorColors[k % 3], false);
    slice->shape = zd::ImageShape::Circle;
    slice->fillMethod = zd::FillMethod::Radial360;
    slice->SetFillAmount(1.0f / FortuneWheelManager::kSectors);
    slice->raycastTarget = false;
    // The slice begins at its own top and runs clockwise, so it is turned to half a span before
    // its centre. The first sector is turned by -315 and covers 315 to 345 degrees, centred on
    // 330; the last is turned by +15 and straddles the top.
    sector->transform.SetLocalEulerAngles({0, 0, -(centre - span / 2)});
  }
  return circle;
}

}  // namespace

// Builds the whole spin screen and fills the manager's fields with the objects it works on. The
// wheel view, prize panel, popup and doubling offer are siblings under one panel, which is
// returned switched off.
zd::GameObject* BuildSpinPanel(zd::Scene& scene, zd::Transform* canvas, game::UIController& ui) {
  zd::GameObject* panel = Stretch(scene, canvas, "SpinPanel");
  AddImage(*panel, kCoverColor, false);
  // The manager has its own object beside the views, so hiding one of them does not deactivate it.
  // It still goes inactive with the whole panel.
  zd::GameObject* managerObj = scene.CreateObject("FortuneWheelManager", &panel->transform);
  auto* wheel = managerObj->AddComponent<FortuneWheelManager>();

  // The wheel view.
  zd::GameObject* spin = Widget(scene, &panel->transform, "PanelSpin", {0.5f, 0.5f}, {1000, 1300});
  AddImage(*spin, kPanelColor);
  wheel->PanelSpin = spin;
  Label(scene, &spin->transform, "title", "LUCKY WHEEL", 64, {0.5f, 1}, {1000, 120}, {0, -20});
  CloseButton(scene, *spin, Call(&ui, &game::UIController::CloseSpinPanel));
  wheel->Circle = BuildWheel(scene, &spin->transform);
  // The height is the wheel's offset of 40, plus its radius of 340, plus 20, which puts the
  // pointer at 400, just above the rim.
  Icon(scene, &spin->transform, "Pointer", "arrow_down", {0.5f, 0.5f}, {90, 90},
       {0, 40 + kWheelRadius + 20}, zd::Color::White());
  zd::Button* turn =
      MakeButton(scene, &spin->transform, "TurnButton", "SPIN", {0.5f, 0.5f}, {420, 150}, {0, -430},
                 Call(wheel, &FortuneWheelManager::TurnWheel));
  // This button is white, so its label is darkened to stay readable. Both lookups are guarded and
  // simply skip the recolouring when nothing is found.
  if (auto* image = turn->gameObject().GetComponent<zd::Image>()) image->color = zd::Color::White();
  if (zd::Transform* l = turn->gameObject().transform.Find("label"))
    if (auto* t = l->gameObject().GetComponent<zd::Text>()) t->color = {0.2f, 0.2f, 0.3f};
  wheel->TurnButton = turn;
  // Icon returns the image component, while the manager keeps the object that carries it; the
  // address taken here is that of the game object.
  wheel->VideoAds = &Icon(scene, &turn->gameObject().transform, "VideoAds", "video", {0, 0.5f},
                          {90, 90}, {60, 0}, kVideoColor)
                         ->gameObject();
  zd::GameObject* left =
      Widget(scene, &turn->gameObject().transform, "LuotQuay_Txt", {1, 0.5f}, {100, 100}, {-60, 0});
  zd::Image* leftBg = AddImage(*left, kBadgeColor, false);
  leftBg->shape = zd::ImageShape::Circle;
  leftBg->raycastTarget = false;
  // The number is a child of the round badge. The manager gets both, the text to write the count
  // and the badge object to show or hide it as a whole.
  zd::GameObject* count = Stretch(scene, &left->transform, "_NumberTurnSpinText");
  wheel->_NumberTurnSpinText = AddText(*count, "0", 48);
  wheel->LuotQuay_Txt = left;
  wheel->_imageNoticeLuckySpin =
      Badge(scene, &turn->gameObject().transform, "_imageNoticeLuckySpin");
  zd::GameObject* dailyHint =
      Widget(scene, &spin->transform, "DailyHint", {0, 1}, {110, 110}, {70, -70});
  Icon(scene, &dailyHint->transform, "gift", "gift", {0.5f, 0.5f}, {90, 90}, {}, kGold);
  wheel->_imageNoticeDaily = Badge(scene, &dailyHint->transform, "_imageNoticeDaily");

  // The prize panel.
  zd::GameObject* lucky = Widget(scene, &panel->transform, "PanelLucky", {0.5f, 0.5f}, {860, 700});
  AddImage(*lucky, kPanelColor);
  Icon(scene, &lucky->transform, "coin", "coin", {0.5f, 0.5f}, {200, 200}, {0, 140}, kGold);
  wheel->quantity =
      Label(scene, &lucky->transform, "quantity", "", 44, {0.5f, 0.5f}, {800, 140}, {0, -40});
  MakeButton(scene, &lucky->transform, "Claim_Btn", "CLAIM", {0.5f, 0.5f}, {400, 130}, {0, -220},
             Call(wheel, &FortuneWheelManager::PressClamLucky));
  // Hidden until a prize is to be shown; the manager keeps the object to switch it on.
  lucky->SetActive(false);
  wheel->PanelLucky = lucky;

  zd::GameObject* popup =
      Widget(scene, &panel->transform, "PanelPopupMap", {0.5f, 1}, {600, 110}, {0, -120});
  AddImage(*popup, kGold);
  zd::GameObject* popupTxt = Stretch(scene, &popup->transform, "Popup_Txt");
  AddText(*popupTxt, "LUCKY!", 56, {0.3f, 0.2f, 0.1f});
  popup->SetActive(false);
  wheel->PanelPopupMap = popup;

  // The doubling offer.
  zd::GameObject* x2 =
      Widget(scene, &panel->transform, "PanelX2CoinSpin", {0.5f, 0.5f}, {860, 760});
  AddImage(*x2, kPanelColor);
  // This control sits on the offer panel itself, so unlike the manager it is inactive whenever its
  // view is hidden.
  auto* offer = x2->AddComponent<game::X2CoinSpinControl>();
  Label(scene, &x2->transform, "title", "DOUBLE IT?", 60, {0.5f, 1}, {860, 110}, {0, -20});
  Icon(scene, &x2->transform, "coin", "coin", {0.5f, 0.5f}, {90, 90}, {-170, 120}, kGold);
  offer->Earn_Txt =
      Label(scene, &x2->transform, "Earn_Txt", "+0", 80, {0.5f, 0.5f}, {360, 120}, {40, 120});
  // Needs Earn_Txt from the statement above, because the animator is added to that label's object.
  offer->animatorZoom = AddZoom(offer->Earn_Txt->gameObject());
  VideoButton(scene, &x2->transform, "X2CoinSpin_Btn", "x2", {0.5f, 0.5f}, {400, 140}, {0, -70},
              Call(offer, &game::X2CoinSpinControl::PressX2CoinSpinLucky));
  zd::Button* no =
      MakeButton(scene, &x2->transform, "NoThanks_Btn", "NO THANKS", {0.5f, 0.5f}, {360, 100},
                 {0, -240}, Call(offer, &game::X2CoinSpinControl::PressNoThanks));
  if (auto* image = no->gameObject().GetComponent<zd::Image>()) image->color = kMuted;
  x2->SetActive(false);
  wheel->PanelX2CoinSpin = x2;

  // Switched off last, after the prize panel, popup and offer were switched off in their own
  // right. Activating the panel later therefore shows the wheel view alone.
  panel->SetActive(false);
  return panel;
}

}  // namespace content
