// The win and lose panels with their multiplier ring, the gun offer and the bonus offer.
#include <cmath>
#include <vector>

#include "content/meta_build.h"
#include "content/meta_panels.h"
#include "meta/bonus_lv_panel.h"
#include "meta/defeat_hint.h"
#include "meta/kim_spin_control.h"
#include "meta/unlock_gun_control.h"
#include "meta/win_lose_control.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "ui/coin_flight.h"
#include "ui/reveal_after.h"

namespace content {

namespace {

using namespace content::ui;
using namespace content::meta_build;
using zd::Vec2;

constexpr float kPi = 3.14159265358979f;
constexpr zd::Color kSegmentColors[] = {
    {0.95f, 0.45f, 0.2f}, {0.25f, 0.55f, 0.9f}, {0.35f, 0.75f, 0.35f}, {0.7f, 0.35f, 0.85f}};
constexpr zd::Color kResultCover{0, 0, 0, 0.25f};
constexpr zd::Color kWinBanner{0.98f, 0.66f, 0.16f};
constexpr zd::Color kLoseBanner{0.7f, 0.16f, 0.18f};
constexpr zd::Color kLoseBox{0.22f, 0.1f, 0.13f, 0.98f};
constexpr zd::Color kOfferCover{0.03f, 0.04f, 0.08f, 0.92f};
// The gun offer waits this long after the win panel, which opens it, before it shows.
constexpr float kOfferDelay = 2.5f;
constexpr int kArcPoints = 7;  // with the centre, a wedge stays within eight points
// The lose ring's triggers sit apart from the win ring's (the transform's position is not
// used for the layout), so the two pointers can never meet the other's segments.
constexpr float kLoseRingTriggerOffset = 5000;

// Measured clockwise from the top, so sine gives x and cosine gives y, the reverse of the usual
// pairing: 0 degrees is {0, radius} and 90 degrees is {radius, 0}.
Vec2 OnCircle(float clockwiseFromTopDegrees, float radius) {
  float a = clockwiseFromTopDegrees * kPi / 180.0f;
  return {radius * std::sin(a), radius * std::cos(a)};
}

// A wedge from the top, `span` degrees clockwise, in the segment's own frame.
std::vector<Vec2> Wedge(float span, float radius) {
  std::vector<Vec2> points;
  // At 180 degrees, the span of a two-segment ring, the centre would lie on the straight edge
  // between the first and last arc points, so it is left out. Narrower wedges need it as their
  // corner.
  if (span < 180.0f) points.push_back({0, 0});
  // Dividing by kArcPoints - 1 puts the first point at 0 degrees and the last exactly at `span`.
  // For a 45 degree wedge the seven points are 7.5 degrees apart.
  for (int k = 0; k < kArcPoints; ++k)
    points.push_back(OnCircle(span * static_cast<float>(k) / (kArcPoints - 1), radius));
  return points;
}

// Builds the segments and the pointer that turns over them, and returns the pointer's control for
// the panel to keep. The pointer carries a small circle collider and every segment a wedge
// collider, so the drawn slices and the colliders must cover the same angles.
game::KimSpinControl* BuildRing(zd::Scene& scene, zd::Transform* parent, bool isWin,
                                const MetaTuning& tuning) {
  const float r = tuning.ringRadius;
  zd::GameObject* ring =
      Widget(scene, parent, "MultiplierRing", {0.5f, 0.5f}, {2 * r, 2 * r}, {0, 90});
  ring->transform.localPosition = {isWin ? 0.0f : kLoseRingTriggerOffset, 0, 0};
  // The list must not be empty, because the span is a division by its size. Eight multipliers give
  // 45 degrees a segment.
  const size_t n = tuning.multiplierSegments.size();
  const float span = 360.0f / static_cast<float>(n);
  for (size_t i = 0; i < n; ++i) {
    // The label sits on the middle line of the wedge at 0.7 of the radius: with a 45 degree span
    // and a radius of 300 that is OnCircle(22.5, 210), about {80, 194}. It is set in the piece's
    // own frame and turns with it.
    zd::GameObject* piece = Stretch(scene, &ring->transform, "Piece Holder " + std::to_string(i));
    // The label first: the pointer reads the segment's first child.
    zd::GameObject* label = Widget(scene, &piece->transform, "label", {0.5f, 0.5f}, {160, 90},
                                   OnCircle(span / 2, r * 0.7f));
    AddText(*label, "X" + std::to_string(tuning.multiplierSegments[i]), 56);
    // The four colours repeat along the ring, so the eight default segments use each of them
    // twice.
    zd::Image* slice = AddImage(*piece, kSegmentColors[i % 4], false);
    slice->shape = zd::ImageShape::Circle;
    slice->fillMethod = zd::FillMethod::Radial360;
    // The filled share of the circle equals the wedge's angle: 1/8 of a turn is the same 45
    // degrees that Wedge receives below.
    slice->SetFillAmount(1.0f / static_cast<float>(n));
    slice->raycastTarget = false;
    // A negative z angle turns clockwise. Segment 2 of eight is turned by -90 and covers 90 to 135
    // degrees from the top, which keeps the list's order clockwise.
    piece->transform.SetLocalEulerAngles({0, 0, -span * static_cast<float>(i)});
    // The points are in the piece's own frame and the piece is already turned, so every segment
    // takes the same wedge.
    piece->AddComponent<zd::PolygonCollider2D>()->points = Wedge(span, r);
  }
  zd::GameObject* kim = Stretch(scene, &ring->transform, "kimSpinControl");
  auto* pointer = kim->AddComponent<game::KimSpinControl>();
  kim->transform.SetLocalEulerAngles({0, 0, -span / 2});  // starts over the first segment
  // The collider is off the pivot, so it sweeps a circle as the pointer turns. At a radius of 300
  // its centre is 234 out and it reaches from 218 to 250, well inside the wedges' outer edge.
  auto* tip = kim->AddComponent<zd::CircleCollider2D>();
  tip->offset = {0, r * 0.78f};
  tip->radius = 16;
  zd::GameObject* needle =
      Widget(scene, &kim->transform, "Needle", {0.5f, 0.5f}, {18, r * 0.8f}, {0, r * 0.4f});
  AddImage(*needle, kGold, false)->raycastTarget = false;
  Icon(scene, &kim->transform, "Tip", "arrow_up", {0.5f, 0.5f}, {80, 80}, {0, r * 0.8f}, kGold);
  zd::GameObject* hub = Widget(scene, &kim->transform, "Hub", {0.5f, 0.5f}, {70, 70});
  zd::Image* hubImage = AddImage(*hub, kGold, false);
  hubImage->shape = zd::ImageShape::Circle;
  hubImage->raycastTarget = false;
  return pointer;
}

}  // namespace

// Builds either result panel from one layout. `isWin` picks the name, title, box height, banner
// and the place of the ring's triggers, and is stored in the control; the defeat panel also gets
// its hint line.
zd::GameObject* BuildResultPanel(zd::Scene& scene, zd::Transform* canvas, bool isWin,
                                 const MetaTuning& tuning) {
  zd::GameObject* box = nullptr;
  zd::GameObject* panel =
      MakePanel(scene, canvas, isWin ? "WinPanel" : "LosePanel", isWin ? "VICTORY" : "DEFEAT",
                {960, isWin ? 1400.0f : 1520.0f}, &box);
  auto* control = panel->AddComponent<game::WinLoseControl>();
  control->isWin = isWin;
  // The result backdrop dims the field already: the panel's own cover stays light.
  if (auto* cover = panel->GetComponent<zd::Image>()) cover->color = kResultCover;
  // A gold banner for a win; a defeat in dark red, with a hint of what to do next.
  zd::GameObject* banner =
      Widget(scene, &box->transform, "banner", {0.5f, 1}, {640, 130}, {0, -14});
  // The banner is created after MakePanel has filled the box, so it is moved to the front of the
  // child order to be drawn behind the title. It takes no raycasts, being decoration.
  AddImage(*banner, isWin ? kWinBanner : kLoseBanner)->raycastTarget = false;
  banner->transform.SetAsFirstSibling();
  Icon(scene, &banner->transform, "bannerIcon", isWin ? "trophy" : "heart", {0, 0.5f}, {96, 96},
       {18, 0}, isWin ? zd::Color::White() : kMuted);
  if (!isWin) {
    // The hint starts empty and is handed to DefeatHint, which holds the text to fill. The win
    // panel has neither the label nor the component.
    if (auto* image = box->GetComponent<zd::Image>()) image->color = kLoseBox;
    zd::Text* hint =
        Label(scene, &box->transform, "Hint_Txt", "", 40, {0.5f, 0}, {900, 80}, {0, 14});
    hint->color = {1.0f, 0.86f, 0.6f};
    panel->AddComponent<game::DefeatHint>()->text = hint;
  }

  Icon(scene, &box->transform, "coinIcon", "coin", {0.5f, 0.5f}, {90, 90}, {-220, 470}, kGold);
  // This label has to exist before the next two statements: the zoom animator is put on its
  // object, and CoinsOnShow takes that object as its starting point.
  control->CoinEarned_Txt = Label(scene, &box->transform, "CoinEarned_Txt", "+0", 90, {0.5f, 0.5f},
                                  {420, 120}, {40, 470});
  control->animatorZoom = AddZoom(control->CoinEarned_Txt->gameObject());
  panel->AddComponent<game::CoinsOnShow>()->from = &control->CoinEarned_Txt->gameObject();

  // Links the pointer to the control whose button handlers are bound further down.
  control->kimSpinControl = BuildRing(scene, &box->transform, isWin, tuning);

  Icon(scene, &box->transform, "mulCoinIcon", "coin", {0.5f, 0.5f}, {70, 70}, {-170, -290}, kGold);
  control->ValueMulCoin_Txt = Label(scene, &box->transform, "ValueMulCoin_Txt", "0", 64,
                                    {0.5f, 0.5f}, {320, 90}, {30, -290});

  zd::Button* mul =
      VideoButton(scene, &box->transform, "ClampMul_Btn", "CLAIM", {0.5f, 0.5f}, {520, 140},
                  {0, -430}, Call(control, &game::WinLoseControl::PressClampMulCoin_VideoAds));
  // The button has two handlers. This one runs as the finger goes down, before the click handler
  // bound above, so the rotation is dealt with ahead of the claim.
  mul->onPointerDown.AddListener(Call(control, &game::WinLoseControl::PointDown_StopRotate));
  zd::Button* replay =
      MakeButton(scene, &box->transform, "Replay_Btn", "NO THANKS", {0.5f, 0.5f}, {360, 100},
                 {0, -590}, Call(control, &game::WinLoseControl::PressReplay));
  if (auto* image = replay->gameObject().GetComponent<zd::Image>()) image->color = kMuted;
  return panel;
}

// Builds the offer shown over the win panel. RevealAfter gets the delay, the box and the cover, so
// the panel object itself can be active while its contents still wait.
zd::GameObject* BuildUnlockGunPanel(zd::Scene& scene, zd::Transform* canvas,
                                    const MetaTuning& tuning) {
  zd::GameObject* box = nullptr;
  zd::GameObject* panel = MakePanel(scene, canvas, "UnlockGunPanel", "NEW GUN", {860, 1000}, &box);
  auto* offer = panel->AddComponent<game::UnlockGunControl>();
  // Opaque, and second: the win panel shows its coins first.
  auto* cover = panel->GetComponent<zd::Image>();
  if (cover) cover->color = kOfferCover;
  if (auto* image = box->GetComponent<zd::Image>()) image->color.a = 1;
  auto* reveal = panel->AddComponent<game::RevealAfter>();
  reveal->delay = kOfferDelay;
  reveal->content = box;
  reveal->cover = cover;
  offer->NameGun = tuning.gunNames;
  // Keeps one icon for every name at the same index, as the two lists are read as pairs. When
  // there are more guns than icons, the icons start again from the first.
  for (size_t i = 0; i < tuning.gunNames.size(); ++i)
    offer->listIconGun.push_back({kGunIcons[i % kGunIconCount], zd::Color::White()});
  // Index 1 needs the loop above to have run and at least two gun names. The default list has
  // eight, and the tuning reader accepts no other length.
  offer->LogoGun_Img = Picture(scene, &box->transform, "LogoGun_Img", offer->listIconGun[1],
                               {0.5f, 0.5f}, {280, 280}, {0, 160});
  offer->Name_Txt =
      Label(scene, &box->transform, "Name_Txt", "", 64, {0.5f, 0.5f}, {760, 100}, {0, -40});
  VideoButton(scene, &box->transform, "UnlockGunWin_Btn", "UNLOCK", {0.5f, 0.5f}, {480, 140},
              {0, -200}, Call(offer, &game::UnlockGunControl::PressUnlockGunWin_VideoAds));
  zd::Button* no =
      MakeButton(scene, &box->transform, "NoThanks_Btn", "NO THANKS", {0.5f, 0.5f}, {360, 100},
                 {0, -350}, Call(offer, &game::UnlockGunControl::PressNoThanks));
  if (auto* image = no->gameObject().GetComponent<zd::Image>()) image->color = kMuted;
  return panel;
}

// Builds the bonus offer with two ways to start the level, free or by video, and a skip button.
zd::GameObject* BuildBonusLevelPanel(zd::Scene& scene, zd::Transform* canvas) {
  zd::GameObject* box = nullptr;
  zd::GameObject* panel =
      MakePanel(scene, canvas, "BonusLevelPanel", "BONUS LEVEL", {860, 1000}, &box);
  auto* offer = panel->AddComponent<game::BonusLvPanel>();
  Icon(scene, &box->transform, "bossIcon", "crown", {0.5f, 0.5f}, {240, 240}, {0, 200}, kGold);
  Label(scene, &box->transform, "Des_Txt", "BEAT THE BOSS FOR DOUBLE COINS", 44, {0.5f, 0.5f},
        {780, 100}, {0, 20});
  zd::Button* free =
      MakeButton(scene, &box->transform, "PlayFree_Btn", "PLAY FREE", {0.5f, 0.5f}, {480, 140},
                 {0, -160}, Call(offer, &game::BonusLvPanel::PressPlayNow_Free));
  zd::Button* video =
      VideoButton(scene, &box->transform, "PlayVideo_Btn", "PLAY", {0.5f, 0.5f}, {480, 140},
                  {0, -160}, Call(offer, &game::BonusLvPanel::PressBonusLevel_VideoAds));
  // Both play buttons have the same size and position, so only one of them should be visible at a
  // time. This function does not choose between them; it passes both to the control, free at index
  // 0 and video at index 1.
  offer->listBtnBonus = {&free->gameObject(), &video->gameObject()};
  zd::Button* skip = MakeButton(scene, &box->transform, "Skip_Btn", "SKIP", {0.5f, 0.5f},
                                {300, 100}, {0, -330}, Call(offer, &game::BonusLvPanel::PressSkip));
  if (auto* image = skip->gameObject().GetComponent<zd::Image>()) image->color = kMuted;
  return panel;
}

}  // namespace content
