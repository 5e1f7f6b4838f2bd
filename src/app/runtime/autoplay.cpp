#include "app/runtime/autoplay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/runtime/headless_loop.h"
#include "app/runtime/screen_reading.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace zd {

namespace {

using namespace screen;

constexpr int kAreas = 15;
constexpr const char* kAreaPath = "SceneGrp/BaseZandroveGrp/mergeArea/area";
// Frames a player takes to look between two actions.
constexpr int kLookFrames = 8;
constexpr float kDragSeconds = 0.3f;
// Actions in one menu visit before the bot goes to fight anyway.
constexpr int kMenuActionCap = 60;
// Looks at a still menu before fighting.
constexpr int kSettleFrames = 30;
constexpr int kNewHeroFrames = 40;
// Frames left to a rewarded video before the bot looks again.
constexpr int kVideoFrames = 60 * 8;
// Drags of one pair that may leave the board as it was before the bot stops trying.
constexpr int kMergeTries = 2;
// A panel the bot pressed something in (a wheel spinning, a gift counting up) is left this
// long before the bot closes it.
constexpr int kPanelWaitFrames = 300;
// Frames between two skills, so one threat does not use them all.
constexpr int kSkillGapFrames = 180;
// A monster this close to the wall (share of the screen height) calls for a skill.
constexpr float kCloseShare = 0.18f;
// A boss is watched this many frames between two looks; it walks when it came this share
// of the screen height closer to the wall meanwhile.
constexpr int kWalkFrames = 30;
constexpr float kWalkShare = 0.004f;
// Presses of the auto-fire switch in one fight (on, off for each boss, on again); a switch
// that ignores them is left alone after that.
constexpr int kAutoClicks = 8;
// Frames between two taps on a boss: a quick finger, about seven taps a second.
constexpr int kTapFrames = 9;
// Where those taps land: this share of the screen height above the wall.
constexpr float kTapAboveWall = 0.12f;
// The board a thoughtful player keeps: near heroes hold the road, far and mage heroes shoot
// the nearest monster from their areas. Shares of the board's strength by kind.
constexpr double kKindShare[] = {0.5, 0.25, 0.25};
// Hero kinds in the names of hero objects, by kind.
constexpr const char* kKindNames[] = {"PlayerNear", "PlayerFar", "PlayerPhep"};
// Gun upgrades: damage, magazine, reload.
constexpr const char* kUpgrades[] = {"Damage", "Bullet", "Reload"};
constexpr int kGuns = 8;
// The share of the coins spent that a player who plays every system gives the gun: a little
// over half, as the gun does most of the damage on a boss.
constexpr double kGunShare = 0.535;
// Every gun upgrade costs at least this much.
constexpr int64_t kFirstUpgradePrice = 300;
// Game time a run may take per fight before it gives up.
constexpr int64_t kFramesPerFight = 60 * 60 * 20;

// Panels over the menu or the fight, the topmost first.
constexpr const char* kPanels[] = {
    "AlertPanel",     "NewHero_Panel", "UnlockedPlayerPanel", "EnviPanel",
    "UnlockGunPanel", "BuyArea_Panel", "BonusLevelPanel",     "WinPanel",
    "LosePanel",      "SpinPanel",     "DailyPanel",          "UpgradePanel",
    "MyCardPanel",    "ListCardPanel",
};

std::string PathOf(const GameObject& g) {
  std::string path = g.name;
  for (const Transform* t = g.transform.parent(); t; t = t->parent())
    path = t->gameObject().name + "/" + path;
  return path;
}

// "PlayerNear3" -> "near3", as the lines name heroes.
std::string ShortName(const std::string& name) {
  std::string s = name.rfind("Player", 0) == 0 ? name.substr(6) : name;
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The first object of that name at or below g, inactive ones included.
GameObject* Below(GameObject& g, const std::string& name) {
  if (g.name == name) return &g;
  for (Transform* c : g.transform.children())
    if (GameObject* found = Below(c->gameObject(), name)) return found;
  return nullptr;
}

// "Level 7" -> 7; 0 when it does not read.
int LevelIn(const GameObject* text) {
  const int64_t n = NumberIn(TextOf(text));
  return n > 0 ? static_cast<int>(n) : 0;
}

int KindOf(const std::string& heroName) {
  for (int k = 2; k >= 0; --k)
    if (heroName.rfind(kKindNames[k], 0) == 0) return k;
  return 0;
}

int HeroLevelOf(const std::string& heroName) {
  const int64_t n = NumberIn(heroName);
  return n > 0 ? static_cast<int>(n) : 1;
}

// A boss wears its crown somewhere in its look.
bool Crowned(GameObject& monster) {
  for (Transform* c : monster.transform.children()) {
    GameObject& g = c->gameObject();
    if (g.name == "boosCrown" ? Shown(&g) : Crowned(g)) return true;
  }
  return false;
}

// Damage a second of gun g with these damage, magazine and reload levels when the bot taps:
// two bullets a shot, the magazine fired at the tap rate, then the reload.
double TapDps(int g, int damage, int magazine, int reload) {
  const double perBullet = 2.0 * g + 9 + damage;
  const double shots = magazine + 9;
  const double reloadSeconds = 2.0 - 0.05 * (reload - 1);
  const double tapsPerSecond = 60.0 / kTapFrames;
  return 2 * perBullet * shots / (shots / tapsPerSecond + reloadSeconds);
}

// The gold frame marks the gun in use.
bool FrameLit(GameObject* tile) {
  const Image* look = tile ? tile->GetComponent<Image>() : nullptr;
  return look && look->color.r > 0.8f && look->color.g > 0.5f && look->color.b < 0.4f;
}

}  // namespace

std::string Autoplay::Board::Signature() const {
  std::string s;
  for (const Hero& h : heroes) s += std::to_string(h.area) + ":" + h.name + ";";
  return s + std::to_string(openAreas);
}

Autoplay::Autoplay(AutoplayOptions options, std::ostream& out) : options_(options), out_(out) {}

bool Autoplay::Start(Engine& engine, ScriptCommand command) {
  std::vector<ScriptCommand> one;
  one.push_back(std::move(command));
  return StartScript(engine, std::move(one));
}

bool Autoplay::StartScript(Engine& engine, std::vector<ScriptCommand> commands) {
  // What the bot does, for reading a run back.
  std::string what;
  int line = 0;
  for (ScriptCommand& command : commands) {
    command.line = ++line;
    using Op = ScriptCommand::Op;
    what += what.empty() ? "" : "; ";
    what += command.op == Op::Tap       ? "tap"
            : command.op == Op::Click   ? "click"
            : command.op == Op::Press   ? "press"
            : command.op == Op::Move    ? "move"
            : command.op == Op::Release ? "release"
            : command.op == Op::Frames  ? "frames"
                                        : "drag";
    for (const std::string& w : command.words) what += " " + w;
  }
  Log::Info("autoplay: " + what);
  Script script{"autoplay", std::move(commands)};
  action_.emplace(std::move(script), sink_);
  pause_ = kLookFrames;
  ++menuActions_;
  if (!action_->Step(engine)) {
    if (action_->error()) Log::Info("autoplay: " + action_->error()->reason);
    action_.reset();
  }
  return true;
}

bool Autoplay::Click(Engine& engine, GameObject& widget) {
  std::string path = PathOf(widget);
  sameClicks_ = path == lastClick_ ? sameClicks_ + 1 : 0;
  lastClick_ = path;
  return Start(engine, {ScriptCommand::Op::Click, 1, {}, {path}});
}

bool Autoplay::TapObject(Engine& engine, GameObject& object, float above) {
  auto p = ScriptRunner::ScreenPointOf(object, false);
  if (!p || engine.screen.width <= 0 || engine.screen.height <= 0) return false;
  // Engine pixels (origin bottom left) to the reference screen the script speaks.
  const float w = static_cast<float>(engine.screen.width);
  const float h = static_cast<float>(engine.screen.height);
  const float x = p->x * 1080.0f / w, y = 1920.0f - p->y * 1920.0f / h - above * 1920.0f;
  lastClick_ = PathOf(object);
  return Start(engine, {ScriptCommand::Op::Tap, 1, {x, y}, {}});
}

Autoplay::Board Autoplay::ReadBoard(Engine& engine) const {
  Board b;
  for (int k = 0; k < kAreas; ++k) {
    GameObject* area = Visible(engine, kAreaPath + std::to_string(k));
    if (!area) continue;
    // The next area to buy shows its ground with a lock on it.
    if (Shown(Child(area, "Lock_Img"))) {
      b.lockedArea = PathOf(*area);
      continue;
    }
    if (!Shown(Child(area, "areaBg"))) continue;
    ++b.openAreas;
    bool taken = false;
    if (GameObject* grp = Child(area, "heroGrp"))
      for (Transform* c : grp->transform.children()) {
        GameObject& hero = c->gameObject();
        if (!Shown(&hero) || hero.tag != "Player") continue;
        b.heroes.push_back({k, hero.name, PathOf(hero)});
        taken = true;
        break;
      }
    if (!taken) b.free.push_back(k);
  }
  return b;
}

int Autoplay::Coins(Engine& engine) const {
  return static_cast<int>(NumberIn(TextOf(engine.scene.Find("canvasGrp/coinTxtGrp/moneyNum"))));
}

bool Autoplay::HandleLesson(Engine& engine) {
  if (GameObject* buy = Visible(engine, "Tutorial1_BtnPlayerNear"); Usable(buy))
    return Click(engine, *buy);
  for (const char* page : {"TutorialShoot_Panel", "TutorialAutoGun_Panel"}) {
    GameObject* panel = Visible(engine, page);
    if (!panel) continue;
    std::vector<GameObject*> buttons;
    UsableButtons(*panel, buttons);
    if (!buttons.empty()) return Click(engine, *buttons.front());
  }
  return false;
}

bool Autoplay::HandlePanels(Engine& engine) {
  for (const char* name : kPanels) {
    GameObject* panel = Visible(engine, name);
    if (!panel) continue;
    const std::string n = name;
    const bool result = n == "WinPanel" || n == "LosePanel" || n == "BonusLevelPanel";
    if (result && inFight_) {
      inFight_ = false;
      resultSeen_ = true;
      won_ = n != "LosePanel";
      fightSeconds_ = engine.time.time - fightStart_;
    }
    std::vector<GameObject*> buttons;
    UsableButtons(*panel, buttons);
    if (buttons.empty()) return true;  // still coming up: look again
    auto named = [&](const char* want) -> GameObject* {
      for (GameObject* b : buttons)
        if (b->name == want) return b;
      return nullptr;
    };
    if (n == "BuyArea_Panel") {
      GameObject* coin = named("BuyAreaByCoin_Btn");
      const int64_t price = coin ? NumberIn(TextOf(Child(coin, "Price_Txt"))) : -1;
      if (coin && price >= 0 && price <= Coins(engine)) {
        spentHeroes_ += price;
        return Click(engine, *coin);
      }
      if (GameObject* video = named("BuyAreaVideo_Btn");
          video && options_.videos && !videosTried_.count(n))
        return WatchVideo(engine, n, *video);
      areaDeclined_ = true;
      if (GameObject* close = named("Close_Btn")) return Click(engine, *close);
      return true;
    }
    if (n == "UpgradePanel" && gun()) return HandleShop(engine, *panel);
    // The first bonus level is free; the first bot skipped it, as later ones need a video.
    if (n == "BonusLevelPanel") {
      // Its two play buttons share a place; the panel shows one once it is up.
      if (named("PlayFree_Btn") && named("PlayVideo_Btn")) return true;
      if (GameObject* free = named("PlayFree_Btn"); free && full() && !IsVideo(*free)) {
        bonusPending_ = true;
        return Click(engine, *free);
      }
      if (GameObject* skip = named("Skip_Btn")) return Click(engine, *skip);
    }
    // With videos the result's reward is taken the video way.
    if (options_.videos && result && !videosTried_.count(n))
      for (GameObject* b : buttons)
        if (IsVideo(*b)) return WatchVideo(engine, n, *b);
    // The free ways, best first; a button that keeps the panel up gives way to the next.
    const char* const kFree[] = {"CLAIM", "PLAY FREE", "OK", "SPIN", "NO THANKS", "SKIP", "NEXT"};
    const bool stuck = sameClicks_ >= 3;
    for (const char* label : kFree)
      for (GameObject* b : buttons)
        if (!IsVideo(*b) && LabelOf(*b) == label && !(stuck && PathOf(*b) == lastClick_)) {
          pressedPanel_ = n;
          pressedFrame_ = engine.time.frameCount;
          return Click(engine, *b);
        }
    if (options_.videos && !videosTried_.count(n))
      for (GameObject* b : buttons)
        if (IsVideo(*b)) return WatchVideo(engine, n, *b);
    if (GameObject* close = named("Close_Btn")) {
      if (pressedPanel_ == n && engine.time.frameCount - pressedFrame_ < kPanelWaitFrames)
        return true;
      return Click(engine, *close);
    }
    return true;
  }
  return false;
}

bool Autoplay::WatchVideo(Engine& engine, const std::string& panel, GameObject& button) {
  // One video a panel and fight: the ad takes the touches while it plays, and a panel still
  // up after it is left the free way.
  videosTried_.insert(panel);
  Click(engine, button);
  pause_ = kVideoFrames;
  return true;
}

bool Autoplay::HandleFight(Engine& engine) {
  if (!Visible(engine, "canvasGrp/gamestateGrp")) return false;
  // Taps fire faster than auto fire, so with every system played the bot taps while a boss
  // is on the road and lets auto fire take the rest.
  GameObject* boss = full() ? BossOnRoad(engine) : nullptr;
  TrackBoss(engine, boss);
  if (GameObject* autoFire = Visible(engine, "Auto_Btn");
      Usable(autoFire) && autoClicks_ < kAutoClicks) {
    // The switch is lit (green) while auto fire is on.
    const Image* look = autoFire->GetComponent<Image>();
    const bool on = look && look->color.g > look->color.r + 0.2f && look->color.g > look->color.b;
    if (on == (boss != nullptr)) {
      ++autoClicks_;
      return Click(engine, *autoFire);
    }
  }
  GameObject* wall = Visible(engine, "wallBrick");
  if (SkillCalled(engine, wall) && engine.time.frameCount >= nextSkillFrame_) {
    const char* const kSkills[] = {"BtnSkillDongBang", "Skill1Button", "Skill2Button"};
    for (int i = 0; i < 3; ++i) {
      GameObject* skill = Visible(engine, kSkills[i]);
      if (!Usable(skill)) continue;
      GameObject* free =
          Child(skill, ("listSkillTry_Txt" + std::to_string(i == 0 ? 2 : i - 1)).c_str());
      if (Shown(free) || options_.videos) {
        nextSkillFrame_ = engine.time.frameCount + kSkillGapFrames;
        Click(engine, *skill);
        if (!Shown(free)) pause_ = kVideoFrames;  // the ad plays first
        return true;
      }
    }
  }
  // The boss may still be above the screen's top: the taps go to the road before the wall,
  // where no button is (a touch anywhere shoots).
  if (boss && wall && engine.time.frameCount >= nextTapFrame_) {
    nextTapFrame_ = engine.time.frameCount + kTapFrames;
    TapObject(engine, *wall, kTapAboveWall);
    pause_ = 0;
  }
  return true;
}

GameObject* Autoplay::BossOnRoad(Engine& engine) const {
  // The boss nearest the bottom of the screen, where the wall is.
  GameObject* nearest = nullptr;
  float nearestY = 0;
  for (GameObject* m : engine.scene.FindGameObjectsWithTag("animals")) {
    if (!Shown(m) || !Crowned(*m)) continue;
    auto at = ScriptRunner::ScreenPointOf(*m, false);
    const float y = at ? at->y : 1e9f;
    if (!nearest || y < nearestY) nearest = m, nearestY = y;
  }
  return nearest;
}

void Autoplay::TrackBoss(Engine& engine, GameObject* boss) {
  // A boss walks when it came closer to the wall since the last look: no near hero holds it.
  auto at = boss ? ScriptRunner::ScreenPointOf(*boss, false) : std::nullopt;
  if (!at) {
    bossMark_.reset();
    bossWalks_ = false;
    return;
  }
  if (bossMark_ && engine.time.frameCount < bossMarkFrame_ + kWalkFrames) return;
  const float step = kWalkShare * static_cast<float>(engine.screen.height);
  bossWalks_ = bossMark_ && *bossMark_ - at->y > step;
  bossMark_ = at->y;
  bossMarkFrame_ = engine.time.frameCount;
}

bool Autoplay::SkillCalled(Engine& engine, GameObject* wall) const {
  // A monster close to the wall calls for a skill; with every system played, so does a boss
  // (it wears a crown) that walks.
  auto wallAt = wall ? ScriptRunner::ScreenPointOf(*wall, false) : std::nullopt;
  if (!wallAt) return false;
  if (full() && bossWalks_) return true;
  const float close = kCloseShare * static_cast<float>(engine.screen.height);
  for (GameObject* m : engine.scene.FindGameObjectsWithTag("animals")) {
    if (!Shown(m)) continue;
    auto at = ScriptRunner::ScreenPointOf(*m, false);
    if (at && std::fabs(at->y - wallAt->y) < close) return true;
  }
  return false;
}

int Autoplay::WantedKind(const Board& board) const {
  // Strength of a kind: its heroes in level-1 heroes merged into them.
  double power[3] = {0, 0, 0};
  double total = 0;
  for (const Hero& h : board.heroes) {
    const double p = std::ldexp(1.0, HeroLevelOf(h.name) - 1);
    power[KindOf(h.name)] += p;
    total += p;
  }
  int best = 0;
  double bestGap = -1e300;
  for (int k = 0; k < 3; ++k) {
    const double gap = kKindShare[k] * (total + 1) - power[k];
    if (gap > bestGap + 1e-9) best = k, bestGap = gap;
  }
  return best;
}

bool Autoplay::OpenShop(Engine& engine) {
  GameObject* shop = Visible(engine, "Upgrade_Btn");
  if (!Usable(shop)) return false;
  shopDone_ = true;
  return Click(engine, *shop);
}

bool Autoplay::HandleShop(Engine& engine, GameObject& panel) {
  const int64_t coins = Coins(engine);
  // The gun in use and its three levels, in the order of kUpgrades.
  int selected = 0;
  for (int g = 0; g < kGuns; ++g)
    if (FrameLit(Below(panel, "Gun" + std::to_string(g)))) selected = g;
  int levels[3] = {1, 1, 1};
  for (int k = 0; k < 3; ++k) {
    GameObject* row = Below(panel, std::string("Upgrade") + kUpgrades[k]);
    levels[k] = std::max(1, LevelIn(row ? Below(*row, "Level_Txt") : nullptr));
  }
  const double now = TapDps(selected, levels[0], levels[1], levels[2]);
  // Upgrades and new guns by the damage a second they add per coin: all the purse allows
  // with what heroes left, or while the gun is below its share when it came first.
  const bool more =
      !gunFirst_ || spentGun_ < kGunShare * static_cast<double>(spentGun_ + spentHeroes_);
  const int64_t limit = more ? coins : 0;
  GameObject* best = nullptr;
  int64_t bestPrice = 0, cheapest = 0;
  double bestGain = 0;
  auto consider = [&](GameObject* button, int64_t price, double dps) {
    if (!Usable(button) || price <= 0 || price > limit || dps <= now) return;
    const double gain = (dps - now) / static_cast<double>(price);
    if (gain > bestGain) best = button, bestPrice = price, bestGain = gain;
  };
  for (int k = 0; k < 3; ++k) {
    GameObject* button = Below(panel, std::string("Buy") + kUpgrades[k] + "_Btn");
    const int64_t price = button ? NumberIn(TextOf(Below(*button, "Coin_Txt"))) : -1;
    if (price <= 0) continue;  // MAX LV
    if (!cheapest || price < cheapest) cheapest = price;
    int next[3] = {levels[0], levels[1], levels[2]};
    ++next[k];
    consider(button, price, TapDps(selected, next[0], next[1], next[2]));
  }
  // A new gun starts at level 1 again.
  for (int g = selected + 1; g < kGuns; ++g) {
    GameObject* tile = Below(panel, "Gun" + std::to_string(g));
    GameObject* buy = tile ? Below(*tile, "BuyGun_Btn") : nullptr;
    if (buy) consider(buy, NumberIn(TextOf(Below(*buy, "Price_Txt"))), TapDps(g, 1, 1, 1));
  }
  upgradePrice_ = cheapest;
  if (best) {
    spentGun_ += bestPrice;
    return Click(engine, *best);
  }
  std::vector<GameObject*> buttons;
  UsableButtons(panel, buttons);
  for (GameObject* b : buttons)
    if (b->name == "Close_Btn") return Click(engine, *b);
  return true;
}

bool Autoplay::LinkBonusHeroes(Engine& engine, const Board& board) {
  // One stroke from hero to hero links them all into one near hero; the fight then starts.
  const float w = static_cast<float>(engine.screen.width);
  const float h = static_cast<float>(engine.screen.height);
  if (w <= 0 || h <= 0) return false;
  std::vector<ScriptCommand> stroke;
  using Op = ScriptCommand::Op;
  for (const Hero& hero : board.heroes) {
    GameObject* g = engine.scene.Find(hero.path);
    auto p = g ? ScriptRunner::ScreenPointOf(*g, false) : std::nullopt;
    if (!p) continue;
    const float x = p->x * 1080.0f / w, y = 1920.0f - p->y * 1920.0f / h;
    stroke.push_back({stroke.empty() ? Op::Press : Op::Move, 0, {x, y}, {}});
    stroke.push_back({Op::Frames, 0, {3}, {}});
  }
  if (stroke.size() < 4) return false;
  stroke.push_back({Op::Release, 0, {}, {}});
  return StartScript(engine, std::move(stroke));
}

bool Autoplay::TakeFreeOffer(Engine& engine) {
  // A lit notice on a menu button marks a free gift or spin.
  const std::pair<const char*, const char*> kOffers[] = {{"Daily_Btn", "_imageNoticeDaily"},
                                                         {"Spin_Btn", "_imageNoticeLuckySpin"}};
  for (const auto& [button, notice] : kOffers) {
    GameObject* b = Visible(engine, button);
    if (!Usable(b) || !Shown(Child(b, notice)) || offersTried_.count(button)) continue;
    offersTried_.insert(button);
    return Click(engine, *b);
  }
  return false;
}

void Autoplay::Record(Engine& engine) {
  nlohmann::ordered_json j;
  j["fight"] = fights_ + 1;
  j["level"] = level_;
  j["won"] = won_;
  j["coins"] = Coins(engine);
  j["fight_seconds"] = std::round(fightSeconds_ * 1000.0) / 1000.0;
  nlohmann::ordered_json heroes = nlohmann::ordered_json::array();
  for (const Hero& h : ReadBoard(engine).heroes) heroes.push_back(ShortName(h.name));
  j["heroes"] = heroes;
  // After a lost level the best near hero tries another area: where it stands decides
  // which monster it meets first, so the next try does not replay the same fight.
  if (!bonusFight_ && !won_ && full()) moveDue_ = true;
  if (bonusFight_) j["bonus"] = true;
  bonusFight_ = false;
  out_ << j.dump() << "\n";
  out_.flush();
  ++fights_;
  resultSeen_ = false;
  // The menu visit starts here: the taps of a boss fight do not count against it.
  menuActions_ = 0;
}

bool Autoplay::HandleMenu(Engine& engine) {
  GameObject* battle = Visible(engine, "Battle_Btn");
  if (!battle) return false;
  if (resultSeen_) {
    Record(engine);
    if (done()) {
      engine.RequestQuit();
      return true;
    }
  }
  Board board = ReadBoard(engine);
  if (bonusPending_) {
    // The bonus scene: its heroes stand ready; one stroke links them and starts the fight.
    if (menuFrames_ < kSettleFrames || board.heroes.size() < 2) return true;
    bonusPending_ = false;
    if (LinkBonusHeroes(engine, board)) {
      inFight_ = true;
      bonusFight_ = true;
      fightStart_ = engine.time.time;
      menuActions_ = 0;
      return true;
    }
  }
  const std::string signature = board.Signature();
  if (!mergeName_.empty()) {
    // A drag that left the board as it was: those two do not merge (top level).
    if (signature == mergeBoard_) ++failedMerges_[mergeName_];
    mergeName_.clear();
  }
  if (moveDue_ && !board.free.empty() && menuActions_ < kMenuActionCap) {
    moveDue_ = false;
    const Hero* best = nullptr;
    for (const Hero& h : board.heroes)
      if (KindOf(h.name) == 0 && (!best || HeroLevelOf(h.name) > HeroLevelOf(best->name)))
        best = &h;
    if (best) {
      // The free areas in turn, one more each lost level.
      const int to = board.free[static_cast<size_t>(movesMade_++) % board.free.size()];
      return Start(engine, {ScriptCommand::Op::DragObject,
                            1,
                            {kDragSeconds},
                            {best->path, kAreaPath + std::to_string(to)}});
    }
  }
  if (menuActions_ < kMenuActionCap) {
    std::map<std::string, const Hero*> seen;
    for (const Hero& h : board.heroes) {
      if (failedMerges_[h.name] >= kMergeTries) continue;
      auto it = seen.find(h.name);
      if (it == seen.end()) {
        seen[h.name] = &h;
        continue;
      }
      mergeBoard_ = signature;
      mergeName_ = h.name;
      return Start(engine,
                   {ScriptCommand::Op::DragObject, 1, {kDragSeconds}, {h.path, it->second->path}});
    }
    const int coins = Coins(engine);
    const int wanted = full() ? WantedKind(board) : -1;
    // The gun comes first while it has had less than its share of the coins spent.
    gunFirst_ = gun() && spentGun_ < kGunShare * static_cast<double>(spentGun_ + spentHeroes_);
    // Before the first look the price is the shop's first one.
    const int64_t upgrade = upgradePrice_ > 0 ? upgradePrice_ : kFirstUpgradePrice;
    if (gunFirst_ && !shopDone_ && upgrade <= coins && OpenShop(engine)) return true;
    gunFirst_ = false;
    if (!board.free.empty()) {
      GameObject* best = nullptr;
      int64_t bestPrice = 0;
      for (int k = 0; k < 3; ++k) {
        if (wanted >= 0 && k != wanted) continue;
        GameObject* b = Visible(engine, "getHero" + std::to_string(k) + "_Btn");
        if (!Usable(b)) continue;
        GameObject* badge = Child(b, "priceBadge");
        const int64_t price =
            Shown(badge)
                ? NumberIn(TextOf(Child(badge, ("listCoinBuyPlayer" + std::to_string(k)).c_str())))
                : -1;
        if (price < 0 || price > coins) continue;
        if (!best || price < bestPrice) best = b, bestPrice = price;
      }
      if (best) {
        spentHeroes_ += bestPrice;
        Click(engine, *best);
        pause_ = kNewHeroFrames;  // the new hero drops into its area
        return true;
      }
    } else if (!board.lockedArea.empty() && !areaDeclined_) {
      if (GameObject* area = engine.scene.Find(board.lockedArea); area && TapObject(engine, *area))
        return true;
    }
    // What is left goes to the gun only on a full board (a first look once the purse holds an
    // upgrade's first price); with an area free it is kept for the next hero, whose price
    // keeps rising after every fight while upgrades would eat the savings.
    if (gun() && !shopDone_ && board.free.empty() && coins >= upgrade && OpenShop(engine))
      return true;
    if (TakeFreeOffer(engine)) return true;
  }
  // The menu settles (a lesson may still open) before the bot goes to fight.
  if (!Usable(battle) || menuFrames_ < kSettleFrames) return true;
  inFight_ = true;
  level_ = static_cast<int>(
      NumberIn(TextOf(engine.scene.Find("canvasGrp/mainMunGrp/StageCounter/LvelNum"))));
  fightStart_ = engine.time.time;
  autoClicks_ = 0;
  menuActions_ = 0;
  failedMerges_.clear();
  offersTried_.clear();
  videosTried_.clear();
  areaDeclined_ = false;
  shopDone_ = false;
  return Click(engine, *battle);
}

void Autoplay::BeforeFrame(Engine& engine) {
  if (action_) {
    if (action_->Step(engine)) return;
    if (action_->error()) Log::Info("autoplay: " + action_->error()->reason);
    action_.reset();
  }
  if (pause_ > 0) {
    --pause_;
    return;
  }
  if (done()) return;
  menuFrames_ = Visible(engine, "Battle_Btn") ? menuFrames_ + 1 : 0;
  if (HandleLesson(engine)) return;
  if (HandlePanels(engine)) return;
  if (HandleFight(engine)) return;
  HandleMenu(engine);
}

AutoplayResult RunAutoplay(Engine& engine, AppOptions options, std::ostream& out,
                           std::ostream& err) {
  AutoplayResult result;
  Autoplay bot({options.autoplay, options.videos, options.strategy}, out);
  if (!options.frames) options.frames = kFramesPerFight * std::max(1, options.autoplay);
  HeadlessHooks hooks;
  hooks.beforeFrame = [&] { bot.BeforeFrame(engine); };
  HeadlessResult r = RunHeadless(engine, options, std::nullopt, out, err, hooks);
  result.fights = bot.fightsPlayed();
  result.exitCode = r.exitCode;
  if (!bot.done()) {
    err << "zandrove: the bot played " << bot.fightsPlayed() << " of " << options.autoplay
        << " fights within " << *options.frames << " frames\n";
    if (!result.exitCode) result.exitCode = 1;
  }
  return result;
}

}  // namespace zd
