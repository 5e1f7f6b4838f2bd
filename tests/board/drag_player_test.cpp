// Dragging heroes over the board with one finger, through the engine's input, the real
// camera and the cells' physics contacts: moves, merges, returns home, locked and missing
// cells, the area for sale, the panels that stop the board, the guard against two heroes
// in one area, and the save record after each drop.
#include <gtest/gtest.h>

#include "board/board_fixture.h"
#include "board/hero_board_contacts.h"
#include "combat/enemy_gun.h"
#include "platform/physics.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_input.h"

namespace game {
namespace {

using testing::BoardTest;
using Entry = gameSaveData::heroAreaAttribute;

// Each test sets up a board of area, kind and level entries, plays finger strokes over it, then
// compares the scene, the record and the saved copy as text such as "4:2:3" for area 4, kind 2,
// level 3. Looks and selection flags last only while the finger is down, so they are read in
// callbacks run during the stroke. The parameterized suites below derive from this fixture to
// share the landing check.
class DragTest : public BoardTest {
 protected:
  // The hero has landed in area n: a child of its hero group, at rest, not selected.
  void ExpectLanded(idleHuntHeroController* hero, int n) {
    // A fatal assertion in a helper leaves just the helper, so the calling test goes on after a
    // null hero; callers that use the pointer again check it themselves.
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->transform().parent(), Area(n)->transform.Find("heroGrp"));
    EXPECT_EQ(hero->areaID, n);
    EXPECT_FALSE(hero->isSelected);
    zd::Vec3 p = hero->transform().localPosition;
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    const auto& list = session().currHeroList;
    // Exactly one entry is wanted: zero would mean the landing lost the hero from the session's
    // list, two that it was registered again.
    EXPECT_EQ(std::count(list.begin(), list.end(), zd::Handle<idleHuntHeroController>(hero)), 1);
  }
};

// [SECTION] moves

struct MoveCase {
  const char* name;
  Entry hero;
  int to;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveTest : public DragTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, AHeroMovesIntoAFreeAreaAndTheRecordFollows) {
  const MoveCase& c = GetParam();
  // An uninvolved hero in area 6, which no case uses as start or target; it shows that a move
  // rewrites just the mover's entry.
  const Entry bystander{6, 0, 3};
  Arrange({bystander, c.hero});
  idleHuntHeroController* hero = HeroIn(c.hero.areaID);
  ASSERT_NE(hero, nullptr);
  // Copied before the drag, because the hero changes parent on landing and its local scale must
  // come out unchanged.
  const zd::Vec3 scale = hero->transform().localScale;
  int lookWhileHeld = -1;
  // The look has to be read while the hero is held: after the drop the cell is back to kNormal, as
  // checked further down.
  DragHeroTo(c.hero.areaID, c.to, [&] { lookWhileHeld = Cell(c.to).look(); });

  EXPECT_EQ(lookWhileHeld, ItemGridControl::kSelected);
  EXPECT_EQ(HeroIn(c.to), hero);
  EXPECT_TRUE(HeroesIn(c.hero.areaID).empty());
  ExpectLanded(hero, c.to);
  EXPECT_EQ(hero->transform().localScale, scale);
  EXPECT_EQ(Cell(c.to).look(), ItemGridControl::kNormal);
  // Only the area number changes. For AlongTheFrontRow the entry 0:0:1 becomes 4:0:1, beside the
  // bystander's 6:0:3.
  const std::string expected = Text({bystander, {c.to, c.hero.heroType, c.hero.heroAreaLevel}});
  EXPECT_EQ(SceneBoard(), expected);
  EXPECT_EQ(RecordBoard(), expected);
  EXPECT_EQ(SavedBoard(), expected);
  // The bystander and the mover: a move neither creates a hero nor drops one.
  EXPECT_EQ(session().currHeroList.size(), 2u);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters and digits. AcrossTheBoard also shows that a level 10 hero, which can no longer
// merge, still moves.
INSTANTIATE_TEST_SUITE_P(Board, MoveTest,
                         ::testing::Values(MoveCase{"AlongTheFrontRow", {0, 0, 1}, 4},
                                           MoveCase{"TwoRowsBack", {3, 1, 4}, 12},
                                           MoveCase{"AcrossTheBoard", {14, 2, 10}, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

// [SECTION] merges

struct MergeCase {
  const char* name;
  Entry mover;
  Entry partner;
  // True when kind and level are equal and the level is below 10, the top one.
  bool merges;
};
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class MergeTest : public DragTest, public ::testing::WithParamInterface<MergeCase> {};

// One body serves both outcomes: a refused merge must leave the two original heroes where they
// were, while a merge replaces both with one new hero in the partner's area.
TEST_P(MergeTest, EqualHeroesMergeIntoTheNextLevelAndOthersGoHome) {
  const MergeCase& c = GetParam();
  Arrange({c.mover, c.partner});
  idleHuntHeroController* mover = HeroIn(c.mover.areaID);
  idleHuntHeroController* partner = HeroIn(c.partner.areaID);
  ASSERT_TRUE(mover && partner);
  const std::string before = Text({c.mover, c.partner});
  int lookWhileHeld = -1;
  DragHeroTo(c.mover.areaID, c.partner.areaID,
             [&] { lookWhileHeld = Cell(c.partner.areaID).look(); });

  // Comparing pointers as well as text shows that the same two objects remain, not new ones of
  // equal kind and level.
  if (!c.merges) {
    EXPECT_NE(lookWhileHeld, ItemGridControl::kMerge);
    ExpectLanded(HeroIn(c.mover.areaID), c.mover.areaID);
    EXPECT_EQ(HeroIn(c.mover.areaID), mover);
    EXPECT_EQ(HeroIn(c.partner.areaID), partner);
    EXPECT_EQ(SceneBoard(), before);
    EXPECT_EQ(SavedBoard(), before);
    return;
  }
  EXPECT_EQ(lookWhileHeld, ItemGridControl::kMerge);
  // The partner's area and level decide the result. NearOnes drags area 0 onto area 7, so n is 7
  // and level is 1 + 1 = 2.
  const int n = c.partner.areaID, level = c.partner.heroAreaLevel + 1;
  EXPECT_TRUE(HeroesIn(c.mover.areaID).empty());
  idleHuntHeroController* made = HeroIn(n);
  ASSERT_NE(made, nullptr);
  // The merged hero is a new object, not the partner raised by a level. The old pointers may be
  // stale by now, so partner is compared but not dereferenced.
  EXPECT_NE(made, partner);
  ExpectLanded(made, n);
  EXPECT_EQ(made->gameObject().name, idleHeroGameManager::HeroName(c.partner.heroType, level));
  EXPECT_EQ(static_cast<int>(made->typePlayer), c.partner.heroType);
  EXPECT_EQ(made->heroLevel, level);
  EXPECT_EQ(made->belongedToAreaID, n);
  // Levels count from 1 and the list from 0, so level 10 reads index 9. The near list gives the
  // expected scale for the far and mage cases too.
  EXPECT_FLOAT_EQ(made->transform().localScale.x,
                  session().ListScale_PlayerNear[static_cast<size_t>(level - 1)]);
  EXPECT_NEAR(made->transform().localEulerAngles().y, 180, 1e-3);
  // Two heroes leave the list and one joins it: 2 - 2 + 1 = 1.
  EXPECT_EQ(session().currHeroList.size(), 1u);
  // The drag's target must have passed to the new hero rather than stay on one of the two that
  // were used up.
  EXPECT_EQ(DragPlayer::instance->target.Get(), &made->gameObject());
  // The list may be empty or hold one contact; a second entry would mean that a hero used up by
  // the merge is still counted in the cell.
  EXPECT_TRUE(Cell(n).listPlayerGrid.size() <= 1u);
  EXPECT_EQ(Cell(n).look(), ItemGridControl::kNormal);
  // For FarThrees, 3:1:3 dropped on 12:1:3 leaves just 12:1:4.
  const std::string after = Text({{n, c.partner.heroType, level}});
  EXPECT_EQ(RecordBoard(), after);
  EXPECT_EQ(SavedBoard(), after);
}

// The last three cases each break one condition: the level is already the highest, the kinds
// differ, or the levels differ.
INSTANTIATE_TEST_SUITE_P(Board, MergeTest,
                         ::testing::Values(MergeCase{"NearOnes", {0, 0, 1}, {7, 0, 1}, true},
                                           MergeCase{"FarThrees", {3, 1, 3}, {12, 1, 3}, true},
                                           MergeCase{
                                               "MageNinesMakeTen", {14, 2, 9}, {10, 2, 9}, true},
                                           MergeCase{"TensStayTens", {0, 0, 10}, {1, 0, 10}, false},
                                           MergeCase{"OtherKind", {0, 0, 2}, {1, 1, 2}, false},
                                           MergeCase{"OtherLevel", {0, 0, 2}, {1, 0, 3}, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(DragTest, TheFirstMergeToALevelUnlocksItOnceAndShowsTheUnlockPanel) {
  // Two separate pairs of equal far heroes, so the same merge to level 2 can be made twice in one
  // scene.
  Arrange({{0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {3, 1, 1}});
  ASSERT_TRUE(session().listUnlockedPlayerFar.empty());
  ASSERT_FALSE(ui().UnlockedPlayerPanel->activeSelf());
  DragHeroTo(0, 1);
  // Reaching level 2 is stored as the value 1, in the session's list and in the preferences alike.
  EXPECT_EQ(session().listUnlockedPlayerFar, std::vector<int32_t>{1});
  EXPECT_EQ(prefs().GetList(PrefKeys::ListUnlockedPlayerFar), std::vector<int32_t>{1});
  EXPECT_TRUE(ui().UnlockedPlayerPanel->activeSelf());

  // Closed by hand so that the second drag is not stopped by the panel, and so that the last check
  // can tell whether the second merge opened it again.
  ui().UnlockedPlayerPanel->SetActive(false);
  DragHeroTo(2, 3);
  EXPECT_EQ(SceneBoard(), "1:1:2 3:1:2");
  EXPECT_EQ(session().listUnlockedPlayerFar, std::vector<int32_t>{1});
  EXPECT_FALSE(ui().UnlockedPlayerPanel->activeSelf());
}

// The scene is built step by step here, because the lesson's preference and the record must both
// be in place before Load starts the scene.
TEST_F(DragTest, TheFirstPlayMergeStepLinesUpOnlyLevelOneNearHeroesAndEndsTheLesson) {
  Register();
  prefs().SetInt(PrefKeys::Tutorial1, 2);
  gameSaveData::gameSaveStatus r;
  r.heroAreaList = {{0, 0, 1}, {1, 0, 1}, {3, 0, 2}, {4, 0, 2}};
  WriteRecord(r);
  Load();
  Run(0.5);

  // (New heroes stand at the template's spot for a moment, where a cell may line two up.)
  DragPlayer::instance->isTutorialStep1 = false;
  // Level-2 heroes are left out of the cells' lists: no merge, and the drop on an occupied
  // area goes home.
  DragHeroTo(3, 4);
  // Two level 2 near heroes would merge in ordinary play; during this step the board, the flag and
  // the preference all stay as they were.
  EXPECT_EQ(SceneBoard(), "0:0:1 1:0:1 3:0:2 4:0:2");
  EXPECT_FALSE(DragPlayer::instance->isTutorialStep1);
  EXPECT_EQ(prefs().GetInt(PrefKeys::Tutorial1), 2);

  // The level 1 pair is the one the lesson waits for: the merge gives 1:0:2, sets the flag and
  // moves the preference from 2 to 3.
  DragHeroTo(0, 1);
  EXPECT_TRUE(DragPlayer::instance->isTutorialStep1);
  EXPECT_EQ(SceneBoard(), "1:0:2 3:0:2 4:0:2");
  EXPECT_EQ(prefs().GetInt(PrefKeys::Tutorial1), 3);
  ASSERT_TRUE(ui().Tutorial2_MergePlayer && ui().Battle_Btn);
  EXPECT_FALSE(ui().Tutorial2_MergePlayer->activeSelf());
  EXPECT_TRUE(ui().Battle_Btn->interactable);
  for (const auto& b : ui().listBuyPlayer_Btn) EXPECT_TRUE(b->interactable);
}

// [SECTION] going home

TEST_F(DragTest, ADropOffTheBoardOrOnALockedAreaSendsTheHeroHome) {
  struct Case {
    const char* name;
    zd::Vec3 target;
  };
  // With five areas open, 0 to 4 take heroes, area 5 is the one for sale and area 9 is still
  // locked.
  Arrange({{0, 0, 1}, {2, 1, 1}}, 5);
  const std::string before = RecordBoard();
  // The cases share one scene on purpose: each return home must leave the hero fit to be picked up
  // again by the next case.
  for (const Case& c : {Case{"BeyondTheSide", {9, 0, -3}}, Case{"BeyondTheBack", {0, 0, -9}},
                        Case{"LockedArea", Area(9)->transform.position()},
                        Case{"TheAreaForSale", Area(5)->transform.position()}}) {
    SCOPED_TRACE(c.name);
    idleHuntHeroController* hero = HeroIn(0);
    int lockedLook = -1;
    // Starts at an impossible count, so the check for 0 fails if the callback never runs.
    size_t lockedList = 99;
    DragHero(0, c.target, [&] {
      lockedLook = Cell(9).look();
      // The sum is zero only if neither the locked cell nor the one for sale has taken the hero
      // into its contact list.
      lockedList = Cell(9).listPlayerGrid.size() + Cell(5).listPlayerGrid.size();
      EXPECT_EQ(Cell(5).look(), ItemGridControl::kNormal);
    });
    EXPECT_EQ(lockedLook, ItemGridControl::kNormal);
    EXPECT_EQ(lockedList, 0u);
    EXPECT_EQ(HeroIn(0), hero);
    ExpectLanded(hero, 0);
    EXPECT_EQ(SceneBoard(), before);
  }
  EXPECT_EQ(SavedBoard(), before);
}

TEST_F(DragTest, APressAndReleaseInPlaceJumpsTheHeroBackIntoItsOwnArea) {
  Arrange({{4, 2, 3}});
  idleHuntHeroController* hero = HeroIn(4);
  // The stroke has a single point, so the finger never travels. Stroke returns while the hero is
  // still in the air, which lets the next check see its height before the landing.
  Stroke({BodyPoint(*hero)}, 12, 4);
  // Dropped from above...
  EXPECT_GT(hero->transform().localPosition.y, 1);
  Run(0.6);
  // ...into the same area, with the record as it was.
  ExpectLanded(hero, 4);
  EXPECT_EQ(RecordBoard(), "4:2:3");
  EXPECT_EQ(SavedBoard(), "4:2:3");
}

// [SECTION] the area for sale

struct SaleCase {
  const char* name;
  int area;
  bool opensPanel;
};
void PrintTo(const SaleCase& c, std::ostream* os) { *os << c.name; }

class AreaForSaleTest : public DragTest, public ::testing::WithParamInterface<SaleCase> {};

TEST_P(AreaForSaleTest, OnlyATouchOnTheNextAreaForSaleOpensTheBuyingPanel) {
  const SaleCase& c = GetParam();
  // Five open areas make area 5 the next for sale; area 3 is open already and area 7 lies beyond
  // the one on offer.
  Arrange({{0, 0, 1}}, 5);
  prefs().SetInt(PrefKeys::Tutorial3, 1);
  Cell(5).CanvasArea->SetActive(true);  // the area lesson's hint, as the buy buttons show it
  Stroke({ScreenOf(Area(c.area)->transform.position())}, 12, 2);
  EXPECT_EQ(ui().BuyArea_Panel->activeSelf(), c.opensPanel);
  EXPECT_EQ(prefs().GetInt(PrefKeys::Tutorial3), c.opensPanel ? 2 : 1);
  // The hint goes away together with the opening of the panel. It had to be switched on first,
  // since cells hide it at scene start and this check would otherwise prove nothing.
  EXPECT_EQ(Cell(5).CanvasArea->activeSelf(), !c.opensPanel);
  EXPECT_EQ(SceneBoard(), "0:0:1");
}

INSTANTIATE_TEST_SUITE_P(Board, AreaForSaleTest,
                         ::testing::Values(SaleCase{"NextForSale", 5, true},
                                           SaleCase{"OpenArea", 3, false},
                                           SaleCase{"LockedBeyond", 7, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(DragTest, EveryCellHidesItsHintWhenTheSceneStarts) {
  Arrange({{0, 0, 1}}, 5);
  // Covers all 15 areas, locked ones included. The areaID check matters to the other tests, which
  // take a cell's index and its areaID to be the same number.
  for (int n = 0; n < 15; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(Cell(n).CanvasArea);
    EXPECT_FALSE(Cell(n).CanvasArea->activeSelf());
    EXPECT_EQ(Area(n)->tag, "Grid");
    EXPECT_EQ(Cell(n).areaID, n);
  }
}

// [SECTION] what stops the board

TEST_F(DragTest, PanelsAndTheEndOfTheLevelStopTheBoard) {
  struct Case {
    const char* name;
    std::function<void(UIController&)> stop;
  };
  // Makes a stop action from a pointer to a panel member. The controller is passed in at the call
  // and not captured, because each case runs in a new engine with its own controller.
  auto show = [](zd::Handle<zd::GameObject> UIController::*panel) {
    return [panel](UIController& ui) { (ui.*panel)->SetActive(true); };
  };
  const Case cases[] = {
      {"WinPanel", show(&UIController::WinPanel)},
      {"LosePanel", show(&UIController::LosePanel)},
      {"UpgradePanel", show(&UIController::UpgradePanel)},
      {"DailyPanel", show(&UIController::DailyPanel)},
      {"SpinPanel", show(&UIController::SpinPanel)},
      {"Won", [](UIController& ui) { ui.IsWinGame = true; }},
      {"Lost", [](UIController& ui) { ui.IsLoseGame = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine per case keeps an open panel or a won or lost flag from stopping the next
    // case in place of its own cause.
    NewEngine();
    Arrange({{0, 0, 1}});
    c.stop(ui());
    idleHuntHeroController* hero = HeroIn(0);
    zd::Vec2 press = BodyPoint(*hero);
    // The finger goes where it would carry the hero to area 7, which is free, so an unstopped
    // board would show a move and not a harmless return home.
    const zd::Vec2 finger = FingerFor(press, hero->transform(), Area(7)->transform.position());
    Stroke({press, finger}, 12, 2, [&] {
      EXPECT_FALSE(hero->isSelected);
      EXPECT_FALSE(DragPlayer::instance->isMouseDragging);
      EXPECT_EQ(hero->transform().localPosition, zd::Vec3::Zero());
    });
    // Leaves time for a drop to finish, so that a late move would still show in the board text.
    Run(0.6);
    EXPECT_EQ(SceneBoard(), "0:0:1");
  }
}

// Panels outside the gate above (settings, alert) still take their own presses: the board
// under them neither sells the area nor picks up the hero there.
TEST_F(DragTest, APressOnAPanelIsNotAPressOnTheBoardUnderIt) {
  struct Case {
    const char* name;
    zd::Handle<zd::GameObject> UIController::*panel;
  };
  const Case cases[] = {{"Settings", &UIController::settingMenuObj},
                        {"Alert", &UIController::AlertPanel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewEngine();
    // Heroes fill all five open areas and area 5 is for sale, so wherever the panel lies over
    // these six, a press that leaked through would have something to pick up or sell.
    Arrange({{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {4, 0, 1}}, 5);
    (ui().*c.panel)->SetActive(true);
    Frame();
    int tried = 0;
    for (int area = 0; area <= 5; ++area) {
      const zd::Vec2 at = ScreenOf(Area(area)->transform.position());
      if (!zd::UiInput::WidgetAt(engine->scene, at)) continue;  // not under the panel
      ++tried;
      Stroke({at}, 12, 2);
      EXPECT_FALSE(ui().BuyArea_Panel->activeSelf()) << area;
      EXPECT_FALSE(DragPlayer::instance->isMouseDragging) << area;
      // Area 5 holds no hero, so there is nothing to check for selection there.
      if (idleHuntHeroController* hero = HeroIn(area)) {
        EXPECT_FALSE(hero->isSelected) << area;
      }
    }
    // Areas outside the panel are skipped above; without this check the test would pass even if
    // all of them were skipped.
    EXPECT_GT(tried, 0) << "the panel covers none of the front areas";
    EXPECT_EQ(SceneBoard(), "0:0:1 1:0:1 2:0:1 3:0:1 4:0:1");
  }
}

TEST_F(DragTest, DuringAFightATouchFiresTheGunAndLeavesTheBoardAlone) {
  Arrange({{0, 1, 1}});
  session().startCurrGame();
  // Runs a little past the camera's move into the fight, so the touch comes once that move is
  // over.
  Run(session().fightCameraMoveTime + 0.1);
  session().isAutoSungMay = false;
  EnemyGun* gun = EnemyGun::instance.Get();
  ASSERT_NE(gun, nullptr);
  const int32_t bullets = gun->currentNumberBullet;
  idleHuntHeroController* hero = HeroIn(0);
  // The stroke starts on the hero and travels far enough to count as a drag, yet it must cost one
  // bullet and leave the hero unselected.
  Stroke({BodyPoint(*hero), BodyPoint(*hero) + zd::Vec2{300, 300}}, 6, 2);
  EXPECT_EQ(gun->currentNumberBullet, bullets - 1);
  EXPECT_FALSE(hero->isSelected);
  EXPECT_FALSE(DragPlayer::instance->isMouseDragging);

  // With the spin panel open the same press must not fire: the count stays at one below the start
  // instead of falling to two below.
  ui().SpinPanel->SetActive(true);
  Stroke({BodyPoint(*hero)}, 1, 1);
  EXPECT_EQ(gun->currentNumberBullet, bullets - 1);
}

// [SECTION] one hero per area

enum class Delivery { AsThePhysicsGivesIt, HeroBeforeCell, CellBeforeHero, PartnerLeftLast };

struct GuardCase {
  const char* name;
  // Kind 1 cannot merge with the dragged hero, so those cases test a plain occupied area; the
  // entry 1:0:1 is its equal, which the PartnerLeftLast case needs to line up a merge.
  Entry resting;  // in area 1; the dragged near hero of level 1 comes from area 0
  Delivery delivery;
};
void PrintTo(const GuardCase& c, std::ostream* os) { *os << c.name; }

class GuardTest : public DragTest, public ::testing::WithParamInterface<GuardCase> {};

// The dragged hero stops over the edge of area 1's cell, clear of the hero resting there,
// and the pair's contacts of the last step arrive in a given order.
TEST_P(GuardTest, TwoContactsInOneStepNeverPutTwoHeroesInOneArea) {
  const GuardCase& c = GetParam();
  Arrange({{0, 0, 1}, c.resting});
  idleHuntHeroController* dragged = HeroIn(0);
  idleHuntHeroController* resting = HeroIn(1);
  ASSERT_TRUE(dragged && resting);
  auto* heroShape = dragged->gameObject().GetComponent<zd::Collider>();
  auto* heroRules = dragged->gameObject().GetComponent<HeroBoardContacts>();
  auto* restingShape = resting->gameObject().GetComponent<zd::Collider>();
  auto* cellShape = Area(1)->GetComponent<zd::Collider>();
  // The handlers below take references made from these pointers, so all four must exist before any
  // contact is delivered.
  ASSERT_TRUE(heroShape && heroRules && restingShape && cellShape);
  ItemGridControl& cell = Cell(1);

  // Calls the trigger handlers directly, since the physics step gives no choice of order. The
  // first case adds nothing and keeps the contacts as they came.
  auto deliver = [&] {
    switch (c.delivery) {
      case Delivery::AsThePhysicsGivesIt:
        break;
      case Delivery::HeroBeforeCell:
      case Delivery::CellBeforeHero:
        // The step that finds the pair: the hero has just left its own cell.
        dragged->isMovedPlayer = true;
        // Together with the line above and below, this puts the hero back to having no cell
        // chosen, so the handler called first meets a fresh pair and not the outcome of earlier
        // steps.
        dragged->isTriggerGrid = false;
        dragged->CellSelectedObject = nullptr;
        if (c.delivery == Delivery::HeroBeforeCell) {
          heroRules->OnTriggerStay(*cellShape);
          cell.OnTriggerStay(*heroShape);
        } else {
          cell.OnTriggerStay(*heroShape);
          heroRules->OnTriggerStay(*cellShape);
        }
        break;
      case Delivery::PartnerLeftLast:
        // A merge is lined up, then the two bodies part in the same step.
        cell.OnTriggerStay(*restingShape);
        // The exit comes after the cell has seen the resting hero, so the merge just lined up must
        // be dropped: the release may neither merge the two nor leave both in area 1.
        heroRules->OnTriggerExit(*restingShape);
        break;
    }
  };
  // An offset of 0.75 along z from the cell's centre keeps the dragged hero over the cell without
  // touching the one resting in the middle.
  const zd::Vec3 edge = Area(1)->transform.position() + zd::Vec3{0, 0, 0.75f};
  DragHero(0, edge, {}, deliver);

  EXPECT_EQ(HeroesIn(1).size(), 1u);
  // The count alone would also hold if the dragged hero had replaced the resting one, so identity
  // is checked for both areas.
  EXPECT_EQ(HeroIn(1), resting);
  EXPECT_EQ(HeroIn(0), dragged);
  ExpectLanded(dragged, 0);
  const std::string before = Text({{0, 0, 1}, c.resting});
  EXPECT_EQ(SceneBoard(), before);
  EXPECT_EQ(SavedBoard(), before);
}

// The two forced orders use the same board, so a difference between them can come only from which
// handler ran first.
INSTANTIATE_TEST_SUITE_P(
    Board, GuardTest,
    ::testing::Values(GuardCase{"Physics", {1, 1, 1}, Delivery::AsThePhysicsGivesIt},
                      GuardCase{"HeroBeforeCell", {1, 1, 1}, Delivery::HeroBeforeCell},
                      GuardCase{"CellBeforeHero", {1, 1, 1}, Delivery::CellBeforeHero},
                      GuardCase{"PartnerLeftLast", {1, 0, 1}, Delivery::PartnerLeftLast}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace game
