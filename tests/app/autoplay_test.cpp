// The player bot: it plays the real game from the splash through touches only, one JSON
// line per fight.
#include "app/runtime/autoplay.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/runtime/app_options.h"
#include "content/content.h"
#include "persistence/pref_keys.h"
#include "session/game_scene_fixture.h"

namespace game::testing {
namespace {

struct OptionCase {
  std::vector<std::string> args;
  const char* error;  // empty: parses
  int fights;
  bool videos;
  zd::BotStrategy strategy = zd::BotStrategy::Full;
};

TEST(AutoplayOptions, ParseTheNumberOfFightsTheVideoSwitchAndTheStrategy) {
  const OptionCase cases[] = {
      {{"--autoplay", "10"}, "", 10, false},
      {{"--autoplay", "3", "--videos"}, "", 3, true},
      {{"--autoplay", "3", "--strategy", "near"}, "", 3, false, zd::BotStrategy::Near},
      {{"--strategy", "no-gun", "--autoplay", "2"}, "", 2, false, zd::BotStrategy::NoGun},
      {{"--autoplay", "2", "--strategy", "full"}, "", 2, false, zd::BotStrategy::Full},
      {{"--autoplay", "2", "--strategy", "gun"},
       "--strategy takes full, near or no-gun, not \"gun\"",
       0,
       false},
      {{"--autoplay", "2", "--strategy"}, "--strategy needs a value", 0, false},
      {{"--autoplay", "0"},
       "--autoplay takes a number of fights, 1 to 1000000, not \"0\"",
       0,
       false},
      {{"--autoplay", "-2"},
       "--autoplay takes a number of fights, 1 to 1000000, not \"-2\"",
       0,
       false},
      {{"--autoplay", "ten"},
       "--autoplay takes a number of fights, 1 to 1000000, not \"ten\"",
       0,
       false},
      {{"--autoplay"}, "--autoplay needs a value", 0, false},
  };
  for (const OptionCase& c : cases) {
    zd::OptionsResult r = zd::ParseOptions(c.args);
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(r.error, c.error);
    if (*c.error) continue;
    EXPECT_EQ(r.options.autoplay, c.fights);
    EXPECT_EQ(r.options.videos, c.videos);
    EXPECT_EQ(r.options.strategy, c.strategy);
    EXPECT_TRUE(r.options.headless) << "the bot plays headless";
  }
}

class AutoplayTest : public GameSceneTest {
 protected:
  // A fresh engine with a game past the lessons and the first start (which sets every
  // price), every daily gift claimed and no free spin: the purse is the record's.
  void FreshGamePastTheLessons() {
    TearDown();
    SetUp();
    Register();
    prefs().SetInt(PrefKeys::Tutorial1, UIController::kTutorialDone);
    prefs().SetFlag(PrefKeys::Tutorial2, true);
    prefs().SetFlag(PrefKeys::FirstGame, true);
    prefs().SetInt(PrefKeys::IndexDayGift, 5);
    prefs().SetInt(PrefKeys::NumberTurnSpin, 0);
  }

  // The menu of that game with this record: the level to play, the open areas, the purse
  // and the board.
  void LoadMenu(int level, int areas, int purse,
                std::vector<gameSaveData::heroAreaAttribute> board) {
    gameSaveData::gameSaveStatus r;
    r.gameLevel = level;
    r.unlockedAreaNum = areas;
    r.gameMoney = purse;
    r.heroAreaList = std::move(board);
    WriteRecord(r);
    ASSERT_TRUE(engine->LoadSceneNow(content::StartScene()));
  }

  // Every free skill there (true) or spent (false).
  void SetFreeSkills(bool free) {
    for (const auto* key :
         {&PrefKeys::SkillRobot, &PrefKeys::SkillMayBay, &PrefKeys::SkillDongBang})
      prefs().SetFlag(*key, free);
  }

  // Plays `fights` fights from the first scene; returns the printed lines.
  std::vector<std::string> Play(int fights, uint64_t seed = 1, bool load = true,
                                zd::BotStrategy strategy = zd::BotStrategy::Full) {
    if (load) {
      engine->random.Seed(seed);
      Register();
      EXPECT_TRUE(engine->LoadSceneNow(content::StartScene()));
    }
    zd::AppOptions o;
    o.headless = true;
    o.autoplay = fights;
    o.strategy = strategy;
    std::ostringstream out, err;
    zd::AutoplayResult r = zd::RunAutoplay(*engine, o, out, err);
    EXPECT_EQ(r.exitCode, 0) << err.str();
    EXPECT_EQ(r.fights, fights);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(AutoplayTest, PassesTheLessonWinsLevelOneAndAdvancesAfterWins) {
  const std::vector<std::string> lines = Play(3);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(prefs().GetInt(PrefKeys::Tutorial1), UIController::kTutorialDone);
  EXPECT_TRUE(prefs().GetFlag(PrefKeys::Tutorial2));
  int level = 0;
  bool lastWon = true;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    auto j = nlohmann::json::parse(lines[i], nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    ASSERT_TRUE(j.is_object());
    for (const char* key : {"fight", "level", "won", "coins", "fight_seconds", "heroes"})
      EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["fight"], static_cast<int>(i) + 1);
    ASSERT_TRUE(j["level"].is_number_integer());
    ASSERT_TRUE(j["won"].is_boolean());
    EXPECT_TRUE(j["coins"].is_number_integer());
    EXPECT_GE(j["coins"].get<int>(), 0);
    EXPECT_GT(j["fight_seconds"].get<double>(), 0.0);
    ASSERT_TRUE(j["heroes"].is_array());
    EXPECT_FALSE(j["heroes"].empty());
    for (const auto& h : j["heroes"]) {
      ASSERT_TRUE(h.is_string());
      const std::string name = h;
      EXPECT_TRUE(name.rfind("near", 0) == 0 || name.rfind("far", 0) == 0 ||
                  name.rfind("phep", 0) == 0)
          << name;
    }
    const int l = j["level"];
    if (i == 0) {
      EXPECT_EQ(l, 1);
      EXPECT_TRUE(j["won"].get<bool>()) << "level 1 of a new game";
    } else {
      EXPECT_EQ(l, lastWon ? level + 1 : level);
    }
    level = l;
    lastWon = j["won"];
  }
  // The lesson's merge: the two starting heroes are one of the next level.
  EXPECT_GE(record().heroLevel, 1);
}

TEST_F(AutoplayTest, TheSameSeedPlaysTheSameFights) {
  const std::vector<std::string> first = Play(2, 5);
  TearDown();
  SetUp();
  const std::vector<std::string> second = Play(2, 5);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first, second);
}

TEST_F(AutoplayTest, AFullBoardBuysTheNextArea) {
  Register();
  prefs().SetInt(PrefKeys::Tutorial1, UIController::kTutorialDone);
  prefs().SetFlag(PrefKeys::Tutorial2, true);
  gameSaveData::gameSaveStatus r;
  r.unlockedAreaNum = 2;
  r.gameMoney = 5000;
  // Two heroes that do not merge fill both open areas.
  r.heroAreaList = {{0, 0, 2}, {1, 1, 1}};
  WriteRecord(r);
  ASSERT_TRUE(engine->LoadSceneNow(content::StartScene()));
  const std::vector<std::string> lines = Play(1, 1, false);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_GE(record().unlockedAreaNum, 3);
  auto j = nlohmann::json::parse(lines[0]);
  // The new area took a bought hero.
  EXPECT_GE(j["heroes"].size(), 3u);
}

// What each strategy spends on, from a game past the lessons: free areas and a few coins
// (the kinds it buys), and a board of 15 heroes that do not merge with a full purse (the gun).
TEST_F(AutoplayTest, EachStrategySpendsOnItsOwnSystems) {
  struct Case {
    zd::BotStrategy strategy;
    bool kinds;  // far or mage heroes bought
    bool gun;    // upgrades or a gun bought
  };
  const Case cases[] = {
      {zd::BotStrategy::Full, true, true},
      {zd::BotStrategy::NoGun, true, false},
      {zd::BotStrategy::Near, false, false},
  };
  auto play = [this](zd::BotStrategy strategy, gameSaveData::gameSaveStatus r) {
    TearDown();
    SetUp();
    Register();
    prefs().SetInt(PrefKeys::Tutorial1, UIController::kTutorialDone);
    prefs().SetFlag(PrefKeys::Tutorial2, true);
    WriteRecord(r);
    EXPECT_TRUE(engine->LoadSceneNow(content::StartScene()));
    const std::vector<std::string> lines = Play(1, 1, false, strategy);
    return lines.empty() ? nlohmann::json() : nlohmann::json::parse(lines[0]);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.strategy));
    gameSaveData::gameSaveStatus few;
    few.unlockedAreaNum = 6;
    few.gameMoney = 300;
    few.heroAreaList = {{0, 0, 3}};
    const nlohmann::json line = play(c.strategy, few);
    bool otherKinds = false;
    for (const auto& h : line["heroes"]) otherKinds |= h.get<std::string>().rfind("near", 0) != 0;
    EXPECT_EQ(otherKinds, c.kinds) << line.dump();

    gameSaveData::gameSaveStatus full;
    full.unlockedAreaNum = 15;
    full.gameMoney = 5000;
    for (int area = 0; area < 15; ++area)
      full.heroAreaList.push_back({area, area % 3, area / 3 + 1});
    play(c.strategy, full);
    const int gun = prefs().GetInt(PrefKeys::indexGunSelected);
    int levels = 0;
    for (const auto* key : {&PrefKeys::LevelBullet, &PrefKeys::LevelReload, &PrefKeys::LevelDamage})
      levels += prefs().GetInt(*key, gun) - 1;
    EXPECT_EQ(gun > 0 || levels > 0, c.gun) << "gun " << gun << ", upgrades " << levels;
  }
}

// Where the full bot's coins go while an area is free, before its first look in the shop:
// the gun takes its third at the shop's first price, and change below a hero's price is kept
// for that hero, not spent on upgrades (at a boss the price climbs after every loss and the
// change would never grow into a hero).
TEST_F(AutoplayTest, TheFullBotGivesTheGunItsShareAndSavesTheRestForHeroes) {
  struct Case {
    const char* name;
    int purse;
    int heroPrice;
    int upgrades;  // gun levels bought in the first menu visit
  };
  const Case cases[] = {
      {"a hero dearer than the purse: the change is kept", 350, 400, 0},
      {"cheap heroes: the gun gets its third at the first price", 700, 100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshGamePastTheLessons();
    for (const auto* key : {&PrefKeys::CurrentCoinBuyNear, &PrefKeys::CurrentCoinBuyFar,
                            &PrefKeys::CurrentCoinBuyPhep})
      prefs().SetInt(*key, c.heroPrice);
    LoadMenu(1, 6, c.purse, {{0, 0, 3}});
    Play(1, 1, false);
    const int gun = prefs().GetInt(PrefKeys::indexGunSelected);
    int levels = 0;
    for (const auto* key : {&PrefKeys::LevelBullet, &PrefKeys::LevelReload, &PrefKeys::LevelDamage})
      levels += prefs().GetInt(*key, gun) - 1;
    EXPECT_EQ(levels, c.upgrades);
    EXPECT_EQ(gun, 0) << "no gun is worth its price here";
  }
}

// After a lost level the full bot moves its best near hero to another free area before it
// buys, so the next try is not the same fight again; the first bot leaves the board as it is.
TEST_F(AutoplayTest, AfterALossTheFullBotMovesItsBestNearHero) {
  struct Case {
    zd::BotStrategy strategy;
    int nearArea;  // where the best near hero stands after the second fight
  };
  const Case cases[] = {{zd::BotStrategy::Full, 1}, {zd::BotStrategy::Near, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.strategy));
    FreshGamePastTheLessons();
    LoadMenu(25, 6, 0, {{0, 0, 1}});  // a boss level one hero cannot win
    const std::vector<std::string> lines = Play(2, 1, false, c.strategy);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FALSE(nlohmann::json::parse(lines[0])["won"].get<bool>()) << lines[0];
    int nearArea = -1, nearLevel = 0;
    for (const auto& h : record().heroAreaList)
      if (h.heroType == 0 && h.heroAreaLevel > nearLevel)
        nearArea = h.areaID, nearLevel = h.heroAreaLevel;
    EXPECT_EQ(nearArea, c.nearArea);
  }
}

// The shop's choice on a full board: the upgrade that adds the most damage a second per coin
// to a gun fired by taps, not the cheapest one.
TEST_F(AutoplayTest, TheFullBotBuysTheUpgradeThatAddsMostDamagePerCoin) {
  struct Case {
    const char* name;
    int damagePrice, bulletPrice, reloadPrice;
    int damage, bullet, reload;  // levels bought
  };
  const Case cases[] = {
      {"damage is worth more than a cheaper magazine", 300, 250, 250, 1, 0, 0},
      {"a magazine is worth more than a cheaper reload", 900, 300, 280, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshGamePastTheLessons();
    prefs().SetInt(PrefKeys::CurrentCoinBuyDamage, c.damagePrice);
    prefs().SetInt(PrefKeys::CurrentCoinBuyBullet, c.bulletPrice);
    prefs().SetInt(PrefKeys::CurrentCoinBuyReload, c.reloadPrice);
    std::vector<gameSaveData::heroAreaAttribute> board;
    for (int area = 0; area < 15; ++area) board.push_back({area, area % 3, area / 3 + 1});
    LoadMenu(1, 15, 320, board);  // a purse of one upgrade
    Play(1, 1, false);
    EXPECT_EQ(prefs().GetInt(PrefKeys::LevelDamage, 0) - 1, c.damage);
    EXPECT_EQ(prefs().GetInt(PrefKeys::LevelBullet, 0) - 1, c.bullet);
    EXPECT_EQ(prefs().GetInt(PrefKeys::LevelReload, 0) - 1, c.reload);
  }
}

// A boss fight with the free skills used up: the bots that play every system tap while the
// boss is on the road (taps fire faster than auto fire), the first bot leaves it to auto fire.
TEST_F(AutoplayTest, OnABossTheFullBotsTapAndKillItSooner) {
  const zd::BotStrategy strategies[] = {zd::BotStrategy::Near, zd::BotStrategy::NoGun,
                                        zd::BotStrategy::Full};
  double seconds[3] = {0, 0, 0};
  for (size_t i = 0; i < std::size(strategies); ++i) {
    SCOPED_TRACE(static_cast<int>(strategies[i]));
    FreshGamePastTheLessons();
    SetFreeSkills(false);
    LoadMenu(5, 2, 0, {{0, 0, 4}, {1, 0, 3}});  // its last monster is a boss
    const std::vector<std::string> lines = Play(1, 1, false, strategies[i]);
    ASSERT_EQ(lines.size(), 1u);
    const auto j = nlohmann::json::parse(lines[0]);
    EXPECT_TRUE(j["won"].get<bool>()) << lines[0];
    seconds[i] = j["fight_seconds"];
  }
  EXPECT_LT(seconds[1], 0.9 * seconds[0]) << "no-gun taps";
  EXPECT_LT(seconds[2], 0.9 * seconds[0]) << "full taps";
}

// Free skills are kept for threats: a boss that a near hero holds at the road's end does not
// call for one, a boss that walks towards the wall does (as does any monster near it).
TEST_F(AutoplayTest, TheFullBotSpendsAFreeSkillOnAWalkingBossOnly) {
  struct Case {
    const char* name;
    int level;
    std::vector<gameSaveData::heroAreaAttribute> board;
    bool skillUsed;
  };
  const Case cases[] = {
      {"level 5: two strong near heroes hold its boss", 5, {{0, 0, 4}, {1, 0, 3}}, false},
      {"level 25: its first boss is the gun's target, so no near hero holds it",
       25,
       {{0, 0, 1}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshGamePastTheLessons();
    SetFreeSkills(true);
    LoadMenu(c.level, 2, 0, c.board);
    Play(1, 1, false);
    const bool used = !prefs().GetFlag(PrefKeys::SkillRobot) ||
                      !prefs().GetFlag(PrefKeys::SkillMayBay) ||
                      !prefs().GetFlag(PrefKeys::SkillDongBang);
    EXPECT_EQ(used, c.skillUsed);
  }
}

}  // namespace
}  // namespace game::testing
