/*
 * Builds the display's widgets in code and stores handles to them in the fields of one
 * UIController, whose operations most of the buttons then call. BuildHud comes first: it makes the
 * controller, the canvas and the widgets, and the order of its calls decides what is drawn over
 * what. FinishHud comes after the builders of the individual panels and puts a plain panel into
 * the fields they left empty. BuildSkillPoints works in the world instead of on the canvas and
 * needs the controller that BuildHud returns. Listeners hold handles, so a press after its target
 * is gone does nothing.
 */
#include "content/hud_builder.h"

#include <string>

#include "combat/freeze_all_enemies.h"
#include "content/combat_templates.h"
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
#include "ui/button_press.h"
#include "ui/canvas_fit.h"
#include "ui/hide_after.h"
#include "ui/ui_controller.h"

namespace content {

namespace {

using zd::Vec2;
using namespace content::ui;

// [SECTION] look

constexpr zd::Color kPassed{0.35f, 0.8f, 0.35f};
constexpr zd::Color kCurrent{0.98f, 0.62f, 0.16f};
constexpr zd::Color kAhead{0.45f, 0.45f, 0.5f};
constexpr zd::Color kBadge{0.08f, 0.1f, 0.16f, 0.9f};
constexpr zd::Color kGold{0.98f, 0.8f, 0.2f};
constexpr zd::Color kVideo{0.3f, 0.7f, 0.35f};
// Off and on tints of the auto-fire switch, stored in that order in listImgSelectedAuto.
constexpr zd::Color kAutoOff{0.42f, 0.45f, 0.52f};
constexpr zd::Color kAutoOn{0.3f, 0.75f, 0.35f};
constexpr zd::Color kHintColor{0.1f, 0.12f, 0.2f, 0.92f};
constexpr zd::Color kScratch{0.55f, 0.05f, 0.05f, 0.8f};

// [SECTION] layout: canvas units of the 1080 x 1920 reference, y up; each widget is
// placed by an anchor (also its pivot) and its pivot's offset from it. CanvasFit keeps
// the whole reference area on screen, so edge-anchored widgets hold on every shape.

constexpr float kMargin = 30;
// Top bar.
constexpr Vec2 kTopButton{110, 110};
constexpr Vec2 kStageSize{360, 100};
constexpr Vec2 kCoinSize{300, 100};
// Shared by the menu's wave plate, the fight's wave plate and the coin counter, so the row stays
// in line when the menu gives way to the fight.
constexpr float kTopBarY = -35;
// The level strip under the top bar: ten dots between the two map pictures.
constexpr Vec2 kStripSize{1000, 170};
// The strip reaches from 160 to 330 below the top edge; the side buttons start at 370, which
// leaves a gap of 40.
constexpr float kStripY = -160;
constexpr int kLevelImages = 10;
constexpr float kDotSize = 56;
// Centre to centre. Ten dots span 9 * 72 + 56 = 704 units, and the two map pictures leave 1000 - 2
// * 110 = 780 between them, so 38 stay free at either end. A larger step or more dots soon runs
// into the pictures.
constexpr float kDotStep = 72;
constexpr float kMapSize = 110;
// Menu buttons on both sides, clear of the board below them.
constexpr Vec2 kSideButton{130, 130};
constexpr float kSideFirstY = -370;
constexpr float kSideStep = 160;
// The buy row and the battle button at the bottom.
constexpr Vec2 kBuySize{310, 200};
// Centre to centre, so 310-wide buttons stand 20 apart. The row is 2 * 330 + 310 = 970 wide and
// fits the 1080 reference with 55 to spare on both sides.
constexpr float kBuyStep = 330;
// The battle button ends at 50 + 150 = 200, the buy row fills 240 to 440 and the merge hint starts
// at 470. Changing one of these heights means moving the widgets above it.
constexpr float kBuyY = 240;
constexpr Vec2 kBattleSize{460, 150};
constexpr float kBattleY = 50;
constexpr Vec2 kHintSize{900, 130};
constexpr float kMergeHintY = 470;
// Fight display.
constexpr Vec2 kProgressSize{800, 44};
// The wave plate ends 135 below the top edge, so the bar starts 25 units under it.
constexpr float kProgressY = -160;
constexpr Vec2 kPowerSize{560, 90};
constexpr float kPowerY = 60;
constexpr Vec2 kSkillSize{140, 140};
constexpr float kSkillFirstY = 750;  // robot; plane and freeze below it
// The bottoms of the three buttons lie at 750, 590 and 430. The lowest stays well above the
// auto-fire switch, which ends at 40 + 170 = 210 in the same corner.
constexpr float kSkillStep = 160;
constexpr Vec2 kAutoSize{170, 170};
// The lesson's arrow is placed from this and kAutoSize: its bottom is at 40 + 170 + 20 = 230, and
// its right edge at -30 - (170 - 100) / 2 = -65 from the canvas edge. That centres the 100-wide
// arrow over the 170-wide switch, both at -115.
constexpr float kAutoY = 40;
// Lesson pages of the fight, kept clear of the auto-fire switch.
constexpr Vec2 kLessonBox{860, 560};
// Offset of the box's centre from the middle of the canvas. At the reference height the box covers
// 960 + 380 - 280 = 1060 up to 1620, while the top skill button ends at 890.
constexpr float kLessonY = 380;  // above the skill column
// Settings: three switches, then the progress code buttons.
constexpr Vec2 kSettingsBox{860, 1040};
constexpr Vec2 kProgressButton{640, 120};

// Names and icons are indexed by hero kind, the same number that PressBuyPlayerByType receives, so
// both tables must keep the same order.
constexpr const char* kHeroNames[] = {"STEEL MAN", "BIO MAN", "MAGE MAN"};
constexpr const char* kHeroIcons[] = {"sword", "bolt", "fire"};

// Calls an operation of the display through its handle, so a listener never outlives it.
std::function<void()> OnUi(zd::Handle<game::UIController> ui, void (game::UIController::*op)()) {
  // The handle is tested at press time, but op is not: a null operation would be called through.
  // Callers without an operation use Hide instead, as AddStandIn does.
  return [ui, op] {
    if (ui) (ui.Get()->*op)();
  };
}

// Closes a panel by switching it off directly, without telling the controller. Use it where
// closing has no further work; panels with a close operation go through OnUi.
std::function<void()> Hide(zd::GameObject* panel) {
  zd::Handle<zd::GameObject> h(panel);
  return [h] {
    if (h) h->SetActive(false);
  };
}

// The button is a child of the box, so it sits 16 units inside the box's top right corner and
// disappears together with the panel.
void AddCloseButton(zd::Scene& scene, zd::GameObject* box, std::function<void()> onClick) {
  MakeButton(scene, &box->transform, "Close_Btn", "", {1, 1}, {100, 100}, {-16, -16},
             std::move(onClick), "close");
}

// Swells while held.
zd::Button* WithPress(zd::Button* button) {
  button->gameObject().AddComponent<game::ButtonPress>();
  return button;
}

// A caption along the bottom of a button.
void Caption(zd::Scene& scene, zd::Button* button, std::string text, int fontSize) {
  // The width is read once, while building, so the button must already have its final size; a
  // later resize does not carry over to the caption.
  const Vec2 size = zd::RectTransform::Of(button->gameObject()).sizeDelta;
  Label(scene, &button->transform(), "caption", std::move(text), fontSize, {0.5f, 0},
        {size.x, fontSize * 1.4f}, {0, 8});
}

// A dark rounded badge holding a coin and the price text; returns the text.
zd::Text* PriceBadge(zd::Scene& scene, zd::Transform* button, const std::string& textName) {
  // The parts fill the 220 units closely: the coin covers 12 to 60, and the 150-wide text covers
  // 60 to 210. Right alignment keeps the last digit in place as the price grows, but a long price
  // runs towards the coin.
  zd::GameObject* badge = Widget(scene, button, "priceBadge", {0.5f, 0}, {220, 64}, {0, 14});
  AddImage(*badge, kBadge)->raycastTarget = false;
  AddIcon(scene, &badge->transform, "coin", "coin", {0, 0.5f}, {48, 48}, {12, 0}, kGold);
  zd::Text* price =
      Label(scene, &badge->transform, textName, "100", 44, {1, 0.5f}, {150, 64}, {-10, 0});
  price->alignment = zd::Alignment::MiddleRight;
  return price;
}

// A video mark in place of the price: the reward comes after a video.
zd::GameObject* VideoMark(zd::Scene& scene, zd::Transform* parent, const std::string& name,
                          Vec2 anchor, Vec2 size, Vec2 position) {
  // Neither the mark nor the price badge is a raycast target, so a press on them is left to the
  // button they sit on.
  zd::GameObject* mark = Widget(scene, parent, name, anchor, size, position);
  AddImage(*mark, kVideo)->raycastTarget = false;
  AddIcon(scene, &mark->transform, "icon", "video", {0.5f, 0.5f}, size * 0.7f);
  return mark;
}

// [SECTION] main menu

void BuildLevelStrip(zd::Scene& scene, zd::Transform* menu, game::UIController& ui) {
  zd::GameObject* strip = Widget(scene, menu, "levelProcess", {0.5f, 1}, kStripSize, {0, kStripY});
  ui.LevelProccess_Txt =
      Label(scene, &strip->transform, "LevelProccess_Txt", "WAVE 1", 40, {0.5f, 1}, {600, 60});
  for (int i = 0; i < kLevelImages; ++i) {
    // Centres the row on the strip: dot 0 is at -4.5 * 72 = -324 and dot 9 at +324. The division
    // is by 2.0f because the integer 9 / 2 would give 4 and shift the row by half a step.
    const float x = (static_cast<float>(i) - (kLevelImages - 1) / 2.0f) * kDotStep;
    zd::GameObject* item = Widget(scene, &strip->transform, "listItemLvImg" + std::to_string(i),
                                  {0.5f, 0.5f}, {kDotSize, kDotSize}, {x, -25});
    zd::Image* image = AddImage(*item, kAhead, false);
    image->shape = zd::ImageShape::Circle;
    image->raycastTarget = false;
    // Pushed from left to right, so a dot's index in the list is its place in the strip.
    ui.listItemLvImg.push_back(image);
  }
  // The pictures hang on the strip's left and right edges and share the dots' offset of -25, which
  // keeps them level with the row and below the wave text.
  zd::GameObject* current =
      Widget(scene, &strip->transform, "CurrentMapImg", {0, 0.5f}, {kMapSize, kMapSize}, {0, -25});
  ui.CurrentMapImg = AddImage(*current, kPassed);
  zd::GameObject* next =
      Widget(scene, &strip->transform, "NextMapImg", {1, 0.5f}, {kMapSize, kMapSize}, {0, -25});
  ui.NextMapImg = AddImage(*next, kAhead);
}

// One table row makes one button. anchorX picks the side of the screen as well as the anchor, and
// row counts downwards from kSideFirstY.
void BuildSideButtons(zd::Scene& scene, zd::Transform* menu, zd::Handle<game::UIController> h) {
  struct Side {
    const char* name;
    const char* icon;
    const char* caption;
    float anchorX;
    int row;
    void (game::UIController::*op)();
  };
  const Side buttons[] = {
      {"Spin_Btn", "star", "SPIN", 0, 0, &game::UIController::OpenSpinPanel},
      {"Daily_Btn", "gift", "DAILY", 0, 1, &game::UIController::OpenDailyPanel},
      {"Upgrade_Btn", "arrow_up", "GUNS", 1, 0, &game::UIController::OpenUpgradePanel},
      {"MyCard_Btn", "card", "HEROES", 1, 1, &game::UIController::PressMyCard},
  };
  for (const Side& b : buttons) {
    // The offset points inwards from the chosen edge: +30 on the left, -30 on the right. The
    // comparison is exact because the table holds plain 0 and 1.
    const float x = b.anchorX == 0 ? kMargin : -kMargin;
    // Row 0 is at -370 and row 1 at -370 - 160 = -530. The label stays empty, since the icon and
    // the caption fill the button.
    zd::Button* button =
        MakeButton(scene, menu, b.name, "", {b.anchorX, 1}, kSideButton,
                   {x, kSideFirstY - kSideStep * static_cast<float>(b.row)}, OnUi(h, b.op));
    AddIcon(scene, &button->transform(), "icon", b.icon, {0.5f, 1}, {70, 70}, {0, -14});
    Caption(scene, button, b.caption, 26);
    WithPress(button);
  }
}

// Makes one buy button for each hero kind. The price, video mark and button lists grow by one
// entry per pass, so index k means the same hero in all three.
void BuildBuyButtons(zd::Scene& scene, zd::Transform* menu, game::UIController& ui) {
  zd::Handle<game::UIController> h(&ui);
  for (int k = 0; k < 3; ++k) {
    const std::string index = std::to_string(k);
    // Gives x = -330, 0 and 330 for k = 0, 1 and 2.
    const Vec2 at{(static_cast<float>(k) - 1) * kBuyStep, kBuyY};
    zd::Button* button =
        MakeButton(scene, menu, "getHero" + index + "_Btn", "", {0.5f, 0}, kBuySize, at, [h, k] {
          // k is captured by value because the loop variable is gone by the time of a press.
          if (h) h->PressBuyPlayerByType(k);
        });
    zd::Transform* t = &button->transform();
    AddIcon(scene, t, "icon", kHeroIcons[k], {0.5f, 1}, {76, 76}, {0, -12});
    Label(scene, t, "name", kHeroNames[k], 32, {0.5f, 1}, {kBuySize.x, 44}, {0, -90});
    ui.listCoinBuyPlayer.push_back(PriceBadge(scene, t, "listCoinBuyPlayer" + index));
    zd::GameObject* video =
        VideoMark(scene, t, "listObjVideoAdsPlayer" + index, {0.5f, 0}, {120, 64}, {0, 14});
    // The mark and the price badge share the bottom of the button, so the button starts with the
    // price visible and the mark hidden.
    video->SetActive(false);
    ui.listObjVideoAdsPlayer.push_back(video);
    ui.listBuyPlayer_Btn.push_back(WithPress(button));
  }
  // Must follow the loop, because it reads the first list entry. The field refers to the same
  // button as entry 0, not to a copy.
  ui.getHero0_Btn = &ui.listBuyPlayer_Btn[0]->gameObject();
}

// The buy lesson: a cover over the menu, a near-hero button of its own on top of it, and
// after the first buy the merge hint (which lets presses through to the board).
void BuildBuyLesson(zd::Scene& scene, zd::Transform* menu, game::UIController& ui) {
  // The order of creation matters: the cover goes into the menu first and the lesson's button
  // after it, so the button is drawn above the cover and can still be pressed while the buttons
  // below are blocked.
  zd::Handle<game::UIController> h(&ui);
  zd::GameObject* cover = MakeCover(scene, menu, "PanelChe_Tutorial");
  zd::GameObject* hint = Widget(scene, &cover->transform, "hint", {0.5f, 0.5f}, {900, 200}, {0, 0});
  AddImage(*hint, kHintColor);
  Label(scene, &hint->transform, "text", "Welcome! Tap the glowing button to buy your first hero.",
        44, {0.5f, 0.5f}, {840, 180});
  ui.PanelChe_Tutorial = cover;

  // Uses the same anchor, size and position as the first buy button, (-330, 240), so it lies
  // exactly over it, and a press buys the same hero kind 0. If the buy row moves, this follows
  // through the shared constants.
  zd::Button* lesson = MakeButton(scene, menu, "Tutorial1_BtnPlayerNear", "", {0.5f, 0}, kBuySize,
                                  {-kBuyStep, kBuyY}, [h] {
                                    if (h) h->PressBuyPlayerByType(0);
                                  });
  zd::Transform* t = &lesson->transform();
  AddIcon(scene, t, "icon", kHeroIcons[0], {0.5f, 1}, {76, 76}, {0, -12});
  Label(scene, t, "name", kHeroNames[0], 32, {0.5f, 1}, {kBuySize.x, 44}, {0, -90});
  // Takes the place of the price badge and has the same size, but shows a word instead of an
  // amount, so there is no price text here to keep up to date.
  zd::GameObject* buy = Widget(scene, t, "buyBadge", {0.5f, 0}, {220, 64}, {0, 14});
  AddImage(*buy, kBadge)->raycastTarget = false;
  AddText(*buy, "BUY", 44);
  zd::Image* hand = AddIcon(scene, t, "hand", "hand", {0.5f, 1}, {100, 100}, {0, 90});
  hand->transform().SetLocalEulerAngles({0, 0, 180});  // pointing down at the button
  auto* bounce = hand->gameObject().AddComponent<zd::TweenAnimation>();
  bounce->animationId = "hand";
  bounce->kind = zd::TweenKind::Scale;
  bounce->endValue = {1.2f, 1.2f, 1};
  bounce->duration = 0.45f;
  bounce->loops = -1;
  bounce->loopType = zd::LoopType::Yoyo;
  WithPress(lesson);
  // Starts hidden; the field below gives the controller the means to show it when the lesson
  // begins.
  lesson->gameObject().SetActive(false);
  ui.Tutorial1_BtnPlayerNear = &lesson->gameObject();

  zd::GameObject* merge =
      Widget(scene, menu, "Tutorial2_MergePlayer", {0.5f, 0}, kHintSize, {0, kMergeHintY});
  AddImage(*merge, kHintColor)->raycastTarget = false;
  AddIcon(scene, &merge->transform, "hand", "hand", {0, 0.5f}, {90, 90}, {20, 0});
  // The text box is 900 - 130 = 770 wide and ends 10 from the right, so it begins at 120, just
  // past the hand, which covers 20 to 110.
  Label(scene, &merge->transform, "text", "Drag one hero onto the other to merge them!", 40,
        {1, 0.5f}, {kHintSize.x - 130, kHintSize.y}, {-10, 0});
  merge->SetActive(false);
  ui.Tutorial2_MergePlayer = merge;
}

// The session comes in separately because the battle button starts the fight on it directly, while
// the other buttons here go through the controller.
void BuildMainMenu(zd::Scene& scene, zd::Transform* canvas, game::UIController& ui,
                   zd::Handle<game::idleHeroGameManager> session) {
  zd::Handle<game::UIController> h(&ui);
  zd::GameObject* menu = Stretch(scene, canvas, "mainMunGrp");
  ui.mainMunGrp = menu;
  zd::Transform* m = &menu->transform;

  zd::GameObject* stage = Widget(scene, m, "StageCounter", {0.5f, 1}, kStageSize, {0, kTopBarY});
  AddImage(*stage, kPanelColor);
  // No controller field is set for this text, unlike LevelFight_Txt in the fight display. Keep the
  // object's name as spelled, since a lookup by name would depend on it.
  zd::GameObject* num = Stretch(scene, &stage->transform, "LvelNum");
  AddText(*num, "WAVE 1", 52);
  WithPress(MakeButton(scene, m, "Setting_Btn", "", {0, 1}, kTopButton, {kMargin, -kMargin},
                       OnUi(h, &game::UIController::openSettingMenu), "settings"));

  BuildLevelStrip(scene, m, ui);
  BuildSideButtons(scene, m, h);
  BuildBuyButtons(scene, m, ui);
  // The session handle is checked at press time, so the button does nothing if there is no
  // session. The controller keeps the button's handle.
  ui.Battle_Btn = WithPress(MakeButton(scene, m, "Battle_Btn", "BATTLE", {0.5f, 0}, kBattleSize,
                                       {0, kBattleY}, [session] {
                                         if (session) session->startCurrGame();
                                       }));
  // Comes last so that the lesson's cover lies over the buttons made above; a menu widget added
  // after this call would stay pressable during the lesson.
  BuildBuyLesson(scene, m, ui);
}

// [SECTION] fight display

void BuildSkillButtons(zd::Scene& scene, zd::Transform* fight, game::UIController& ui) {
  zd::Handle<game::UIController> h(&ui);
  struct Skill {
    const char* name;  // the robot's and the plane's are the names they give back
    const char* icon;
    // Pointers to members let one loop fill three differently named fields and bind three
    // different operations.
    zd::Handle<zd::Button> game::UIController::*field;
    void (game::UIController::*press)();
  };
  // The order of the rows sets the place in the column and also the index in listSkillTry_Txt and
  // listSkillVideoAds: 0 robot, 1 plane, 2 freeze. Reordering them changes which skill an index
  // means.
  const Skill skills[] = {
      {"Skill1Button", "robot", &game::UIController::BtnSkillRobot,
       &game::UIController::PressRobotSkill},
      {"Skill2Button", "plane", &game::UIController::BtnSkillMayBay,
       &game::UIController::PressMayBaySkill},
      {"BtnSkillDongBang", "snowflake", &game::UIController::BtnSkillDongBang,
       &game::UIController::PressDongBangSkill},
  };
  for (int i = 0; i < 3; ++i) {
    const Skill& s = skills[i];
    const std::string index = std::to_string(i);
    zd::Button* button = MakeButton(scene, fight, s.name, "", {1, 0}, kSkillSize,
                                    {-kMargin, kSkillFirstY - kSkillStep * static_cast<float>(i)},
                                    OnUi(h, s.press), s.icon);
    // The FREE badge hangs 14 below the button's bottom edge and the video mark sticks out 8 at
    // its top right corner, so the two do not overlap. The badge starts visible and the mark
    // hidden.
    zd::GameObject* free = Widget(scene, &button->transform(), "listSkillTry_Txt" + index,
                                  {0.5f, 0}, {110, 44}, {0, -14});
    AddImage(*free, kVideo)->raycastTarget = false;
    AddText(*free, "FREE", 30);
    ui.listSkillTry_Txt.push_back(free);
    zd::GameObject* video = VideoMark(scene, &button->transform(), "listSkillVideoAds" + index,
                                      {1, 1}, {56, 56}, {8, 8});
    video->SetActive(false);
    ui.listSkillVideoAds.push_back(video);
    ui.*(s.field) = WithPress(button);
  }
}

void BuildFightDisplay(zd::Scene& scene, zd::Transform* canvas, game::UIController& ui) {
  zd::GameObject* fight = Stretch(scene, canvas, "gamestateGrp");
  ui.gamestateGrp = fight;
  zd::Transform* f = &fight->transform;

  // Same size and position as the menu's wave plate, so the plate seems to stay in place when the
  // fight display replaces the menu.
  zd::GameObject* state = Widget(scene, f, "fightStateGrp", {0.5f, 1}, kStageSize, {0, kTopBarY});
  ui.fightStateGrp = state;
  AddImage(*state, kPanelColor);
  zd::GameObject* fightTxt = Stretch(scene, &state->transform, "LevelFight_Txt");
  ui.LevelFight_Txt = AddText(*fightTxt, "WAVE 1", 52);

  zd::GameObject* progress =
      Widget(scene, f, "progressGrp", {0.5f, 1}, kProgressSize, {0, kProgressY});
  zd::GameObject* sliderObj = Stretch(scene, &progress->transform, "Slider");
  AddImage(*sliderObj, {0.2f, 0.22f, 0.3f});
  auto* slider = sliderObj->AddComponent<zd::Slider>();
  // The bar reports progress and is not a control; left interactable, it could be dragged by the
  // player.
  slider->interactable = false;
  zd::GameObject* fill = Stretch(scene, &sliderObj->transform, "Fill");
  AddImage(*fill, kPassed)->raycastTarget = false;
  // The slider shows its value by resizing this rectangle, so the fill must be a child of the
  // slider and be assigned before the value is set.
  slider->fillRect = &zd::RectTransform::Of(*fill);
  // Sets the starting value without calling change listeners.
  slider->SetValueWithoutNotify(0);

  zd::GameObject* power = Widget(scene, f, "powerGrp", {0.5f, 0}, kPowerSize, {0, kPowerY});
  AddImage(*power, kPanelColor)->raycastTarget = false;
  zd::Image* arrowImage =
      AddIcon(scene, &power->transform, "arrow", "arrow_up", {0.5f, 0.5f}, {70, 70}, {}, kCurrent);
  // Two yoyo loops of 0.4 seconds make one swell to 1.25 and one return, so the arrow ends at the
  // size it started with. An odd number of loops would leave it enlarged.
  auto* pulse = arrowImage->gameObject().AddComponent<zd::TweenAnimation>();
  pulse->animationId = "arrow";
  pulse->kind = zd::TweenKind::Scale;
  pulse->endValue = {1.25f, 1.25f, 1};
  pulse->duration = 0.4f;
  pulse->loops = 2;
  pulse->loopType = zd::LoopType::Yoyo;
  // Created after the arrow and stretched over the whole group, so it dims the arrow when it is
  // switched on.
  zd::GameObject* mask = Stretch(scene, &power->transform, "powerIntervalMask");
  AddImage(*mask, kCoverColor)->raycastTarget = false;
  mask->SetActive(false);

  zd::GameObject* boss = Widget(scene, f, "bossInfor", {0.5f, 0.5f}, {700, 130}, {0, 420});
  AddImage(*boss, {0.6f, 0.1f, 0.1f, 0.85f})->raycastTarget = false;
  zd::GameObject* bossTxt = Stretch(scene, &boss->transform, "bossTxt");
  AddText(*bossTxt, "BOSS", 80);
  // Four yoyo loops of 0.3 seconds are two full swells, 1.2 seconds in total, and end at the
  // normal size.
  auto* bossPop = boss->AddComponent<zd::TweenAnimation>();
  bossPop->animationId = "bossInfor";
  bossPop->kind = zd::TweenKind::Scale;
  bossPop->endValue = {1.15f, 1.15f, 1};
  bossPop->duration = 0.3f;
  bossPop->loops = 4;
  bossPop->loopType = zd::LoopType::Yoyo;
  // Told for a moment, then out of the way of the boss it names.
  boss->AddComponent<game::HideAfter>()->showTime = kBossBannerTime;
  boss->SetActive(false);

  BuildSkillButtons(scene, f, ui);
  // Only the group is switched off; its children keep their own active state, so the boss banner
  // and the power mask stay hidden when the fight display is shown.
  fight->SetActive(false);
}

// The two pages of the shooting lesson. Built before the auto-fire switch, which is drawn
// above them: pressing it ends the lesson.
void BuildShootLesson(zd::Scene& scene, zd::Transform* canvas, game::UIController& ui) {
  zd::Handle<game::UIController> h(&ui);
  struct Page {
    const char* name;
    const char* title;
    const char* text;
    const char* button;
    zd::Handle<zd::GameObject> game::UIController::*field;
    void (game::UIController::*press)();
  };
  // The pages form a chain: NEXT on the first calls the operation that moves on to the second, and
  // GOT IT on the second closes the lesson.
  const Page pages[] = {
      {"TutorialShoot_Panel", "FIRE!",
       "Tap anywhere on the field to shoot the monsters before they reach the wall.", "NEXT",
       &game::UIController::TutorialShoot_Panel, &game::UIController::PressShowTutorialAutoGun},
      {"TutorialAutoGun_Panel", "AUTO FIRE",
       "Switch on AUTO down here and your gun fires by itself.", "GOT IT",
       &game::UIController::TutorialAutoGun_Panel, &game::UIController::PressCloseTutorialShoot},
  };
  for (const Page& p : pages) {
    zd::GameObject* cover = MakeCover(scene, canvas, p.name);
    zd::GameObject* box =
        Widget(scene, &cover->transform, "box", {0.5f, 0.5f}, kLessonBox, {0, kLessonY});
    AddImage(*box, kPanelColor);
    Label(scene, &box->transform, "title", p.title, 64, {0.5f, 1}, {kLessonBox.x, 110}, {0, -20});
    Label(scene, &box->transform, "text", p.text, 44, {0.5f, 0.5f}, {kLessonBox.x - 80, 220},
          {0, 20});
    WithPress(MakeButton(scene, &box->transform, "Next_Btn", p.button, {0.5f, 0}, {320, 110},
                         {0, 36}, OnUi(h, p.press)));
    // The field must be filled here, because the arrow below is attached to the second page by
    // reading TutorialAutoGun_Panel back.
    ui.*(p.field) = cover;
  }
  // The second page points at the switch.
  if (zd::GameObject* page = ui.TutorialAutoGun_Panel.Get())
    AddIcon(scene, &page->transform, "arrow", "arrow_down", {1, 0}, {100, 100},
            {-kMargin - (kAutoSize.x - 100) / 2, kAutoY + kAutoSize.y + 20}, kGold);
}

// The switch is a child of the canvas, not of the fight group, which is what allows it to be drawn
// above the lesson covers. The price is that hiding the fight group does not hide it; it has to be
// switched through Auto_Btn.
void BuildAutoButton(zd::Scene& scene, zd::Transform* canvas, game::UIController& ui) {
  zd::Handle<game::UIController> h(&ui);
  zd::Button* button =
      MakeButton(scene, canvas, "Auto_Btn", "", {1, 0}, kAutoSize, {-kMargin, kAutoY},
                 OnUi(h, &game::UIController::PressAutoSungMay));
  AddIcon(scene, &button->transform(), "icon", "bolt", {0.5f, 1}, {80, 80}, {0, -18});
  Caption(scene, button, "AUTO", 44);
  // Takes the image already on the button, so that tinting it recolours the switch itself.
  ui.Auto_bg = button->gameObject().GetComponent<zd::Image>();
  ui.listImgSelectedAuto = {{"", kAutoOff}, {"", kAutoOn}};
  WithPress(button);
  button->gameObject().SetActive(false);
  ui.Auto_Btn = &button->gameObject();
}

// [SECTION] result backdrop, settings, alert, scratch

void BuildResultMenu(zd::Scene& scene, zd::Transform* canvas, game::UIController& ui) {
  zd::Handle<game::UIController> h(&ui);
  zd::GameObject* result = Stretch(scene, canvas, "resultMenu");
  AddImage(*result, {0.05f, 0.07f, 0.12f, 0.92f}, false);
  ui.resultMenu = result;
  // Both groups hold a text with the same name, moneyNum, as does the coin counter, so a search
  // for it has to start from the group that is meant.
  for (const char* name : {"winGrp", "looseGrp"}) {
    zd::GameObject* g = Widget(scene, &result->transform, name, {0.5f, 0.5f}, {600, 360}, {0, 300});
    Label(scene, &g->transform, "moneyNum", "+0", 72, {0.5f, 1}, {600, 120});
    g->SetActive(false);
  }
  // The result's own double-coins button; its group stays hidden behind the result
  // panels, whose multiplier is the way to more coins that players see.
  if (zd::Transform* win = result->transform.Find("winGrp"))
    ui.X2CoinWin_Btn =
        WithPress(MakeButton(scene, win, "X2CoinWin_Btn", "", {0.5f, 0}, {300, 120}, {0, 20},
                             OnUi(h, &game::UIController::PressX2CoinWin_VideoAds), "video"));
  result->SetActive(false);
}

void BuildSettings(zd::Scene& scene, zd::Transform* canvas, game::UIController& ui) {
  zd::Handle<game::UIController> h(&ui);
  zd::GameObject* box = nullptr;
  // MakePanel returns the outer panel and gives the inner box through the last argument. Contents
  // go on the box, while showing and hiding act on the panel.
  zd::GameObject* panel =
      MakePanel(scene, canvas, "settingMenuObj", "SETTINGS", kSettingsBox, &box);
  ui.settingMenuObj = panel;
  // Offsets are from the centre of the box. The switches stand 140 apart at 310, 170 and 30, the
  // caption is at -110 and the buttons at -220 and -370. The lower button ends at -430 and the box
  // at -520, so there is little room for another row.
  ui.musicOptionBtn = MakeToggle(scene, &box->transform, "musicOptionBtn", "MUSIC", {0, 310});
  ui.soundOptionBtn = MakeToggle(scene, &box->transform, "soundOptionBtn", "SOUND", {0, 170});
  ui.vibrateOptionBtn =
      MakeToggle(scene, &box->transform, "vibrateOptionBtn", "VIBRATION", {0, 30});
  // Half transparent, so the sound switch stays visible beneath it, and not a raycast target, so
  // presses still reach the switch.
  zd::GameObject* bgOn =
      Stretch(scene, &ui.soundOptionBtn->gameObject().transform, "Background_on");
  AddImage(*bgOn, {0.35f, 0.8f, 0.35f, 0.5f})->raycastTarget = false;
  // Moving the progress to another device: a code to copy out and paste in.
  Label(scene, &box->transform, "progressCaption", "Play on another device", 40, {0.5f, 0.5f},
        {kSettingsBox.x - 80, 60}, {0, -110});
  WithPress(MakeButton(scene, &box->transform, "ExportProgress_Btn", "EXPORT PROGRESS",
                       {0.5f, 0.5f}, kProgressButton, {0, -220},
                       OnUi(h, &game::UIController::PressExportProgress)));
  WithPress(MakeButton(scene, &box->transform, "ImportProgress_Btn", "IMPORT PROGRESS",
                       {0.5f, 0.5f}, kProgressButton, {0, -370},
                       OnUi(h, &game::UIController::PressImportProgress)));
  AddCloseButton(scene, box, Hide(panel));
}

void BuildAlert(zd::Scene& scene, zd::Transform* canvas, game::UIController& ui) {
  zd::GameObject* alertBox = nullptr;
  zd::GameObject* alert = MakePanel(scene, canvas, "AlertPanel", "", {860, 420}, &alertBox);
  auto* alertPanel = alert->AddComponent<game::AlertPanel>();
  alertPanel->Alert_Txt =
      Label(scene, &alertBox->transform, "Alert_Txt", "", 48, {0.5f, 0.5f}, {780, 200}, {0, 10});
  // Closing goes through the component instead of Hide, so its own closing step runs. The handle
  // keeps the listener harmless if the component is destroyed first.
  zd::Handle<game::AlertPanel> alertHandle(alertPanel);
  AddCloseButton(scene, alertBox, [alertHandle] {
    if (alertHandle) alertHandle->PressCloseAlert();
  });
  ui.AlertPanel = alert;
}

// Three claw marks; the overlay turns a random way each time it shows.
void BuildScratch(zd::Scene& scene, zd::Transform* canvas, game::UIController& ui) {
  // Covers the whole screen during the fight, so neither the tint nor the claws may be raycast
  // targets; otherwise they would swallow the player's taps while shown.
  zd::GameObject* scratch = Stretch(scene, canvas, "scratchEffect");
  AddImage(*scratch, {0.8f, 0.1f, 0.1f, 0.25f}, false)->raycastTarget = false;
  for (int i = 0; i < 3; ++i) {
    // The claws are centred at x = -130, 0 and 130 and tilted by the same 20 degrees, so they stay
    // parallel.
    zd::GameObject* claw = Widget(scene, &scratch->transform, "claw" + std::to_string(i),
                                  {0.5f, 0.5f}, {46, 900}, {(static_cast<float>(i) - 1) * 130, 0});
    AddImage(*claw, kScratch)->raycastTarget = false;
    claw->transform.SetLocalEulerAngles({0, 0, 20});
  }
  scratch->AddComponent<game::HideAfter>();  // its half-second look
  scratch->SetActive(false);
  ui.scratchEffect = scratch;
}

// [SECTION] stand-ins for panels nobody else built

void AddStandIn(zd::Scene& scene, zd::Transform* canvas, game::UIController& ui,
                zd::Handle<zd::GameObject> game::UIController::*field, const char* name,
                const char* title, void (game::UIController::*close)(), bool closable) {
  // A panel that is already there wins, so this must run after the real panels are built. It also
  // means that a second call for the same field adds nothing.
  if (ui.*field) return;
  zd::Handle<game::UIController> h(&ui);
  zd::GameObject* box = nullptr;
  zd::GameObject* panel = MakePanel(scene, canvas, name, title, {900, 1000}, &box);
  ui.*field = panel;
  // Without a close operation the button just hides the panel. With closable false no button is
  // made and close is ignored.
  if (closable) AddCloseButton(scene, box, close ? OnUi(h, close) : Hide(panel));
}

}  // namespace

// The returned controller belongs to its scene object, so callers must not delete it. An empty
// session handle is accepted; the battle button then does nothing.
game::UIController* BuildHud(zd::Scene& scene, zd::Handle<game::idleHeroGameManager> session) {
  // Before the display: the freeze state ticks ahead of the display that mirrors it.
  scene.CreateObject("FreezeAllEnemies")->AddComponent<game::FreezeAllEnemies>();

  // Made before the widgets, because the builders store into its fields and their listeners
  // capture a handle to it. It stands outside the canvas, so hiding the canvas leaves it active.
  zd::GameObject* controller = scene.CreateObject("UIController");
  auto* ui = controller->AddComponent<game::UIController>();
  // The entries are in the order passed, current, ahead, so their positions carry the meaning.
  ui->listStatusLv_Img = {{"", kPassed}, {"", kCurrent}, {"", kAhead}};
  ui->listImageMap = {
      {"", {0.42f, 0.62f, 0.32f}}, {"", {0.80f, 0.68f, 0.45f}}, {"", {0.86f, 0.90f, 0.95f}}};
  // These four fields hold template paths, not objects; nothing is created for the skills here.
  ui->Robot = kRobotPath;
  ui->EffectXuatHienRobot = kRobotArrivalPath;
  ui->ObjectMayBay = kPlanePath;
  ui->EffectXuatHienMayBay = kPlaneArrivalPath;

  zd::GameObject* canvasObj = scene.CreateObject("canvasGrp");
  auto* canvas = canvasObj->AddComponent<zd::Canvas>();
  // The layout constants above are measured in these units, so changing the resolution means
  // laying out the display again.
  canvas->referenceResolution = {1080, 1920};
  canvasObj->AddComponent<game::CanvasFit>();
  // FinishHud finds the canvas through this field and returns without doing anything if it is
  // empty.
  ui->canvasGrp = canvasObj;
  zd::Transform* root = &canvasObj->transform;

  BuildMainMenu(scene, root, *ui, session);
  BuildFightDisplay(scene, root, *ui);

  // A child of the canvas, not of the menu or the fight group, so the coins stay visible when
  // either is hidden. It comes after both and is drawn over them.
  zd::GameObject* coins =
      Widget(scene, root, "coinTxtGrp", {1, 1}, kCoinSize, {-kMargin, kTopBarY});
  AddImage(*coins, kPanelColor);
  AddIcon(scene, &coins->transform, "coinIcon", "coin", {0, 0.5f}, {70, 70}, {12, 0}, kGold);
  Label(scene, &coins->transform, "moneyNum", "0", 52, {1, 0.5f}, {200, kCoinSize.y}, {-16, 0})
      ->alignment = zd::Alignment::MiddleRight;

  BuildShootLesson(scene, root, *ui);
  BuildAutoButton(scene, root, *ui);
  BuildScratch(scene, root, *ui);
  // Comes after the fight display, the coins and the auto-fire switch so that its dark backdrop
  // covers them. Settings and the alert follow and can therefore appear over a result.
  BuildResultMenu(scene, root, *ui);
  BuildSettings(scene, root, *ui);
  BuildAlert(scene, root, *ui);
  return ui;
}

// Places the world positions that the robot and plane skills use. With no sceneGrp the points are
// created at the top level of the scene and the controller's two fields stay as they were, because
// the lookup goes through the parent.
void BuildSkillPoints(zd::Scene& scene, zd::GameObject* sceneGrp, game::UIController& ui) {
  zd::Transform* parent = sceneGrp ? &sceneGrp->transform : nullptr;
  struct Point {
    const char* name;
    zd::Vec3 position;
  };
  // The robot stands at the left edge of the road just past the wall (clear of the skill
  // buttons on the right), where its missiles reach the monsters' entry; the plane flies
  // up the road from behind the wall towards the entry, so its bombing starts over the
  // monsters nearest the wall.
  const Point points[] = {
      {"posStartRobot", kRobotStart}, {"PosStartPlane", kPlaneStart}, {"PosEndPlane", kPlaneEnd}};
  for (const Point& p : points) {
    zd::GameObject* g = scene.CreateObject(p.name, parent);
    // Sets the world position, so the coordinates hold even if the parent group is moved or
    // scaled.
    g->transform.SetPosition(p.position);
  }
  // Looks the point up by the name given in the table above; the two spellings must match or the
  // field is left unset.
  if (zd::Transform* t = parent ? parent->Find("posStartRobot") : nullptr)
    ui.posStartRobot = &t->gameObject();
  if (zd::Transform* t = parent ? parent->Find("PosStartPlane") : nullptr)
    ui.PosStartPlane = &t->gameObject();
}

void FinishHud(zd::Scene& scene, game::UIController& ui) {
  zd::GameObject* canvasObj = ui.canvasGrp.Get();
  if (!canvasObj) return;
  zd::Transform* canvas = &canvasObj->transform;
  using UI = game::UIController;
  // The two results and the bonus panel get no close button, so leaving them is up to the code
  // that shows them.
  AddStandIn(scene, canvas, ui, &UI::WinPanel, "WinPanel", "VICTORY", nullptr, false);
  AddStandIn(scene, canvas, ui, &UI::LosePanel, "LosePanel", "DEFEAT", nullptr, false);
  AddStandIn(scene, canvas, ui, &UI::BonusLevelPanel, "BonusLevelPanel", "BONUS LEVEL", nullptr,
             false);
  // The four panels opened from the side buttons close through their own controller operations, in
  // contrast to the later ones, which pass nullptr and are simply hidden.
  AddStandIn(scene, canvas, ui, &UI::UpgradePanel, "UpgradePanel", "GUN SHOP",
             &UI::CloseUpgradePanel, true);
  AddStandIn(scene, canvas, ui, &UI::SpinPanel, "SpinPanel", "LUCKY WHEEL", &UI::CloseSpinPanel,
             true);
  AddStandIn(scene, canvas, ui, &UI::DailyPanel, "DailyPanel", "DAILY GIFT", &UI::CloseDailyPanel,
             true);
  AddStandIn(scene, canvas, ui, &UI::MyCardPanel, "MyCardPanel", "MY HEROES", &UI::CloseMyCardPanel,
             true);
  AddStandIn(scene, canvas, ui, &UI::ListCardPanel, "ListCardPanel", "HEROES", nullptr, true);
  AddStandIn(scene, canvas, ui, &UI::EnviPanel, "EnviPanel", "NEW WORLD", nullptr, true);
  AddStandIn(scene, canvas, ui, &UI::BuyArea_Panel, "BuyArea_Panel", "NEW AREA", nullptr, true);
  AddStandIn(scene, canvas, ui, &UI::UnlockedPlayerPanel, "UnlockedPlayerPanel", "NEW HERO",
             nullptr, true);
  AddStandIn(scene, canvas, ui, &UI::UnlockGunPanel, "UnlockGunPanel", "NEW GUN", nullptr, true);
  // Messages are shown over any panel.
  if (ui.AlertPanel) ui.AlertPanel->transform.SetAsLastSibling();
}

}  // namespace content
