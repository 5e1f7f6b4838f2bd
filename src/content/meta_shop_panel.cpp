// The gun shop: eight guns to unlock and choose, three upgrades of the chosen gun.
#include "content/meta_build.h"
#include "content/meta_panels.h"
#include "meta/upgrade_gun.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/particle_effect.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "ui/ui_controller.h"

namespace content {

namespace {

using namespace content::ui;
using namespace content::meta_build;
using game::UpgradeGun;
using zd::Vec2;

constexpr zd::Color kFrameNormal{0.22f, 0.26f, 0.36f};
constexpr zd::Color kFrameSelected{0.98f, 0.72f, 0.2f};
// With eight guns this makes two rows.
constexpr int kColumns = 4;

// Builds one tile and appends its frame, buy button, price and video button to the shop's lists.
// Those lists are looked up by gun number, so the tiles must be built once each, in ascending
// order from 0.
void BuildGunTile(zd::Scene& scene, zd::Transform* parent, UpgradeGun& shop, int gun,
                  const MetaTuning& tuning) {
  const int row = gun / kColumns;
  const int column = gun % kColumns;
  // Columns are centred by subtracting 1.5, half of kColumns - 1, so that number has to change
  // with the column count. Gun 6 is row 1, column 2, and lands at {117.5, -150}. A pitch of 235
  // leaves 20 units between tiles 215 wide.
  const Vec2 at{(static_cast<float>(column) - 1.5f) * 235.0f,
                150.0f - 300.0f * static_cast<float>(row)};
  zd::GameObject* tile =
      Widget(scene, parent, "Gun" + std::to_string(gun), {0.5f, 0.5f}, {215, 280}, at);
  shop.listImageFrameGun.push_back(AddImage(*tile, kFrameNormal));
  // The whole tile is a button for choosing the gun; the number is bound here, so one method
  // serves every tile. The buy and video buttons are children with handlers of their own.
  tile->AddComponent<zd::Button>()->onClick.AddListener(
      Call(&shop, &UpgradeGun::PressChooseGunByIndex, gun));
  Icon(scene, &tile->transform, "icon", kGunIcons[gun % kGunIconCount], {0.5f, 1}, {180, 140},
       {0, -16}, zd::Color::White());
  // A names list shorter than the gun count gives an empty label instead of a read past its end.
  const std::string name = static_cast<size_t>(gun) < tuning.gunNames.size()
                               ? tuning.gunNames[static_cast<size_t>(gun)]
                               : "";
  Label(scene, &tile->transform, "Name_Txt", name, 26, {0.5f, 0.5f}, {210, 44}, {0, -30});

  zd::Button* buy = MakeButton(scene, &tile->transform, "BuyGun_Btn", "", {0.5f, 0}, {190, 70},
                               {0, 12}, Call(&shop, &UpgradeGun::PressBuyGunByIndex, gun));
  Icon(scene, &buy->gameObject().transform, "coin", "coin", {0, 0.5f}, {44, 44}, {10, 0}, kGold);
  zd::Text* price = Label(scene, &buy->gameObject().transform, "Price_Txt", "0", 32, {0.5f, 0.5f},
                          {120, 60}, {20, 0});
  shop.listBuyGun.push_back(&buy->gameObject());
  shop.listPriceGun_Txt.push_back(price);
  zd::Button* video =
      VideoButton(scene, &tile->transform, "VideoAdsGun_Btn", "FREE", {0.5f, 0}, {190, 70}, {0, 12},
                  Call(&shop, &UpgradeGun::PressVideoAdsGunByIndex, gun));
  shop.listVideoAdsGun.push_back(&video->gameObject());
  // The video button covers the same rectangle as the buy button, so it starts hidden. Whatever
  // shows one must hide the other, and both lists give it the objects to do so.
  video->gameObject().SetActive(false);
}

// What differs between the upgrade rows. The member pointers name the shop's handlers and fields,
// so one builder can wire any upgrade without a switch.
struct RowSpec {
  const char* name;
  const char* title;
  void (UpgradeGun::*coin)();
  void (UpgradeGun::*video)();
  std::vector<zd::Handle<zd::GameObject>> UpgradeGun::*buttons;
  zd::Handle<zd::ParticleEffect> UpgradeGun::*effect;
};

// Builds one upgrade row and appends its description, level and price labels to the shop's shared
// lists. The order of the calls therefore fixes the indices: 0 for Bullet, 1 for Reload, 2 for
// Damage.
void BuildUpgradeRow(zd::Scene& scene, zd::Transform* parent, UpgradeGun& shop, const RowSpec& s,
                     float y) {
  zd::GameObject* row =
      Widget(scene, parent, std::string("Upgrade") + s.name, {0.5f, 0.5f}, {920, 220}, {0, y});
  AddImage(*row, {0.2f, 0.23f, 0.32f});
  Label(scene, &row->transform, "Title_Txt", s.title, 40, {0.5f, 0.5f}, {400, 60}, {-220, 62});
  shop.listDes_Txt.push_back(
      Label(scene, &row->transform, "Des_Txt", "", 60, {0.5f, 0.5f}, {400, 80}, {-220, -2}));
  shop.listLevel_Txt.push_back(Label(scene, &row->transform, "Level_Txt", "Level 1", 34,
                                     {0.5f, 0.5f}, {400, 50}, {-220, -68}));

  zd::Button* coin = MakeButton(scene, &row->transform, std::string("Buy") + s.name + "_Btn", "",
                                {0.5f, 0.5f}, {340, 130}, {230, 0}, Call(&shop, s.coin));
  Icon(scene, &coin->gameObject().transform, "coin", "coin", {0, 0.5f}, {64, 64}, {20, 0}, kGold);
  shop.listCoin_Txt.push_back(Label(scene, &coin->gameObject().transform, "Coin_Txt", "300", 48,
                                    {0.5f, 0.5f}, {230, 90}, {40, 0}));
  zd::Button* video = VideoButton(scene, &row->transform, std::string("Buy") + s.name + "Video_Btn",
                                  "FREE", {0.5f, 0.5f}, {340, 130}, {230, 0}, Call(&shop, s.video));
  // It shares its place with the coin button, which is the one visible at the start.
  video->gameObject().SetActive(false);
  // Unlike the shared lists above, this list belongs to one upgrade and is assigned whole: the
  // coin button at index 0, the video button at index 1.
  shop.*(s.buttons) = {&coin->gameObject(), &video->gameObject()};

  zd::GameObject* fx =
      Widget(scene, &row->transform, std::string(s.name) + "Effect", {0.5f, 0.5f}, {100, 100});
  auto* effect = fx->AddComponent<zd::ParticleEffect>();
  // The effect stays idle until something plays it, then gives a single burst of 30 particles, as
  // its steady rate is zero.
  effect->playOnAwake = false;
  effect->duration = 0.6f;
  effect->burstCount = 30;
  effect->emissionRate = 0;
  effect->startColor = kGold;
  shop.*(s.effect) = effect;
}

}  // namespace

// Creates the shop component first, since the tiles and rows write into its lists and bind their
// buttons to it.
zd::GameObject* BuildGunShopPanel(zd::Scene& scene, zd::Transform* canvas, game::UIController& ui,
                                  const MetaTuning& tuning) {
  zd::GameObject* box = nullptr;
  zd::GameObject* panel = MakePanel(scene, canvas, "UpgradePanel", "GUN SHOP", {1000, 1760}, &box);
  auto* shop = panel->AddComponent<UpgradeGun>();
  shop->priceUnlockGun = tuning.priceUnlockGun;
  // Index 0 is the frame of an ordinary tile and index 1 that of the selected one. The tiles
  // themselves are built with the ordinary colour.
  shop->listImgStatusSelect = {{"", kFrameNormal}, {"", kFrameSelected}};
  // Closing goes through the UI controller, not through the shop.
  CloseButton(scene, *box, Call(&ui, &game::UIController::CloseUpgradePanel));

  zd::GameObject* guns = Widget(scene, &box->transform, "Guns", {0.5f, 0.5f}, {980, 620}, {0, 420});
  for (int gun = 0; gun < static_cast<int>(MetaTuning::kGuns); ++gun)
    BuildGunTile(scene, &guns->transform, *shop, gun, tuning);

  // The order of this table is the order on screen and also the index order in the shop's label
  // lists, so a new row belongs at the end.
  const RowSpec rows[] = {
      {"Bullet", "MAGAZINE", &UpgradeGun::PressBuyBullet, &UpgradeGun::PressBuyBullet_VideoAds,
       &UpgradeGun::listBullet_Btn, &UpgradeGun::BulletEffect},
      {"Reload", "RELOAD", &UpgradeGun::PressBuyReload, &UpgradeGun::PressBuyReload_VideoAds,
       &UpgradeGun::listReload_Btn, &UpgradeGun::ReloadEffect},
      {"Damage", "DAMAGE", &UpgradeGun::PressBuyDamage, &UpgradeGun::PressBuyDamage_VideoAds,
       &UpgradeGun::listDamage_Btn, &UpgradeGun::DamageEffect},
  };
  // The rows land at -180, -420 and -660. A step of 240 leaves 20 units between rows 220 high, and
  // the last one ends at -770, inside the box's lower edge at -880.
  float y = -180;
  for (const RowSpec& r : rows) {
    BuildUpgradeRow(scene, &box->transform, *shop, r, y);
    y -= 240;
  }
  return panel;
}

}  // namespace content
