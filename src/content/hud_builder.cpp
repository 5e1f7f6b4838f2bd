#include "content/hud_builder.h"

#include "content/ui_widgets.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_toggle.h"
#include "session/idle_hero_game_manager.h"
#include "ui/alert_panel.h"
#include "ui/scratch_overlay.h"
#include "ui/ui_controller.h"

namespace content {

namespace {

using zd::Vec2;
using namespace content::ui;

constexpr zd::Color kPassed{0.35f, 0.8f, 0.35f};
constexpr zd::Color kCurrent{0.98f, 0.62f, 0.16f};
constexpr zd::Color kAhead{0.45f, 0.45f, 0.5f};
constexpr int kLevelImages = 10;

// Calls an operation of the display through its handle, so a listener never outlives it.
std::function<void()> OnUi(zd::Handle<game::UIController> ui, void (game::UIController::*op)()) {
  return [ui, op] {
    if (ui) (ui.Get()->*op)();
  };
}

std::function<void()> Hide(zd::GameObject* panel) {
  zd::Handle<zd::GameObject> h(panel);
  return [h] {
    if (h) h->SetActive(false);
  };
}

void AddCloseButton(zd::Scene& scene, zd::GameObject* box, std::function<void()> onClick) {
  MakeButton(scene, &box->transform, "Close_Btn", "", {1, 1}, {100, 100}, {-16, -16},
             std::move(onClick), "close");
}

void BuildMainMenu(zd::Scene& scene, zd::Transform* canvas, game::UIController& ui,
                   zd::Handle<game::idleHeroGameManager> session) {
  zd::Handle<game::UIController> h(&ui);
  zd::GameObject* menu = Stretch(scene, canvas, "mainMunGrp");
  ui.mainMunGrp = menu;

  zd::GameObject* stage =
      Widget(scene, &menu->transform, "StageCounter", {0.5f, 1}, {420, 90}, {0, -40});
  AddImage(*stage, kPanelColor);
  zd::GameObject* num = Stretch(scene, &stage->transform, "LvelNum");
  AddText(*num, "WAVE 1", 52);

  zd::GameObject* process =
      Widget(scene, &menu->transform, "levelProcess", {0.5f, 1}, {1000, 220}, {0, -150});
  ui.LevelProccess_Txt =
      Label(scene, &process->transform, "LevelProccess_Txt", "WAVE 1", 44, {0.5f, 1}, {600, 70});
  for (int i = 0; i < kLevelImages; ++i) {
    float x = (static_cast<float>(i) - (kLevelImages - 1) / 2.0f) * 72.0f;
    zd::GameObject* item = Widget(scene, &process->transform, "itemLv" + std::to_string(i),
                                  {0.5f, 0.5f}, {56, 56}, {x, -20});
    zd::Image* image = AddImage(*item, kAhead, false);
    image->shape = zd::ImageShape::Circle;
    ui.listItemLvImg.push_back(image);
  }
  zd::GameObject* current =
      Widget(scene, &process->transform, "CurrentMapImg", {0, 0.5f}, {110, 110}, {0, -20});
  ui.CurrentMapImg = AddImage(*current, kPassed);
  zd::GameObject* next =
      Widget(scene, &process->transform, "NextMapImg", {1, 0.5f}, {110, 110}, {0, -20});
  ui.NextMapImg = AddImage(*next, kAhead);

  MakeButton(scene, &menu->transform, "Battle_Btn", "BATTLE", {0.5f, 0}, {440, 150}, {0, 300},
             [session] {
               if (session) session->startCurrGame();
             });
  MakeButton(scene, &menu->transform, "Setting_Btn", "", {0, 1}, {110, 110}, {30, -40},
             OnUi(h, &game::UIController::openSettingMenu), "settings");
  MakeButton(scene, &menu->transform, "MyCard_Btn", "", {0, 0.5f}, {130, 130}, {30, 220},
             OnUi(h, &game::UIController::PressMyCard), "card");
  MakeButton(scene, &menu->transform, "Spin_Btn", "", {0, 0.5f}, {130, 130}, {30, 60},
             OnUi(h, &game::UIController::OpenSpinPanel), "star");
  MakeButton(scene, &menu->transform, "Daily_Btn", "", {0, 0.5f}, {130, 130}, {30, -100},
             OnUi(h, &game::UIController::OpenDailyPanel), "gift");
  MakeButton(scene, &menu->transform, "Upgrade_Btn", "", {1, 0.5f}, {130, 130}, {-30, 220},
             OnUi(h, &game::UIController::OpenUpgradePanel), "fire");
}

void BuildFightDisplay(zd::Scene& scene, zd::Transform* canvas, game::UIController& ui) {
  zd::GameObject* fight = Stretch(scene, canvas, "gamestateGrp");
  ui.gamestateGrp = fight;

  zd::GameObject* state =
      Widget(scene, &fight->transform, "fightStateGrp", {0.5f, 1}, {520, 90}, {0, -40});
  ui.fightStateGrp = state;
  AddImage(*state, kPanelColor);
  zd::GameObject* fightTxt = Stretch(scene, &state->transform, "LevelFight_Txt");
  ui.LevelFight_Txt = AddText(*fightTxt, "WAVE 1", 52);

  zd::GameObject* progress =
      Widget(scene, &fight->transform, "progressGrp", {0.5f, 1}, {820, 50}, {0, -160});
  zd::GameObject* sliderObj = Stretch(scene, &progress->transform, "Slider");
  AddImage(*sliderObj, {0.2f, 0.22f, 0.3f});
  auto* slider = sliderObj->AddComponent<zd::Slider>();
  slider->interactable = false;
  zd::GameObject* fill = Stretch(scene, &sliderObj->transform, "Fill");
  AddImage(*fill, kPassed)->raycastTarget = false;
  slider->fillRect = &zd::RectTransform::Of(*fill);
  slider->SetValueWithoutNotify(0);

  zd::GameObject* power =
      Widget(scene, &fight->transform, "powerGrp", {0.5f, 0}, {600, 90}, {0, 180});
  AddImage(*power, kPanelColor);
  zd::GameObject* arrow = Widget(scene, &power->transform, "arrow", {0.5f, 0.5f}, {70, 70});
  zd::Image* arrowImage = AddImage(*arrow, kCurrent, false);
  arrowImage->shape = zd::ImageShape::Icon;
  arrowImage->icon = "arrow_up";
  auto* pulse = arrow->AddComponent<zd::TweenAnimation>();
  pulse->animationId = "arrow";
  pulse->kind = zd::TweenKind::Scale;
  pulse->endValue = {1.25f, 1.25f, 1};
  pulse->duration = 0.4f;
  pulse->loops = 2;
  pulse->loopType = zd::LoopType::Yoyo;
  zd::GameObject* mask = Stretch(scene, &power->transform, "powerIntervalMask");
  AddImage(*mask, kCoverColor);
  mask->SetActive(false);

  zd::GameObject* boss =
      Widget(scene, &fight->transform, "bossInfor", {0.5f, 0.5f}, {700, 130}, {0, 420});
  AddImage(*boss, {0.6f, 0.1f, 0.1f, 0.85f});
  zd::GameObject* bossTxt = Stretch(scene, &boss->transform, "bossTxt");
  AddText(*bossTxt, "BOSS", 80);
  auto* bossPop = boss->AddComponent<zd::TweenAnimation>();
  bossPop->animationId = "bossInfor";
  bossPop->kind = zd::TweenKind::Scale;
  bossPop->endValue = {1.15f, 1.15f, 1};
  bossPop->duration = 0.3f;
  bossPop->loops = 4;
  bossPop->loopType = zd::LoopType::Yoyo;
  boss->SetActive(false);

  fight->SetActive(false);
}

void BuildResultMenu(zd::Scene& scene, zd::Transform* canvas, game::UIController& ui) {
  zd::GameObject* result = Stretch(scene, canvas, "resultMenu");
  AddImage(*result, {0.05f, 0.07f, 0.12f, 0.92f}, false);
  ui.resultMenu = result;
  zd::GameObject* win =
      Widget(scene, &result->transform, "winGrp", {0.5f, 0.5f}, {600, 200}, {0, 300});
  Label(scene, &win->transform, "moneyNum", "+0", 72, {0.5f, 0.5f}, {600, 120});
  win->SetActive(false);
  zd::GameObject* lose =
      Widget(scene, &result->transform, "looseGrp", {0.5f, 0.5f}, {600, 200}, {0, 300});
  Label(scene, &lose->transform, "moneyNum", "+0", 72, {0.5f, 0.5f}, {600, 120});
  lose->SetActive(false);
  result->SetActive(false);
}

void BuildSettings(zd::Scene& scene, zd::Transform* canvas, game::UIController& ui) {
  zd::GameObject* box = nullptr;
  zd::GameObject* panel = MakePanel(scene, canvas, "settingMenuObj", "SETTINGS", {860, 760}, &box);
  ui.settingMenuObj = panel;
  ui.musicOptionBtn = MakeToggle(scene, &box->transform, "musicOptionBtn", "MUSIC", {0, 160});
  ui.soundOptionBtn = MakeToggle(scene, &box->transform, "soundOptionBtn", "SOUND", {0, 0});
  ui.vibrateOptionBtn =
      MakeToggle(scene, &box->transform, "vibrateOptionBtn", "VIBRATION", {0, -160});
  zd::GameObject* bgOn =
      Stretch(scene, &ui.soundOptionBtn->gameObject().transform, "Background_on");
  AddImage(*bgOn, {0.35f, 0.8f, 0.35f, 0.5f})->raycastTarget = false;
  AddCloseButton(scene, box, Hide(panel));
}

void BuildPanels(zd::Scene& scene, zd::Transform* canvas, game::UIController& ui) {
  zd::Handle<game::UIController> h(&ui);
  struct Spec {
    const char* name;
    const char* title;
    zd::Handle<zd::GameObject> game::UIController::*field;
    void (game::UIController::*close)();  // nullptr: the close button hides the panel
    bool closable;
  };
  const Spec panels[] = {
      {"WinPanel", "VICTORY", &game::UIController::WinPanel, nullptr, false},
      {"LosePanel", "DEFEAT", &game::UIController::LosePanel, nullptr, false},
      {"BonusLevelPanel", "BONUS LEVEL", &game::UIController::BonusLevelPanel, nullptr, false},
      {"UpgradePanel", "GUN SHOP", &game::UIController::UpgradePanel,
       &game::UIController::CloseUpgradePanel, true},
      {"SpinPanel", "LUCKY WHEEL", &game::UIController::SpinPanel,
       &game::UIController::CloseSpinPanel, true},
      {"DailyPanel", "DAILY GIFT", &game::UIController::DailyPanel,
       &game::UIController::CloseDailyPanel, true},
      {"MyCardPanel", "MY HEROES", &game::UIController::MyCardPanel,
       &game::UIController::CloseMyCardPanel, true},
      {"ListCardPanel", "HEROES", &game::UIController::ListCardPanel, nullptr, true},
      {"EnviPanel", "NEW WORLD", &game::UIController::EnviPanel, nullptr, true},
      {"BuyArea_Panel", "NEW AREA", &game::UIController::BuyArea_Panel, nullptr, true},
      {"UnlockedPlayerPanel", "NEW HERO", &game::UIController::UnlockedPlayerPanel, nullptr, true},
      {"UnlockGunPanel", "NEW GUN", &game::UIController::UnlockGunPanel, nullptr, true},
      {"TutorialShoot_Panel", "TAP TO SHOOT", &game::UIController::TutorialShoot_Panel, nullptr,
       false},
  };
  for (const Spec& p : panels) {
    zd::GameObject* box = nullptr;
    zd::GameObject* panel = MakePanel(scene, canvas, p.name, p.title, {900, 1000}, &box);
    ui.*(p.field) = panel;
    if (p.closable) AddCloseButton(scene, box, p.close ? OnUi(h, p.close) : Hide(panel));
  }
  if (zd::GameObject* win = ui.WinPanel.Get()) {
    zd::GameObject* box = &win->transform.Find("box")->gameObject();
    ui.X2CoinWin_Btn = MakeButton(scene, &box->transform, "X2CoinWin_Btn", "x2", {0.5f, 0},
                                  {300, 120}, {0, 60}, {}, "video");
  }

  zd::GameObject* alertBox = nullptr;
  zd::GameObject* alert = MakePanel(scene, canvas, "AlertPanel", "", {860, 420}, &alertBox);
  auto* alertPanel = alert->AddComponent<game::AlertPanel>();
  alertPanel->Alert_Txt =
      Label(scene, &alertBox->transform, "Alert_Txt", "", 48, {0.5f, 0.5f}, {780, 200}, {0, 10});
  zd::Handle<game::AlertPanel> alertHandle(alertPanel);
  AddCloseButton(scene, alertBox, [alertHandle] {
    if (alertHandle) alertHandle->PressCloseAlert();
  });
  ui.AlertPanel = alert;
}

}  // namespace

game::UIController* BuildHud(zd::Scene& scene, zd::Handle<game::idleHeroGameManager> session) {
  zd::GameObject* controller = scene.CreateObject("UIController");
  auto* ui = controller->AddComponent<game::UIController>();
  ui->listStatusLv_Img = {{"", kPassed}, {"", kCurrent}, {"", kAhead}};
  ui->listImageMap = {
      {"", {0.42f, 0.62f, 0.32f}}, {"", {0.80f, 0.68f, 0.45f}}, {"", {0.86f, 0.90f, 0.95f}}};

  zd::GameObject* canvasObj = scene.CreateObject("Canvas");
  auto* canvas = canvasObj->AddComponent<zd::Canvas>();
  canvas->referenceResolution = {1080, 1920};
  ui->canvasGrp = canvasObj;
  zd::Transform* root = &canvasObj->transform;

  BuildMainMenu(scene, root, *ui, session);
  BuildFightDisplay(scene, root, *ui);

  zd::GameObject* coins = Widget(scene, root, "coinTxtGrp", {1, 1}, {320, 90}, {-30, -40});
  AddImage(*coins, kPanelColor);
  zd::GameObject* coinIcon =
      Widget(scene, &coins->transform, "coinIcon", {0, 0.5f}, {70, 70}, {10, 0});
  zd::Image* icon = AddImage(*coinIcon, {0.98f, 0.8f, 0.2f}, false);
  icon->shape = zd::ImageShape::Icon;
  icon->icon = "coin";
  Label(scene, &coins->transform, "moneyNum", "0", 52, {1, 0.5f}, {220, 90}, {-16, 0});

  zd::GameObject* autoBtn =
      &MakeButton(scene, root, "Auto_Btn", "AUTO", {1, 0}, {170, 170}, {-40, 300}, {})
           ->gameObject();
  autoBtn->SetActive(false);
  ui->Auto_Btn = autoBtn;

  zd::GameObject* scratch = Stretch(scene, root, "scratchEffect");
  AddImage(*scratch, {0.8f, 0.1f, 0.1f, 0.35f}, false)->raycastTarget = false;
  scratch->AddComponent<game::ScratchOverlay>();
  scratch->SetActive(false);
  ui->scratchEffect = scratch;

  BuildResultMenu(scene, root, *ui);
  BuildSettings(scene, root, *ui);
  BuildPanels(scene, root, *ui);
  return ui;
}

}  // namespace content
