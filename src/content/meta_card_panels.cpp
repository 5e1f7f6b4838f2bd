// The hero cards and their template, the hero unlock panel with its camera rig, the
// new-environment panel and the area panel.
#include <cmath>

#include "content/looks/hero_looks.h"
#include "content/meta_build.h"
#include "content/meta_panels.h"
#include "meta/buy_area_panel.h"
#include "meta/item_card_control.h"
#include "meta/list_card_control.h"
#include "meta/unlock_envi.h"
#include "meta/unlocked_item_player.h"
#include "meta/unlocked_player_control.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace content {

namespace {

using namespace content::ui;
using namespace content::meta_build;
using zd::Vec2;

// The list's grid uses this as its cell size. Five columns with gaps of 14 take 5 * 168 + 4 * 14 =
// 896 of the container's 920, and two rows with a gap of 24 take 524 of its 540, so a larger card
// needs a larger container.
constexpr Vec2 kCardSize{168, 250};
// Indexed by hero kind: 0 near, 1 far, 2 phep. kKindIcons below follows the same order, and
// Portraits reads both with one index and no range check.
constexpr zd::Color kKindColors[] = {
    {0.85f, 0.25f, 0.2f}, {0.2f, 0.55f, 0.9f}, {0.6f, 0.3f, 0.85f}};
constexpr const char* kKindIcons[] = {"sword", "arrow_up", "bolt"};
constexpr zd::Color kStarColor{1.0f, 0.85f, 0.25f};
// Behind the unlocked hero's model, in the panel and in its rig's picture.
constexpr zd::Color kModelViewColor{0.1f, 0.12f, 0.18f};

// Under the model a card shows: a soft disc of the kind's colour, brighter with the level.
std::vector<game::SpriteLook> Halos(int kind) {
  // One entry per hero level, in level order. The factor starts at 0.5 and grows by 0.04 a level,
  // so index 0 gives 0.5 and index 5 gives 0.7 of the kind's colour, while the alpha stays at 0.9.
  std::vector<game::SpriteLook> out;
  const zd::Color c = HeroKindColor(kind);
  for (size_t level = 0; level < MetaTuning::kHeroLevels; ++level) {
    const float f = 0.5f + 0.04f * static_cast<float>(level);
    out.push_back({"", {c.r * f, c.g * f, c.b * f, 0.9f}});
  }
  return out;
}

// The heroes of the cards in view, standing in a rig of their own where each card's
// picture is: one orthographic camera sees them all, and its picture, clear where no model
// stands, lies over the cards. Rebuilt when the cards change (a tab, a new unlock).
class CardModels : public zd::Behaviour {
 public:
  // These four are filled in by BuildCardListPanel. They are handles, so an object that has been
  // destroyed reads as null, and LateUpdate then does nothing for that frame.
  zd::Handle<zd::GameObject> cards;    // the cards' container
  zd::Handle<zd::GameObject> picture;  // the camera picture over it
  zd::Handle<zd::GameObject> group;    // the rig's model group
  zd::Handle<zd::Camera> camera;

  // Measures where the unlocked cards stand on screen, and rebuilds the models only if that list
  // differs from the one they were last built for. Cards may therefore be added, removed, moved or
  // levelled up without telling this class.
  void LateUpdate() override {
    zd::GameObject* c = cards.Get();
    zd::GameObject* p = picture.Get();
    zd::GameObject* g = group.Get();
    zd::Camera* cam = camera.Get();
    if (!c || !p || !g || !cam) return;
    const zd::Rect view = zd::RectTransform::Of(*p).ScreenRect();
    // The sizes are divisors below, so a picture without an area ends the frame here and leaves
    // the present models alone.
    if (view.width <= 0 || view.height <= 0) return;
    std::vector<Slot> now;
    for (int i = 0; i < c->transform.childCount(); ++i) {
      zd::GameObject& card = c->transform.GetChild(i)->gameObject();
      const zd::Transform* unlocked = card.transform.Find("UnlockedPanel");
      const auto* item =
          unlocked ? unlocked->gameObject().GetComponent<game::UnlockedItemPlayer>() : nullptr;
      // The test of item must come before the last one: item is null whenever "UnlockedPanel" was
      // not found, and this keeps unlocked from being used as a null pointer.
      if (!card.activeSelf() || !item || !unlocked->gameObject().activeSelf()) continue;
      const zd::Rect r = zd::RectTransform::Of(card).ScreenRect();
      // indexLevel counts from 0 while the hero looks count from 1, hence the + 1. Positions are
      // kept as fractions of the picture, which makes them independent of the screen's scale: a
      // card 168 wide whose left edge is 12 into a 920 wide picture gets x = (12 + 84) / 920,
      // about 0.104.
      now.push_back({static_cast<int>(item->typePlayer), item->indexLevel + 1,
                     (r.x + r.width * 0.5f - view.x) / view.width, (r.y - view.y) / view.height,
                     r.height / view.height});
    }
    // With no unlocked card in view both lists are empty and nothing happens. When the last one
    // goes away, the lists differ and the loop below clears its model.
    if (now == shown_) return;
    shown_ = now;
    // Runs from the last child to the first, so the indexes still to be visited stay valid even if
    // a destroyed child leaves the list at once.
    for (int i = g->transform.childCount() - 1; i >= 0; --i)
      zd::Engine::Get().Destroy(&g->transform.GetChild(i)->gameObject());
    // Picture fractions to the camera's frame: the view spans 2 x size high.
    const float h = 2 * cam->orthographicSize, w = h * view.width / view.height;
    // With size 3 the view is 6 units high, and a 920 x 540 picture makes it about 10.2 wide. A
    // 250 high card is 0.463 of the picture, so its hero stands 0.463 * 6 * 0.46, about 1.28 units
    // tall. Taking 0.5 off the fractions puts the origin at the picture's centre, where the model
    // group sits on the camera's axis.
    for (const Slot& s : shown_) {
      zd::GameObject* hero = zd::Engine::Get().scene.CreateObject("cardHero", &g->transform);
      const float tall = s.height * h * kModelShare;
      hero->transform.localPosition = {(s.x - 0.5f) * w, (s.y + s.height * kFeet - 0.5f) * h, 0};
      hero->transform.SetLocalEulerAngles({0, 180, 0});  // facing the camera
      // Dividing by the look's own height makes heroes of every kind and level equally tall on
      // equal cards.
      hero->transform.localScale = zd::Vec3::One() * (tall / HeroLookHeight(s.kind, s.level));
      BuildHeroLook(*hero, s.kind, s.level);
    }
  }

 private:
  // Of the card's height: where the feet stand, and how tall the model is with its badge.
  static constexpr float kFeet = 0.47f, kModelShare = 0.46f;
  struct Slot {
    int kind, level;
    float x, y, height;  // the card's centre x, bottom y and height, as picture fractions
    bool operator==(const Slot& o) const {
      // The tolerance keeps rounding noise in the layout from rebuilding the models each frame; it
      // is a little under one unit on a 920 wide picture. The comparison is with the slots last
      // built, so a slow drift still adds up and triggers a rebuild.
      return kind == o.kind && level == o.level && std::fabs(x - o.x) < 1e-3f &&
             std::fabs(y - o.y) < 1e-3f && std::fabs(height - o.height) < 1e-3f;
    }
  };
  // The slots the present models were built for, replaced only on a rebuild. Empty at first, so
  // the first unlocked card seen causes one.
  std::vector<Slot> shown_;
};

// Portraits by level: the kind's mark, brighter with the level.
std::vector<game::SpriteLook> Portraits(int kind) {
  // The same scheme as Halos but brighter and opaque: index 0 gives 0.7 of the kind's colour and
  // index 5 gives 0.9. The kind must be 0, 1 or 2, as it indexes the tables directly.
  std::vector<game::SpriteLook> out;
  const zd::Color c = kKindColors[kind];
  for (size_t level = 0; level < MetaTuning::kHeroLevels; ++level) {
    const float f = 0.7f + 0.04f * static_cast<float>(level);
    out.push_back({kKindIcons[kind], {c.r * f, c.g * f, c.b * f, 1}});
  }
  return out;
}

// `count` stars in a row, hidden until a level shows them.
std::vector<zd::Handle<zd::GameObject>> Stars(zd::Scene& scene, zd::Transform* parent, int count,
                                              float size, float y) {
  // The handles come back in order from left to right, so an index in the list is also a star's
  // place in the row.
  std::vector<zd::Handle<zd::GameObject>> out;
  zd::GameObject* row = Widget(scene, parent, "listStars", {0.5f, 0.5f},
                               {size * static_cast<float>(count), size}, {0, y});
  for (int i = 0; i < count; ++i) {
    // Centres the row on its parent for odd and even counts alike. Ten stars of size 15 run from
    // (0 - 4.5) * 15 = -67.5 to 67.5. Each is drawn at 0.9 of its step, which leaves a small gap
    // between neighbours.
    float x = (static_cast<float>(i) - (static_cast<float>(count) - 1) / 2) * size;
    zd::Image* star = Icon(scene, &row->transform, "star" + std::to_string(i), "star", {0.5f, 0.5f},
                           {size * 0.9f, size * 0.9f}, {x, 0}, kStarColor);
    star->gameObject().SetActive(false);
    out.push_back(&star->gameObject());
  }
  return out;
}

// Both faces fill the same card: "UnlockedPanel" starts shown and "LockPanel" hidden, and
// ItemCardControl is given the two. CardModels finds the first by its name and reads the kind and
// level from its UnlockedItemPlayer, so renaming it would leave the card without a model.
zd::GameObject* BuildCard(zd::Scene& scene, zd::Transform* parent, const MetaTuning& tuning) {
  zd::GameObject* card = Widget(scene, parent, "ItemMyCard", {0.5f, 0.5f}, kCardSize);
  AddImage(*card, {0.2f, 0.23f, 0.32f});
  auto* item = card->AddComponent<game::ItemCardControl>();

  zd::GameObject* unlocked = Stretch(scene, &card->transform, "UnlockedPanel");
  auto* view = unlocked->AddComponent<game::UnlockedItemPlayer>();
  view->listNamePlayerNear = tuning.heroNamesNear;
  view->listNamePlayerFar = tuning.heroNamesFar;
  view->listNamePlayerPhep = tuning.heroNamesPhep;
  // The arguments are the kind indexes, so near, far and phep must stay in the order 0, 1, 2.
  view->listLogoPlayerNearImg = Halos(0);
  view->listLogoPlayerFarImg = Halos(1);
  view->listLogoPlayerPhepImg = Halos(2);
  // The hero's model stands on this disc (the list's rig draws it, see CardModels).
  view->LogoPlayer_Img = Picture(scene, &unlocked->transform, "LogoPlayer_Img",
                                 view->listLogoPlayerNearImg[0], {0.5f, 1}, {130, 130}, {0, -8});
  view->LogoPlayer_Img->shape = zd::ImageShape::Circle;
  view->NamePlayer_Txt = Label(scene, &unlocked->transform, "NamePlayer_Txt", "", 24, {0.5f, 0.5f},
                               {160, 40}, {0, -36});
  zd::GameObject* bar =
      Widget(scene, &unlocked->transform, "LevelBar", {0.5f, 0}, {140, 16}, {0, 46});
  AddImage(*bar, {0.1f, 0.1f, 0.15f}, false)->raycastTarget = false;
  zd::GameObject* fill = scene.CreateObject("LevelBar_Rect", &bar->transform);
  zd::RectTransform& fillRect = zd::RectTransform::Of(*fill);
  fillRect.Stretch();
  fillRect.pivot = {0, 0.5f};
  // Comes after Stretch, because it narrows the filled area again: the bar's fill is set by the
  // right anchor, and 0.1 covers the first 14 of the 140 units.
  fillRect.SetAnchors({0, 0}, {0.1f, 1});
  AddImage(*fill, kStarColor, false)->raycastTarget = false;
  view->LevelBar_Rect = &fillRect;
  // Ten stars of 15 make a row 150 wide, which fits within the card's 168.
  view->listStars = Stars(scene, &unlocked->transform, 10, 15, -95);

  zd::GameObject* locked = Stretch(scene, &card->transform, "LockPanel");
  AddImage(*locked, {0.08f, 0.09f, 0.12f});
  Icon(scene, &locked->transform, "lock", "lock", {0.5f, 0.5f}, {90, 90}, {}, kMuted);
  locked->SetActive(false);

  item->UnlockedPanel = unlocked;
  item->LockPanel = locked;
  return card;
}

}  // namespace

void RegisterMetaTemplates(zd::Engine& engine, const MetaTuning& tuning) {
  // The lambda holds its own copy of the tuning, because the template can be built long after the
  // caller's object is gone.
  engine.prefabs.Register(kItemMyCardPath, [tuning](zd::Scene& scene, zd::Transform* parent) {
    return BuildCard(scene, parent, tuning);
  });
}

// The name also names the rig, and the picture finds its camera by that name, so two lists in one
// scene need different names as well as different rig indexes.
zd::GameObject* BuildCardListPanel(zd::Scene& scene, zd::Transform* canvas, std::string name,
                                   std::string title, int rigIndex) {
  zd::GameObject* box = nullptr;
  zd::GameObject* panel =
      MakePanel(scene, canvas, std::move(name), std::move(title), {980, 1100}, &box);
  auto* list = panel->AddComponent<game::ListCardControl>();
  list->ItemMyCard = kItemMyCardPath;
  list->listImgSelected = {{"", {0.3f, 0.33f, 0.42f}}, {"", kButtonColor}};
  CloseButton(scene, *box, Call(list, &game::ListCardControl::PressClose));

  const char* tabs[] = {"NEAR", "FAR", "MAGE"};
  // Runs parallel to tabs: entry i is the action of tab i. The tab images are pushed in the same
  // order, so all three agree on the index.
  void (game::ListCardControl::*press[])() = {&game::ListCardControl::PressATKNear,
                                              &game::ListCardControl::PressATKFar,
                                              &game::ListCardControl::PressATKPhep};
  for (int i = 0; i < 3; ++i) {
    zd::Button* tab =
        MakeButton(scene, &box->transform, std::string("Tab_") + tabs[i], tabs[i], {0.5f, 1},
                   {280, 100}, {(static_cast<float>(i) - 1) * 300, -170}, Call(list, press[i]));
    list->ListImg_Btn.push_back(tab->gameObject().GetComponent<zd::Image>());
  }
  zd::GameObject* cards =
      Widget(scene, &box->transform, "ParentItemCard", {0.5f, 0.5f}, {920, 540}, {0, -120});
  auto* grid = cards->AddComponent<zd::GridLayoutGroup>();
  grid->cellSize = kCardSize;
  grid->spacing = {14, 24};
  grid->constraint = zd::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 5;
  grid->childAlignment = zd::Alignment::UpperCenter;
  list->ParentItemCard = cards;

  // The cards' heroes from their own models: a rig below the field, far from the new-hero
  // panel's, and its picture over the cards.
  zd::GameObject* rig = scene.CreateObject(panel->name + "Camera");
  // A list's camera sees about 10.2 units across, so rigs 40 apart never show each other's heroes.
  rig->transform.localPosition = {40.0f * static_cast<float>(rigIndex), -200, 0};
  auto* camera = rig->AddComponent<zd::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 3;
  // The clear background lets the cards show through wherever no hero stands.
  camera->backgroundAlpha = 0;
  zd::GameObject* models = scene.CreateObject("cardModels", &rig->transform);
  models->transform.localPosition = {0, 0, 10};
  // Must keep the size and position of "ParentItemCard" above. It is created after the container
  // so that it lies over the cards, and takes no presses so that they still reach them.
  zd::GameObject* picture =
      Widget(scene, &box->transform, "CardModels_Img", {0.5f, 0.5f}, {920, 540}, {0, -120});
  zd::Image* rigPicture = AddImage(*picture, {1, 1, 1}, false);
  rigPicture->sprite = "camera:" + rig->name;
  rigPicture->raycastTarget = false;
  auto* sync = panel->AddComponent<CardModels>();
  sync->cards = cards;
  sync->picture = picture;
  sync->group = models;
  sync->camera = camera;
  return panel;
}

zd::GameObject* BuildUnlockedPlayerPanel(zd::Scene& scene, zd::Transform* canvas,
                                         const MetaTuning& tuning) {
  // The rig: a camera of its own, away from the field, looking at the model group.
  zd::GameObject* rig = scene.CreateObject("newHeroCameraUI");
  rig->transform.localPosition = tuning.heroRigPosition;
  auto* camera = rig->AddComponent<zd::Camera>();
  camera->fieldOfView = tuning.heroRigFieldOfView;
  camera->backgroundColor = {kModelViewColor.r, kModelViewColor.g, kModelViewColor.b};
  // Named by the control's own constant, so the rig built here and the control agree on what the
  // group is called.
  zd::GameObject* group =
      scene.CreateObject(game::UnlockedPlayerControl::kModelGroup, &rig->transform);
  group->transform.localPosition = tuning.heroModelOffset;
  group->transform.SetLocalEulerAngles({0, 180, 0});  // facing the camera

  zd::GameObject* box = nullptr;
  zd::GameObject* panel =
      MakePanel(scene, canvas, "UnlockedPlayerPanel", "NEW HERO", {860, 1200}, &box);
  auto* control = panel->AddComponent<game::UnlockedPlayerControl>();
  // The rig is a root object and not a child of the panel, so hiding the panel does not hide the
  // rig; the control is given it separately.
  control->newHeroCameraUI = rig;
  control->modelScale = tuning.unlockedHeroModelScale;
  control->listNamePlayerNear = tuning.heroNamesNear;
  control->listNamePlayerFar = tuning.heroNamesFar;
  control->listNamePlayerPhep = tuning.heroNamesPhep;
  zd::GameObject* view =
      Widget(scene, &box->transform, "ModelView", {0.5f, 0.5f}, {600, 600}, {0, 140});
  // The same colour as the rig camera's background, so the picture has no visible edge against the
  // view.
  AddImage(*view, kModelViewColor)->raycastTarget = false;
  control->listLogoPlayerNearImg = Portraits(0);
  control->listLogoPlayerFarImg = Portraits(1);
  control->listLogoPlayerPhepImg = Portraits(2);
  control->LogoPlayer_Img =
      Picture(scene, &view->transform, "LogoPlayer_Img", control->listLogoPlayerNearImg[0],
              {0.5f, 0.5f}, {360, 360}, {});
  // The rig's picture over the portrait: the renderer draws the camera named by the sprite
  // here, on the view's own colour; without a renderer the portrait stands in.
  zd::GameObject* picture = Stretch(scene, &view->transform, "ModelCamera_Img");
  zd::Image* rigPicture = AddImage(*picture, {1, 1, 1});
  // Must match the name given to the rig above, as the camera is found by it.
  rigPicture->sprite = "camera:newHeroCameraUI";
  rigPicture->raycastTarget = false;
  control->NamePlayer_Txt =
      Label(scene, &box->transform, "NamePlayer_Txt", "", 64, {0.5f, 0.5f}, {780, 100}, {0, -230});
  control->listStars = Stars(scene, &box->transform, 10, 60, -330);
  MakeButton(scene, &box->transform, "OK_Btn", "OK", {0.5f, 0.5f}, {320, 110}, {0, -470},
             Call(control, &game::UnlockedPlayerControl::PressClose));
  return panel;
}

zd::GameObject* BuildEnviPanel(zd::Scene& scene, zd::Transform* canvas) {
  zd::GameObject* box = nullptr;
  zd::GameObject* panel = MakePanel(scene, canvas, "EnviPanel", "NEW WORLD", {860, 1000}, &box);
  auto* envi = panel->AddComponent<game::UnlockEnvi>();
  // In the order of the environments in world_looks.h: green for the meadow, sand for the desert
  // and near white for the snowfield. The picture starts with the first.
  envi->listImageMap = {
      {"", {0.42f, 0.62f, 0.32f}}, {"", {0.80f, 0.68f, 0.45f}}, {"", {0.86f, 0.90f, 0.95f}}};
  zd::GameObject* map = Widget(scene, &box->transform, "MapImg", {0.5f, 0.5f}, {640, 560}, {0, 40});
  envi->MapImg = AddImage(*map, envi->listImageMap[0].color);
  MakeButton(scene, &box->transform, "OK_Btn", "OK", {0.5f, 0.5f}, {320, 110}, {0, -380},
             Call(envi, &game::UnlockEnvi::PressClose));
  // The corner button and OK share one action, so both ways out of the panel behave alike.
  CloseButton(scene, *box, Call(envi, &game::UnlockEnvi::PressClose));
  return panel;
}

zd::GameObject* BuildBuyAreaPanel(zd::Scene& scene, zd::Transform* canvas) {
  zd::GameObject* box = nullptr;
  zd::GameObject* panel = MakePanel(scene, canvas, "BuyArea_Panel", "NEW AREA", {860, 900}, &box);
  auto* area = panel->AddComponent<game::BuyAreaPanel>();
  CloseButton(scene, *box, Call(area, &game::BuyAreaPanel::PressClose));
  Icon(scene, &box->transform, "areaIcon", "plus", {0.5f, 0.5f}, {200, 200}, {0, 170}, kGold);
  zd::Button* buy =
      MakeButton(scene, &box->transform, "BuyAreaByCoin_Btn", "", {0.5f, 0.5f}, {420, 140},
                 {0, -60}, Call(area, &game::BuyAreaPanel::PressBuyAreaByCoin));
  // The coin takes the button's left part, from 20 to 100. The price, 260 wide and shifted right
  // by 40 on a 420 wide button, spans 120 to 380 and so stays clear of it.
  Icon(scene, &buy->gameObject().transform, "coin", "coin", {0, 0.5f}, {80, 80}, {20, 0}, kGold);
  area->Price_Txt = Label(scene, &buy->gameObject().transform, "Price_Txt", "100", 56, {0.5f, 0.5f},
                          {260, 100}, {40, 0});
  VideoButton(scene, &box->transform, "BuyAreaVideo_Btn", "FREE", {0.5f, 0.5f}, {420, 140},
              {0, -240}, Call(area, &game::BuyAreaPanel::PressBuyArea_VideoAds));
  return panel;
}

}  // namespace content
