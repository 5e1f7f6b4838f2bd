// The new-hero panel: it shows the kind it was opened with, and its claim places a level-1
// hero of the kind last pressed on a buy button in the lowest free open area, or, with no
// free open area, says "The area is full" and places nothing.
#include <gtest/gtest.h>

#include "board/board_fixture.h"
#include "board/new_hero_control.h"
#include "platform/log.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "ui/alert_panel.h"

namespace game {
namespace {

using testing::BoardTest;
using Entry = gameSaveData::heroAreaAttribute;

// The display opens the panel with showGetArmyMenu, and Claim clicks its button. The claim takes
// its kind from currentPressTYPE_PLAYER, not from the kind the panel was opened with, so tests
// that claim set that field first. Results are read as board strings of area:kind:level, so
// "2:2:1" is a level-1 mage in area 2.
class NewHeroPanelTest : public BoardTest {
 protected:
  NewHero_Control& Panel() const { return *ui().NewHero_Panel->GetComponent<NewHero_Control>(); }
  bool Claim() { return ui().Claim_Btn->GetComponent<zd::Button>()->Click(); }
};

TEST_F(NewHeroPanelTest, TheMenuShowsTheKindItWasOpenedWith) {
  struct Case {
    TYPE_PLAYER kind;
    const char* name;
    size_t icon;
  };
  Arrange({{0, 0, 1}});
  ASSERT_TRUE(ui().NewHero_Panel && ui().Claim_Btn);
  EXPECT_FALSE(ui().NewHero_Panel->activeSelf());
  ASSERT_EQ(Panel().listImageIcon.size(), 3u);
  for (const Case& c :
       {Case{TYPE_PLAYER::FAR, "BIO MAN", 1}, Case{TYPE_PLAYER::MAGE, "MAGE MAN", 2},
        Case{TYPE_PLAYER::NEAR, "STEEL MAN", 0}}) {
    SCOPED_TRACE(c.name);
    // Hidden before each opening, because the round before leaves the button shown and the check
    // below would then prove nothing.
    ui().Claim_Btn->SetActive(false);
    ui().showGetArmyMenu(c.kind);
    EXPECT_TRUE(ui().NewHero_Panel->activeSelf());
    EXPECT_TRUE(ui().Claim_Btn->activeSelf());
    EXPECT_EQ(Panel().typePlayer, c.kind);
    EXPECT_EQ(Panel().Name_Txt->text, c.name);
    EXPECT_EQ(Panel().Hero_Img->sprite, Panel().listImageIcon[c.icon].sprite);
    EXPECT_EQ(Panel().Hero_Img->color, Panel().listImageIcon[c.icon].color);
  }
}

TEST_F(NewHeroPanelTest, AClaimPlacesAHeroOfTheKindLastPressedInTheLowestFreeArea) {
  // Areas 0, 1 and 3 are held, which leaves a gap at 2: placing after the last hero would give 4
  // instead.
  Arrange({{0, 0, 1}, {1, 0, 2}, {3, 1, 1}});
  // The pressed kind and the shown kind differ on purpose, so the result tells which of them the
  // claim used.
  ui().currentPressTYPE_PLAYER = TYPE_PLAYER::MAGE;
  ui().showGetArmyMenu(TYPE_PLAYER::NEAR);
  Frame();
  ASSERT_TRUE(Claim());
  Run(0.6);
  const std::string after = "0:0:1 1:0:2 2:2:1 3:1:1";
  // Scene, record and save must agree; a hero missing from one of them would be lost or doubled at
  // the next load.
  EXPECT_EQ(SceneBoard(), after);
  EXPECT_EQ(RecordBoard(), after);
  EXPECT_EQ(SavedBoard(), after);
  EXPECT_EQ(HeroIn(2)->gameObject().name, "PlayerPhep1");
  EXPECT_FALSE(ui().NewHero_Panel->activeSelf());
  EXPECT_FALSE(ui().Claim_Btn->activeSelf());
}

TEST_F(NewHeroPanelTest, AClaimWithNoFreeOpenAreaSaysTheAreaIsFullAndPlacesNothing) {
  struct Case {
    const char* name;
    int32_t unlocked;
    int heroes;
  };
  // In the first case area 3 is free but not open, so the claim must respect the unlocked count;
  // in the second no area is left at all.
  for (const Case& c : {Case{"ThreeOpenAreasHeld", 3, 3}, Case{"WholeBoardHeld", 15, 15}}) {
    SCOPED_TRACE(c.name);
    NewEngine();
    std::vector<Entry> board;
    // Mixes kinds and levels: n = 5 gives area 5, kind 2, level 2.
    for (int n = 0; n < c.heroes; ++n) board.push_back({n, n % 3, 1 + n % 4});
    Arrange(board, c.unlocked);
    const std::string before = SceneBoard();
    zd::LogCapture log;
    ui().currentPressTYPE_PLAYER = TYPE_PLAYER::FAR;
    ui().showGetArmyMenu(TYPE_PLAYER::FAR);
    Frame();
    ASSERT_TRUE(Claim());
    Run(0.6);
    EXPECT_EQ(SceneBoard(), before);
    EXPECT_EQ(RecordBoard(), before);
    EXPECT_EQ(session().currHeroList.size(), static_cast<size_t>(c.heroes));
    ASSERT_TRUE(ui().AlertPanel->activeSelf());
    auto* alert = ui().AlertPanel->GetComponent<AlertPanel>();
    EXPECT_EQ(alert->DesAlert, "The area is full");
    EXPECT_EQ(alert->Alert_Txt->text, "The area is full");
    // The claim is still there for when an area is free.
    EXPECT_TRUE(ui().NewHero_Panel->activeSelf());
    EXPECT_TRUE(ui().Claim_Btn->activeSelf());
    // A full board is an ordinary outcome, told to the player and not logged as an error.
    EXPECT_EQ(log.errors, "");
    EXPECT_EQ(SavedBoard(), before);
  }
}

}  // namespace
}  // namespace game
