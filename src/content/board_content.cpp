/*
 * Builds the interactive side of the hero board. AddBoardCell turns an area into a trigger cell
 * with a hint, while RegisterBoardTemplates wraps the hero factories so that later copies carry
 * their board parts. BuildBoardControls adds the drag object, the link line for bonus levels and
 * the free hero panel, whose handles it leaves in the UIController. The template step has to
 * follow the registration of the hero templates, because it wraps only those it finds.
 */
#include "content/board_content.h"

#include <string>

#include "board/drag_player.h"
#include "board/hero_board_contacts.h"
#include "board/item_grid_control.h"
#include "board/link_player_control.h"
#include "board/new_hero_control.h"
#include "content/collision_layers.h"
#include "content/game_templates.h"
#include "content/ui_widgets.h"
#include "platform/engine.h"
#include "platform/model.h"
#include "platform/physics.h"
#include "platform/ui/canvas.h"
#include "platform/ui/poly_line.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "session/idle_hero_game_manager.h"
#include "ui/ui_controller.h"

namespace content {

namespace {

using namespace content::ui;

constexpr float kUnitsPerWorld = 100;  // canvas units in one world unit
constexpr float kHintHeight = 1.7f;
constexpr float kHintTilt = 55;  // faces the menu camera
constexpr zd::Color kHintColor{0.98f, 0.62f, 0.16f, 0.95f};
constexpr zd::Color kLinkColor{1.0f, 0.85f, 0.25f};
// The hero body shape when a template has none (the combat parts normally add it).
constexpr float kBodyRadius = 0.3f;
constexpr float kBodyHeight = 1.4f;

void AddHint(zd::Scene& scene, zd::GameObject& area) {
  zd::GameObject* hint = scene.CreateObject("CanvasArea", &area.transform);
  hint->transform.localPosition = {0, kHintHeight, 0};
  hint->transform.SetLocalEulerAngles({kHintTilt, 0, 0});
  // The canvas is laid out in canvas units, so 180 by 80 becomes 1.8 by 0.8 world units.
  hint->transform.localScale = zd::Vec3::One() * (1 / kUnitsPerWorld);
  auto* canvas = hint->AddComponent<zd::Canvas>();
  canvas->worldSpace = true;
  canvas->worldSize = {180, 80};
  // Not a raycast target, so the hint's background does not catch taps meant for what lies behind
  // it.
  AddImage(*hint, kHintColor)->raycastTarget = false;
  zd::GameObject* label = Stretch(scene, &hint->transform, "hintTxt");
  AddText(*label, "TAP TO BUY", 30);
}

void AddBoardParts(zd::GameObject& hero) {
  // The contacts component marks a hero as done, so running this twice on one hero changes
  // nothing.
  if (hero.GetComponent<game::HeroBoardContacts>()) return;
  // A tag or collider that the template already set is kept; these are only defaults.
  if (hero.tag == "Untagged") hero.tag = "Player";
  if (!hero.GetComponent<zd::Collider>()) {
    auto* body = hero.AddComponent<zd::CapsuleCollider>();
    body->isTrigger = true;
    // Half the height, 0.7, puts the lower end of the capsule at the hero's origin.
    body->center = {0, kBodyHeight / 2, 0};
    body->radius = kBodyRadius;
    body->height = kBodyHeight;
  }
  hero.AddComponent<game::HeroBoardContacts>();
}

// Needs ui.canvasGrp to be set; BuildBoardControls checks that before calling.
void BuildNewHeroPanel(zd::Scene& scene, game::UIController& ui,
                       const std::vector<HeroLook>& looks) {
  zd::GameObject* box = nullptr;
  zd::GameObject* panel =
      MakePanel(scene, &ui.canvasGrp->transform, "NewHero_Panel", "FREE HERO", {860, 900}, &box);
  auto* control = panel->AddComponent<game::NewHero_Control>();
  control->Name_Txt = Label(scene, &box->transform, "Name_Txt", "STEEL MAN", 60, {0.5f, 0.5f},
                            {700, 100}, {0, 170});
  zd::GameObject* picture =
      Widget(scene, &box->transform, "Hero_Img", {0.5f, 0.5f}, {260, 260}, {0, -50});
  zd::Image* image = AddImage(*picture, zd::Color::White(), false);
  image->shape = zd::ImageShape::Icon;
  image->raycastTarget = false;
  control->Hero_Img = image;
  const char* icons[] = {"sword", "arrow_up", "bolt"};
  // There are always three icons; with only two looks the third one is white.
  for (size_t k = 0; k < 3; ++k)
    control->listImageIcon.push_back(
        {icons[k], k < looks.size() ? looks[k].color : zd::Color::White()});

  // The click captures a handle, not the reference, so a click after the controller is gone does
  // nothing.
  zd::Handle<game::UIController> h(&ui);
  zd::Button* claim =
      MakeButton(scene, &box->transform, "Claim_Btn", "CLAIM", {0.5f, 0}, {380, 130}, {0, 70}, [h] {
        if (h) h->clickClaimHeroBtn();
      });
  control->Claim_Btn = &claim->gameObject();
  // Without a free area the claim waits; the player may close the panel instead.
  zd::Handle<zd::GameObject> shown(panel);
  MakeButton(
      scene, &box->transform, "Close_Btn", "", {1, 1}, {100, 100}, {-16, -16},
      [shown] {
        if (shown) shown->SetActive(false);
      },
      "close");
  // The controller and the panel's own control both keep the claim button; a rebuilt panel has to
  // set both again.
  ui.NewHero_Panel = panel;
  ui.Claim_Btn = &claim->gameObject();
}

}  // namespace

void AddBoardCell(zd::Scene& scene, zd::GameObject& area, int32_t n, float side,
                  zd::GameObject& tile) {
  area.tag = "Grid";
  area.layer = kBoardCellLayer;
  auto* volume = area.AddComponent<zd::BoxCollider>();
  volume->isTrigger = true;
  // Raised by half its height so that the volume stands on the area's origin instead of reaching
  // below it.
  volume->center = {0, kCellVolumeHeight / 2, 0};
  volume->size = {side * kCellVolumeShare, kCellVolumeHeight, side * kCellVolumeShare};
  auto* cell = area.AddComponent<game::ItemGridControl>();
  cell->areaID = n;
  cell->GroundMaterial = &tile;
  const auto* model = tile.GetComponent<zd::Model>();
  // The tile's colour at build time becomes entry 0, the normal look, followed by the selected and
  // merge colours. That order matters to whoever indexes the list. A tile without model parts gets
  // the default colour.
  const zd::Color normal = model && !model->parts.empty() ? model->parts[0].color : zd::Color{};
  cell->listGroundMaterial = {normal, kCellSelected, kCellMerge};
  AddHint(scene, area);
}

void RegisterBoardTemplates(zd::Engine& engine) {
  for (int kind = 0; kind < SceneTuning::kHeroKinds; ++kind)
    for (int level = 1; level <= kHeroLevels; ++level) {
      const std::string path = HeroTemplatePath(kind, level);
      const zd::PrefabFactory* found = engine.prefabs.Lookup(path);
      // Not every kind and level needs a template; those without one are passed over.
      if (!found) continue;
      zd::PrefabFactory inner = *found;  // copied: Register replaces the stored one
      // The new factory runs the old one first and then adds the parts to its result; a null
      // result is passed on as it is. Wrapping a path again is harmless, since AddBoardParts stops
      // at a hero that already has its contacts.
      engine.prefabs.Register(path, [inner](zd::Scene& scene, zd::Transform* parent) {
        zd::GameObject* g = inner(scene, parent);
        if (g) AddBoardParts(*g);
        return g;
      });
    }
}

void BuildBoardControls(zd::Scene& scene, game::idleHeroGameManager& session,
                        game::UIController& ui, bool isBonus, const std::vector<HeroLook>& looks) {
  zd::GameObject* dragObj = scene.CreateObject("DragPlayer");
  auto* drag = dragObj->AddComponent<game::DragPlayer>();
  // If the group or the path under it is missing, parentMergeArea stays unset and the drag object
  // exists all the same.
  if (session.sceneGrp)
    if (zd::Transform* board = session.sceneGrp->transform.Find("BaseZandroveGrp/mergeArea"))
      drag->parentMergeArea = &board->gameObject();

  if (isBonus) {
    zd::GameObject* linkObj = scene.CreateObject("LinkPlayerControl");
    auto* link = linkObj->AddComponent<game::LinkPlayerControl>();
    zd::GameObject* lineObj = scene.CreateObject("lineRenderer", &linkObj->transform);
    auto* line = lineObj->AddComponent<zd::PolyLine>();
    line->SetWidth(kLinkLineWidth);
    line->SetColor(kLinkColor);
    link->lineRenderer = line;
  }

  // Without a canvas there is no panel, and the controller's panel and button handles keep their
  // former values.
  if (ui.canvasGrp) BuildNewHeroPanel(scene, ui, looks);
}

}  // namespace content
