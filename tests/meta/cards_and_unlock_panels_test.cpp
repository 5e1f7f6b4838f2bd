// The hero card list, the hero unlock panel and its model, the new-environment panel, the
// bonus-level offer and the area panel.
#include <gtest/gtest.h>

#include "combat/idle_hunt_hero_controller.h"
#include "meta/bonus_lv_panel.h"
#include "meta/buy_area_panel.h"
#include "meta/item_card_control.h"
#include "meta/list_card_control.h"
#include "meta/meta_fixture.h"
#include "meta/unlock_envi.h"
#include "meta/unlocked_item_player.h"
#include "meta/unlocked_player_control.h"
#include "meta/win_lose_control.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"

namespace game {
namespace {

// The helpers read the panels as a player would see them, by which objects are active, so the
// tests need not know how a control stores its state.
class CardsTest : public testing::MetaTest {
 protected:
  // "u" unlocked, "l" locked, level 1 first.
  std::string Cards(const zd::Handle<zd::GameObject>& panel) const {
    zd::GameObject* parent = Find(panel, "box/ParentItemCard");
    std::string out;
    // Letters follow child order. The tests expect ten of them straight after a tab press, with no
    // frame run in between, so cards being replaced must not turn up here.
    for (zd::Transform* t : parent->transform.children()) {
      auto* item = t->gameObject().GetComponent<ItemCardControl>();
      // A card shows exactly one of its two faces; both on or both off fails here, whichever test
      // is reading the cards.
      EXPECT_NE(item->UnlockedPanel->activeSelf(), item->LockPanel->activeSelf());
      out += item->UnlockedPanel->activeSelf() ? 'u' : 'l';
    }
    return out;
  }
  // The index counts from 0, so 4 is the card of level 5. The caller names a card, and the view
  // returned belongs to its unlocked face.
  UnlockedItemPlayer& CardView(const zd::Handle<zd::GameObject>& panel, int index) const {
    zd::GameObject* parent = Find(panel, "box/ParentItemCard");
    auto* item = parent->transform.GetChild(index)->gameObject().GetComponent<ItemCardControl>();
    return *item->UnlockedPanel->GetComponent<UnlockedItemPlayer>();
  }
  int StarsShown(const std::vector<zd::Handle<zd::GameObject>>& stars) const {
    int n = 0;
    for (const auto& s : stars) n += s->activeSelf() ? 1 : 0;
    return n;
  }
  // The group is reached through the control's newHeroCameraUI, so the control must have that
  // object set before this is called.
  zd::GameObject* ModelGroup() const {
    auto* c = ui().UnlockedPlayerPanel->GetComponent<UnlockedPlayerControl>();
    return &c->newHeroCameraUI->transform.Find(UnlockedPlayerControl::kModelGroup)->gameObject();
  }
};

TEST_F(CardsTest, ANewGameShowsTheFirstNearHeroUnlockedAndEverythingElseLocked) {
  Load();
  ui().PressMyCard();  // the display opens the list on the near tab
  EXPECT_EQ(Cards(ui().ListCardPanel), "ulllllllll");
  auto* list = ui().ListCardPanel->GetComponent<ListCardControl>();
  list->PressATKFar();
  EXPECT_EQ(Cards(ui().ListCardPanel), "llllllllll");
  list->PressATKPhep();
  EXPECT_EQ(Cards(ui().ListCardPanel), "llllllllll");
  Frames(1);  // the list's own start loads the near tab again
  EXPECT_EQ(Cards(ui().ListCardPanel), "ulllllllll");
  Frames(1);  // the replaced cards are gone
  // The near tab has been loaded twice by now, and two other tabs in between; still only one set
  // of ten cards may remain.
  EXPECT_EQ(Find(ui().ListCardPanel, "box/ParentItemCard")->transform.childCount(), 10);
}

TEST_F(CardsTest, TheCardsFollowTheUnlockedLevelsOfEachKind) {
  // Levels count from 0 and each kind has its own set: {0, 1, 4} puts a u in places 1, 2 and 5,
  // and the 2 of the far set must not open the third near card.
  unlockedNear = {0, 1, 4};
  unlockedFar = {2};
  unlockedPhep = {0, 9};
  Load();
  // The same ListCardControl works on this panel as on ListCardPanel, so a change to it shows in
  // both.
  Open(ui().MyCardPanel);
  auto* list = ui().MyCardPanel->GetComponent<ListCardControl>();
  EXPECT_EQ(Cards(ui().MyCardPanel), "uullulllll");
  list->PressATKFar();
  EXPECT_EQ(Cards(ui().MyCardPanel), "llulllllll");
  list->PressATKPhep();
  EXPECT_EQ(Cards(ui().MyCardPanel), "ullllllllu");
}

TEST_F(CardsTest, AnUnlockedCardShowsNamePortraitBarAndStarsOfItsLevel) {
  unlockedNear = {0, 4};
  Load();
  Open(ui().ListCardPanel);
  UnlockedItemPlayer& card = CardView(ui().ListCardPanel, 4);
  EXPECT_EQ(card.indexLevel, 4);
  EXPECT_EQ(card.NamePlayer_Txt->text, "CHAMPION");
  // The bar is filled by its right anchor, level over ten: index 4 is level 5 and gives 0.5, index
  // 0 gives 0.1. The upper anchor stays at 1, so the height is unchanged.
  EXPECT_FLOAT_EQ(card.LevelBar_Rect->anchorMax.x, 0.5f);
  EXPECT_FLOAT_EQ(card.LevelBar_Rect->anchorMax.y, 1.0f);
  EXPECT_EQ(StarsShown(card.listStars), 5);
  // The portrait comes from the list of the card's kind at the card's own index.
  EXPECT_EQ(card.LogoPlayer_Img->color, card.listLogoPlayerNearImg[4].color);
  UnlockedItemPlayer& first = CardView(ui().ListCardPanel, 0);
  EXPECT_EQ(first.NamePlayer_Txt->text, "SQUIRE");
  EXPECT_FLOAT_EQ(first.LevelBar_Rect->anchorMax.x, 0.1f);
  EXPECT_EQ(StarsShown(first.listStars), 1);
}

TEST_F(CardsTest, TheTabsShowWhichKindIsChosen) {
  Load();
  Open(ui().ListCardPanel);
  auto* list = ui().ListCardPanel->GetComponent<ListCardControl>();
  // A tab counts as chosen when it has the colour of entry 1 of listImgSelected. The letters stand
  // for near, far and mage in that order.
  auto looks = [&] {
    std::string out;
    for (const auto& tab : list->ListImg_Btn)
      out += tab->color == list->listImgSelected[1].color ? 'S' : 'n';
    return out;
  };
  EXPECT_EQ(looks(), "Snn");
  list->PressATKFar();
  EXPECT_EQ(looks(), "nSn");
  // Size does not follow the choice the way colour does: the near tab is still at full size after
  // far was chosen. Once mage is chosen, the other two are at 0.8 and mage at 0.9.
  EXPECT_FLOAT_EQ(list->ListImg_Btn[0]->transform().localScale.x, 1.0f);
  ASSERT_TRUE(Click(ui().ListCardPanel, "box/Tab_MAGE"));
  EXPECT_EQ(looks(), "nnS");
  EXPECT_FLOAT_EQ(list->ListImg_Btn[0]->transform().localScale.x, 0.8f);
  EXPECT_FLOAT_EQ(list->ListImg_Btn[1]->transform().localScale.x, 0.8f);
  EXPECT_FLOAT_EQ(list->ListImg_Btn[2]->transform().localScale.x, 0.9f);
  ASSERT_TRUE(Click(ui().ListCardPanel, "box/Close_Btn"));
  EXPECT_FALSE(ui().ListCardPanel->activeSelf());
}

TEST_F(CardsTest, TheUnlockPanelShowsOneModelOfTheHeroWhichDoesNotFight) {
  Load();
  // The return value tells whether the panel was opened by this call. The refused second call must
  // leave the first hero in place, which the checks for FAR and index 2 confirm.
  ASSERT_TRUE(ui().ShowUnlockedPlayerPanel(TYPE_PLAYER::FAR, 2));
  EXPECT_FALSE(ui().ShowUnlockedPlayerPanel(TYPE_PLAYER::MAGE, 5));  // already shown
  auto* panel = ui().UnlockedPlayerPanel->GetComponent<UnlockedPlayerControl>();
  EXPECT_EQ(panel->typePlayer, TYPE_PLAYER::FAR);
  EXPECT_EQ(panel->indexLevel, 2);
  EXPECT_EQ(panel->NamePlayer_Txt->text, "RANGER");
  EXPECT_EQ(StarsShown(panel->listStars), 3);
  EXPECT_EQ(panel->LogoPlayer_Img->color, panel->listLogoPlayerFarImg[2].color);
  EXPECT_EQ(panel->LogoPlayer_Img->sprite, panel->listLogoPlayerFarImg[2].sprite);
  ASSERT_EQ(ModelGroup()->transform.childCount(), 1);
  // This reference is used again after the panel closes, which works because closing only hides
  // the model. The next show replaces it, so it must not be read after that.
  zd::GameObject& model = ModelGroup()->transform.GetChild(0)->gameObject();
  // Indexes count from 0 but model names from 1: index 2 gives PlayerFar3, with three stars.
  EXPECT_EQ(model.name, "PlayerFar3");
  EXPECT_EQ(model.transform.localPosition, zd::Vec3{});
  auto* hero = model.GetComponent<idleHuntHeroController>();
  ASSERT_TRUE(hero);
  // The model carries the same controller as a hero in the game, so that has to be switched off or
  // it would act while on display.
  EXPECT_FALSE(hero->enabled());
  EXPECT_EQ(hero->oriLocalPostion, zd::Vec3{});
  Frames(2);

  ASSERT_TRUE(Click(ui().UnlockedPlayerPanel, "box/OK_Btn"));
  EXPECT_FALSE(ui().UnlockedPlayerPanel->activeSelf());
  EXPECT_FALSE(model.activeSelf());
  // Again for another hero: the old model goes, the new one is the only one.
  ASSERT_TRUE(ui().ShowUnlockedPlayerPanel(TYPE_PLAYER::MAGE, 0));
  // The replaced model is given a frame to go before the children are counted.
  Frames(1);
  ASSERT_EQ(ModelGroup()->transform.childCount(), 1);
  // Models of the MAGE kind carry Phep in their names, and index 0 becomes 1.
  EXPECT_EQ(ModelGroup()->transform.GetChild(0)->gameObject().name, "PlayerPhep1");
  EXPECT_EQ(panel->NamePlayer_Txt->text, "APPRENTICE");
}

TEST_F(CardsTest, ClosingTheUnlockPanelWithoutAModelOnlyHidesIt) {
  Load();
  // Switched on directly instead of through ShowUnlockedPlayerPanel, so no model was made.
  // PressClose has to cope with ShownModel being null.
  ui().UnlockedPlayerPanel->SetActive(true);
  auto* panel = ui().UnlockedPlayerPanel->GetComponent<UnlockedPlayerControl>();
  EXPECT_EQ(panel->ShownModel(), nullptr);
  panel->PressClose();
  EXPECT_FALSE(ui().UnlockedPlayerPanel->activeSelf());
}

TEST_F(CardsTest, TheEnvironmentPanelShowsTheStoredEnvironment) {
  for (int32_t env = 0; env < 3; ++env) {
    SCOPED_TRACE(env);
    // Stored before Load and Open, so the panel is tested on what it reads from the preferences,
    // once for each stored index.
    prefs().SetInt(PrefKeys::indexImgMap, env);
    Load();
    Open(ui().EnviPanel);
    auto* envi = ui().EnviPanel->GetComponent<UnlockEnvi>();
    EXPECT_EQ(envi->MapImg->color, envi->listImageMap[static_cast<size_t>(env)].color);
    ASSERT_TRUE(Click(ui().EnviPanel, "box/OK_Btn"));
    EXPECT_FALSE(ui().EnviPanel->activeSelf());
  }
}

TEST_F(CardsTest, TheFirstBonusOfferIsFreeAndLaterOnesNeedAVideo) {
  int bonusLoads = 0;
  // Registered once, before the first press that asks for the scene; the counter must still rise
  // after each of the later loads.
  engine->scenes.Register(BonusLvPanel::kBonusScene, [&bonusLoads](zd::Scene&) { ++bonusLoads; });
  for (int offer = 1; offer <= 3; ++offer) {
    SCOPED_TRACE(offer);
    Load();
    Open(ui().BonusLevelPanel);
    // Opening the panel is what counts the offer, before any button is pressed. The count lives in
    // the preferences and outlasts Load, so it reaches 3 in the third round.
    EXPECT_EQ(prefs().GetInt(PrefKeys::CountBonusLv), offer);
    auto* panel = ui().BonusLevelPanel->GetComponent<BonusLvPanel>();
    // Exactly one of the two buttons shows: entry 0 for the free first offer, entry 1 from the
    // second on.
    EXPECT_EQ(panel->listBtnBonus[0]->activeSelf(), offer == 1);
    EXPECT_EQ(panel->listBtnBonus[1]->activeSelf(), offer != 1);
    ASSERT_TRUE(Click(ui().BonusLevelPanel, offer == 1 ? "box/PlayFree_Btn" : "box/PlayVideo_Btn"));
    Frames(2);  // asked in one frame, loaded at the start of the next
    EXPECT_EQ(bonusLoads, offer);
    EXPECT_EQ(engine->activeSceneName(), BonusLvPanel::kBonusScene);
  }
}

TEST_F(CardsTest, SkippingTheBonusOfferOpensTheWinPanel) {
  startRecord.gameLevel = 8;
  startRecord.gameMoney = 0;
  Load();
  Open(ui().BonusLevelPanel);
  ASSERT_TRUE(Click(ui().BonusLevelPanel, "box/Skip_Btn"));
  EXPECT_FALSE(ui().BonusLevelPanel->activeSelf());
  EXPECT_TRUE(ui().WinPanel->activeSelf());
  // The panels switch within the click, while the coins and the level are checked after a frame.
  // Money started at 0, so the 240 is all from the win.
  Frames(1);
  EXPECT_EQ(coins(), 240);
  EXPECT_EQ(record().gameLevel, 9);
}

TEST_F(CardsTest, AnAreaIsSoldForItsPriceWhileOneIsLeft) {
  struct Case {
    int32_t money;
    int32_t open;
    int32_t moneyAfter;
    int32_t openAfter;
    const char* alert;
  };
  // The price is 250 throughout. Having exactly that sells and leaves 0, one coin less is refused,
  // 14 open areas allow one last sale, and at 15 even 1000 coins buy nothing.
  const Case cases[] = {
      {250, 6, 0, 7, ""},  // exactly the price
      {1000, 14, 750, 15, ""},
      {249, 6, 249, 6, "You don't have enough coins"},
      {1000, 15, 1000, 15, "The area is full"},
  };
  for (const Case& c : cases) {
    // Packs both inputs into one number for the failure message: 1000 coins with 14 areas reads
    // 100014.
    SCOPED_TRACE(c.money * 100 + c.open);
    prefs().SetInt(PrefKeys::CurrentCoinBuyArea, 250);
    startRecord.gameMoney = c.money;
    startRecord.unlockedAreaNum = c.open;
    Load();
    Open(ui().BuyArea_Panel);
    EXPECT_EQ(ui().BuyArea_Panel->GetComponent<BuyAreaPanel>()->Price_Txt->text, "250");
    ASSERT_TRUE(Click(ui().BuyArea_Panel, "box/BuyAreaByCoin_Btn"));
    EXPECT_EQ(coins(), c.moneyAfter);
    EXPECT_EQ(record().unlockedAreaNum, c.openAfter);
    EXPECT_EQ(AlertText(), c.alert);
    // The panel closes on a sale and stays open on a refusal, so its state must match whether the
    // area count is unchanged.
    EXPECT_EQ(ui().BuyArea_Panel->activeSelf(), c.openAfter == c.open);
    EXPECT_EQ(prefs().GetInt(PrefKeys::CurrentCoinBuyArea), 250);  // raised only by results
  }
}

TEST_F(CardsTest, TheAreaVideoButtonOpensAnAreaOnlyWithItsReward) {
  startRecord.unlockedAreaNum = 9;
  startRecord.gameMoney = 0;
  Load();
  Open(ui().BuyArea_Panel);
  // The service reports the reward twice for one showing; the panel must count only the first
  // report.
  ads->rewardsPerShow = 2;
  ASSERT_TRUE(Click(ui().BuyArea_Panel, "box/BuyAreaVideo_Btn"));
  EXPECT_EQ(record().unlockedAreaNum, 9);  // not before the video
  Frames(1);
  EXPECT_EQ(record().unlockedAreaNum, 10);  // once, though reported twice
  EXPECT_FALSE(ui().BuyArea_Panel->activeSelf());
  EXPECT_EQ(coins(), 0);

  // A video that is not shown opens nothing.
  ads->mode = zd::FakeAdService::Mode::NotReady;
  ads->SetLoaded("");
  Open(ui().BuyArea_Panel);
  ASSERT_TRUE(Click(ui().BuyArea_Panel, "box/BuyAreaVideo_Btn"));
  // One frame was enough for the reward above, so after two a late one would have shown. The panel
  // stays open because nothing was opened.
  Frames(2);
  EXPECT_EQ(record().unlockedAreaNum, 10);
  EXPECT_TRUE(ui().BuyArea_Panel->activeSelf());
}

}  // namespace
}  // namespace game
