// A bot that plays the game headless as a player would: it only looks at the screen (active
// widgets, their texts, the heroes on the board) and acts through the same touches a finger
// makes, one short script command at a time. One JSON line per fight:
//   {"fight":i,"level":L,"won":b,"coins":C,"fight_seconds":T,"heroes":["near3",...]}
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/runtime/app_options.h"
#include "app/runtime/script.h"

namespace zd {

class Engine;
class GameObject;

struct AutoplayOptions {
  int fights = 1;
  // Rewarded videos only when the player is willing to watch them.
  bool videos = false;
  BotStrategy strategy = BotStrategy::Full;
};

class Autoplay {
 public:
  Autoplay(AutoplayOptions options, std::ostream& out);
  // Looks at the screen and feeds this frame's touches; call before Engine::Frame. Asks the
  // engine to quit once the fights are played.
  void BeforeFrame(Engine& engine);

  int fightsPlayed() const { return fights_; }
  bool done() const { return fights_ >= options_.fights; }

 private:
  struct Hero {
    int area = 0;
    std::string name;  // e.g. PlayerNear2
    std::string path;
  };
  struct Board {
    std::vector<Hero> heroes;
    int openAreas = 0;
    std::vector<int> free;   // open areas without a hero, in area order
    std::string lockedArea;  // path of the next area to buy, if any shows its lock
    std::string Signature() const;
  };

  bool full() const { return options_.strategy != BotStrategy::Near; }
  bool gun() const { return options_.strategy == BotStrategy::Full; }

  // Each returns true when it started an action.
  bool Start(Engine& engine, ScriptCommand command);
  bool StartScript(Engine& engine, std::vector<ScriptCommand> commands);
  bool Click(Engine& engine, GameObject& widget);
  // A tap on the object's screen point, or `above` screen heights higher.
  bool TapObject(Engine& engine, GameObject& object, float above = 0);
  bool HandleLesson(Engine& engine);
  bool HandlePanels(Engine& engine);
  bool HandleFight(Engine& engine);
  bool HandleMenu(Engine& engine);
  bool TakeFreeOffer(Engine& engine);
  bool HandleShop(Engine& engine, GameObject& panel);
  bool OpenShop(Engine& engine);
  bool LinkBonusHeroes(Engine& engine, const Board& board);
  bool SkillCalled(Engine& engine, GameObject* wall) const;
  GameObject* BossOnRoad(Engine& engine) const;
  void TrackBoss(Engine& engine, GameObject* boss);
  // The hero kind the board needs most (0 near, 1 far, 2 mage).
  int WantedKind(const Board& board) const;
  bool WatchVideo(Engine& engine, const std::string& panel, GameObject& button);
  void Record(Engine& engine);

  Board ReadBoard(Engine& engine) const;
  int Coins(Engine& engine) const;

  AutoplayOptions options_;
  std::ostream& out_;
  std::ostringstream sink_;  // the runner's print output; unused
  std::optional<ScriptRunner> action_;
  int pause_ = 0;  // frames to look before the next action

  int fights_ = 0;
  bool inFight_ = false;
  bool resultSeen_ = false;
  bool won_ = false;
  int level_ = 0;
  double fightStart_ = 0;
  double fightSeconds_ = 0;
  int autoClicks_ = 0;
  uint64_t nextTapFrame_ = 0;
  std::optional<float> bossMark_;  // screen height of the boss at the last look
  uint64_t bossMarkFrame_ = 0;
  bool bossWalks_ = false;
  // A menu visit's actions, so a button the game ignores cannot keep the bot from fighting.
  int menuActions_ = 0;
  std::map<std::string, int> failedMerges_;
  std::string mergeBoard_;  // the board before the last merge drag
  std::string mergeName_;
  bool areaDeclined_ = false;
  std::set<std::string> offersTried_;
  std::set<std::string> videosTried_;  // panels a video was asked for this fight
  int menuFrames_ = 0;                 // frames the menu has been up
  std::string pressedPanel_;
  uint64_t pressedFrame_ = 0;
  uint64_t nextSkillFrame_ = 0;
  std::string lastClick_;
  int sameClicks_ = 0;
  // The cheapest gun upgrade at the last shop visit, as a player remembers it (0: not
  // looked yet).
  int64_t upgradePrice_ = 0;
  bool shopDone_ = false;  // this menu visit
  bool gunFirst_ = false;  // the shop was opened before the heroes were bought
  // Coins the bot paid for heroes and areas, and for the gun.
  int64_t spentHeroes_ = 0;
  int64_t spentGun_ = 0;
  // PLAY FREE was pressed: the next scene is the bonus level, played by one stroke.
  bool bonusPending_ = false;
  bool bonusFight_ = false;
  bool moveDue_ = false;  // a level was lost: the best near hero tries another area
  int movesMade_ = 0;
};

struct AutoplayResult {
  int exitCode = 0;
  int fights = 0;
};

// Runs the loaded game headless until the bot has played options.autoplay fights (or the
// frame limit ends it: exit code 1).
AutoplayResult RunAutoplay(Engine& engine, AppOptions options, std::ostream& out,
                           std::ostream& err);

}  // namespace zd
