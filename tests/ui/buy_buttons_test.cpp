// The hero buy buttons on the main menu, pressed the way a player presses them: the price
// badge or the video icon, a buy with coins, a buy through a video, and the reasons a
// press with no room on the board gives.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/ui/ui_text.h"
#include "ui/alert_panel.h"
#include "ui/ui_fixture.h"

namespace game {
namespace {

class BuyButtonsTest : public testing::UiTest {
 protected:
  // "p" a price badge with the price, "v" the video icon; one letter a kind.
  std::string Looks() const {
    std::string out;
    for (int k = 0; k < 3; ++k) {
      const zd::Text* price = ui().listCoinBuyPlayer[static_cast<size_t>(k)].Get();
      const bool badge = price->transform().parent()->gameObject().activeSelf();
      const bool video = ui().listObjVideoAdsPlayer[static_cast<size_t>(k)]->activeSelf();
      out += badge && !video ? 'p' : (!badge && video ? 'v' : '?');
    }
    return out;
  }
  std::string PriceText(int kind) const {
    return ui().listCoinBuyPlayer[static_cast<size_t>(kind)]->text;
  }
  int HeroesOf(TYPE_PLAYER kind) const {
    int n = 0;
    for (const auto& h : session().currHeroList)
      if (h && h->typePlayer == kind) ++n;
    return n;
  }
  std::string AlertText() const {
    return ui().AlertPanel->GetComponent<AlertPanel>()->Alert_Txt->text;
  }
  zd::GameObject* Hint(int area) const { return AreaChild(area, "CanvasArea"); }
};

TEST_F(BuyButtonsTest, EachButtonShowsItsPriceWhileTheCoinsCoverItAndAVideoOtherwise) {
  struct Case {
    int32_t coins, near, far, mage;
    const char* looks;
  };
  const Case cases[] = {
      {150, 100, 100, 100, "ppp"}, {100, 100, 101, 250, "pvv"},    {99, 100, 100, 100, "vvv"},
      {0, 0, 1, 0, "pvp"},         {5000, 700, 4999, 5001, "ppv"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.coins) + " coins");
    ReturningPlayer();
    prefs().SetInt(PrefKeys::CurrentCoinBuyNear, c.near);
    prefs().SetInt(PrefKeys::CurrentCoinBuyFar, c.far);
    prefs().SetInt(PrefKeys::CurrentCoinBuyPhep, c.mage);
    WriteBoard(c.coins, 3, 1);
    Load();
    EXPECT_EQ(Looks(), c.looks);
    const int32_t prices[] = {c.near, c.far, c.mage};
    for (int k = 0; k < 3; ++k)
      if (c.looks[k] == 'p') {
        EXPECT_EQ(PriceText(k), std::to_string(prices[k])) << k;
      }
  }
}

TEST_F(BuyButtonsTest, ABuyWithCoinsPlacesAHeroAndTheButtonsThenOfferVideos) {
  ReturningPlayer();
  WriteBoard(100, 3, 1);
  Load();
  ASSERT_EQ(Looks(), "ppp");
  Click("getHero0_Btn");
  EXPECT_EQ(record().gameMoney, 0);
  EXPECT_EQ(HeroesOf(TYPE_PLAYER::NEAR), 2);
  EXPECT_EQ(AreaChild(1, "heroGrp/PlayerNear1") != nullptr, true);  // the lowest free area
  EXPECT_EQ(UiChild(ui().canvasGrp, "coinTxtGrp/moneyNum")->GetComponent<zd::Text>()->text, "0");
  EXPECT_EQ(Looks(), "vvv");
  // The price stays for the rest of the level however many heroes are bought.
  EXPECT_EQ(prefs().GetInt(PrefKeys::CurrentCoinBuyNear), 100);
}

TEST_F(BuyButtonsTest, PricesStayTheSameWithinALevel) {
  ReturningPlayer();
  // Kinds owned before: no hero unlock panel comes up over the buttons.
  prefs().SetList(PrefKeys::ListUnlockedPlayerFar, {0});
  prefs().SetList(PrefKeys::ListUnlockedPlayerPhep, {0});
  WriteBoard(1000, 6, 1);
  Load();
  ASSERT_EQ(Play("click getHero1_Btn\nclick getHero1_Btn\nclick getHero2_Btn\n"), "");
  EXPECT_EQ(record().gameMoney, 700);
  EXPECT_EQ(HeroesOf(TYPE_PLAYER::FAR), 2);
  EXPECT_EQ(HeroesOf(TYPE_PLAYER::MAGE), 1);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(PriceText(k), "100");
}

TEST_F(BuyButtonsTest, ShortOfCoinsAVideoBuysTheHeroOfThePressedKind) {
  ReturningPlayer();
  WriteBoard(99, 3, 1);
  Load();
  InstallAds().watchedToEnd = true;
  ASSERT_EQ(Looks(), "vvv");
  Click("getHero1_Btn");
  EXPECT_EQ(VideosShown(), 1u);
  EXPECT_EQ(RequestedVideo(), TYPEREWARDVIDEO::GET_PLAYER);
  EXPECT_EQ(ui().currentPressTYPE_PLAYER, TYPE_PLAYER::FAR);
  Run(0.1);  // the reward comes through the main-thread queue
  EXPECT_EQ(HeroesOf(TYPE_PLAYER::FAR), 1);
  EXPECT_EQ(record().gameMoney, 99);
  EXPECT_EQ(record().heroAreaList.size(), 2u);
}

TEST_F(BuyButtonsTest, AVideoNotWatchedToTheEndGivesNoHero) {
  ReturningPlayer();
  WriteBoard(0, 3, 1);
  Load();
  InstallAds().watchedToEnd = false;
  Click("getHero2_Btn");
  Run(0.1);
  EXPECT_EQ(VideosShown(), 1u);
  EXPECT_EQ(HeroesOf(TYPE_PLAYER::MAGE), 0);
}

TEST_F(BuyButtonsTest, WithoutAnAdControllerAShortPressDoesNothing) {
  ReturningPlayer();
  WriteBoard(50, 3, 1);
  Load();
  Click("getHero0_Btn");
  EXPECT_EQ(record().gameMoney, 50);
  EXPECT_EQ(session().currHeroList.size(), 1u);
}

TEST_F(BuyButtonsTest, AnyIndexBeyondFarBuysAMage) {
  ReturningPlayer();
  WriteBoard(300, 3, 0);
  Load();
  ui().PressBuyPlayerByType(5);
  ui().PressBuyPlayerByType(-1);
  EXPECT_EQ(HeroesOf(TYPE_PLAYER::MAGE), 2);
  EXPECT_EQ(record().gameMoney, 100);
}

TEST_F(BuyButtonsTest, AFullBoardWithAreasForSaleAsksForANewAreaAndHintsOnceAtTheNext) {
  ReturningPlayer();
  WriteBoard(500, 4, 4);
  Load();
  ASSERT_NE(Hint(4), nullptr);
  ASSERT_FALSE(Hint(4)->activeSelf());
  Click("getHero0_Btn");
  EXPECT_TRUE(ui().AlertPanel->activeSelf());
  EXPECT_EQ(AlertText(), "You need to unlock the new area");
  EXPECT_EQ(record().gameMoney, 500);
  EXPECT_TRUE(Hint(4)->activeSelf());
  EXPECT_FALSE(Hint(5)->activeSelf());
  EXPECT_EQ(prefs().GetInt(PrefKeys::Tutorial3), 1);

  // The alert closes with its own button; the hint is not shown a second time.
  Click("canvasGrp/AlertPanel/box/Close_Btn");
  EXPECT_FALSE(ui().AlertPanel->activeSelf());
  Hint(4)->SetActive(false);
  Click("getHero2_Btn");
  EXPECT_EQ(AlertText(), "You need to unlock the new area");
  EXPECT_FALSE(Hint(4)->activeSelf());
}

TEST_F(BuyButtonsTest, AFullBoardWithEveryAreaBoughtIsFull) {
  ReturningPlayer();
  WriteBoard(500, 15, 15);
  Load();
  Click("getHero1_Btn");
  EXPECT_EQ(AlertText(), "The area is full");
  EXPECT_EQ(record().gameMoney, 500);
  EXPECT_EQ(session().currHeroList.size(), 15u);
}

TEST_F(BuyButtonsTest, AVideoHeroEarnedAfterTheBoardFilledIsNotStackedOnAnother) {
  ReturningPlayer();
  WriteBoard(0, 2, 1);
  Load();
  ui().PressBuyPlayerByType(0);              // no controller: only the kind is kept
  session().buyMoreHeros(TYPE_PLAYER::FAR);  // the last free area is taken meanwhile
  zd::LogCapture log;
  ui().RewardGetPlayer_VideoAds();
  EXPECT_EQ(session().currHeroList.size(), 2u);
  EXPECT_EQ(AlertText(), "The area is full");
  EXPECT_TRUE(log.Contains("no area is free"));
}

TEST_F(BuyButtonsTest, ADamagedNegativePriceNeverPaysOut) {
  ReturningPlayer();
  prefs().SetInt(PrefKeys::CurrentCoinBuyNear, -500);
  WriteBoard(40, 3, 1);
  zd::LogCapture log;
  Load();
  ui().PressBuyPlayerByType(0);
  EXPECT_EQ(record().gameMoney, 40);  // read as the default 100: not affordable
  EXPECT_EQ(PriceText(0), "100");
  EXPECT_TRUE(log.Contains("CurrentCoinBuyNear"));
}

TEST_F(BuyButtonsTest, TheAreaVideoRewardOpensTheNextAreaButNeverASixteenth) {
  ReturningPlayer();
  WriteBoard(0, 14, 1);
  Load();
  ui().RewardGetArea_VideoAds();
  EXPECT_EQ(record().unlockedAreaNum, 15);
  zd::LogCapture log;
  ui().RewardGetArea_VideoAds();
  EXPECT_EQ(record().unlockedAreaNum, 15);
  EXPECT_FALSE(log.errors.empty());
}

TEST_F(BuyButtonsTest, SetStatusLocksAndUnlocksAllThree) {
  ReturningPlayer();
  Load();
  ui().SetStatusBtnBuyPlayer(false);
  for (const auto& b : ui().listBuyPlayer_Btn) EXPECT_FALSE(b->interactable);
  record().gameMoney = 1000;
  Click("getHero0_Btn");  // a locked button takes the press and does nothing
  EXPECT_EQ(record().gameMoney, 1000);
  ui().SetStatusBtnBuyPlayer(true);
  for (const auto& b : ui().listBuyPlayer_Btn) EXPECT_TRUE(b->interactable);
}

// The bonus scene shows the buy buttons over its own layout of heroes; a hero bought there
// joins the saved board in an area of its own, never one a saved hero holds.
TEST_F(BuyButtonsTest, AHeroBoughtInTheBonusLevelTakesAFreeAreaOfTheSavedBoard) {
  struct Case {
    int32_t savedHeroes;  // level-10 near heroes in areas 0.. of the saved board
    bool bought;
    int32_t savedArea;  // where the bought hero is saved
  };
  const Case cases[] = {{7, true, 7}, {0, true, 0}, {15, false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.savedHeroes) + " saved heroes");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    GameStores::Reset();
    NewEngine();
    ReturningPlayer();
    gameSaveData::gameSaveStatus r;
    r.gameLevel = 9;
    r.gameMoney = 1000;
    for (int32_t a = 0; a < c.savedHeroes; ++a) r.heroAreaList.push_back({a, 0, 10});
    WriteRecord(r);
    Load(content::kBonusScene);
    ASSERT_TRUE(Shown(ui().mainMunGrp));
    ui().UnlockedPlayerPanel->SetActive(false);

    Click("getHero0_Btn");
    Run(0.5);
    const std::vector<gameSaveData::heroAreaAttribute> board = record().heroAreaList;
    std::set<int32_t> areas;
    for (const auto& e : board) EXPECT_TRUE(areas.insert(e.areaID).second) << "area " << e.areaID;
    if (c.bought) {
      ASSERT_EQ(board.size(), static_cast<size_t>(c.savedHeroes + 1));
      EXPECT_EQ(board.back(), (gameSaveData::heroAreaAttribute{c.savedArea, 0, 1}));
      EXPECT_EQ(record().gameMoney, 900);
      EXPECT_EQ(record().heroLevel, 1);
    } else {
      EXPECT_EQ(board.size(), static_cast<size_t>(c.savedHeroes));
      EXPECT_EQ(record().gameMoney, 1000);
      EXPECT_EQ(AlertText(), "The area is full");
    }

    // Back on the normal board: one hero per area, the bought one where it was saved.
    session().restartScene();
    engine->Frame(kFrame);
    engine->Frame(kFrame);
    ASSERT_EQ(engine->activeSceneName(), content::kGameScene);
    std::optional<gameSaveData::gameSaveStatus> saved = SavedRecord();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->heroAreaList, board);
    for (int32_t a = 0; a < 15; ++a) {
      zd::GameObject* group = session().AreaHeroGroup(a);
      EXPECT_LE(group->GetComponentsInChildren<idleHuntHeroController>().size(), 1u) << a;
    }
    if (c.bought) {
      zd::GameObject* group = session().AreaHeroGroup(c.savedArea);
      auto heroes = group->GetComponentsInChildren<idleHuntHeroController>();
      ASSERT_EQ(heroes.size(), 1u);
      EXPECT_EQ(heroes[0]->gameObject().name, "PlayerNear1");
    }
  }
}

}  // namespace
}  // namespace game
