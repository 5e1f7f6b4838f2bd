#include "backends/gl/screen_report.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "app/runtime/screen_reading.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace zd {

namespace {

using json = nlohmann::ordered_json;
using namespace screen;

constexpr int kAreas = 15;
constexpr const char* kAreaPath = "SceneGrp/BaseZandroveGrp/mergeArea/area";

// Panels over the menu or the fight, the topmost first.
constexpr const char* kPanels[] = {
    "AlertPanel",     "TutorialShoot_Panel", "TutorialAutoGun_Panel",
    "NewHero_Panel",  "UnlockedPlayerPanel", "EnviPanel",
    "UnlockGunPanel", "BuyArea_Panel",       "BonusLevelPanel",
    "WinPanel",       "LosePanel",           "SpinPanel",
    "DailyPanel",     "UpgradePanel",        "MyCardPanel",
    "ListCardPanel",
};

// Engine pixels (origin bottom left) to whole window coordinates (origin top left).
json WindowPoint(const Engine& e, Vec2 p, ScreenReport::Scale s) {
  const float y = static_cast<float>(e.screen.height) - p.y;
  return json::array({std::lround(p.x * s.x), std::lround(y * s.y)});
}

// Where a widget's centre, or a scene object's position, shows on the screen.
std::optional<Vec2> ScreenPoint(GameObject& g) {
  if (const RectTransform* rt = g.GetComponent<RectTransform>(); rt && rt->canvas())
    return rt->ScreenCenter();
  if (const Camera* cam = Camera::main()) {
    const Vec3 s = cam->WorldToScreenPoint(g.transform.position());
    if (s.z > 0) return Vec2{s.x, s.y};
  }
  return std::nullopt;
}

json ButtonEntry(Engine& e, GameObject& b, ScreenReport::Scale s) {
  json j;
  j["name"] = b.name;
  j["label"] = LabelOf(b);
  j["video"] = IsVideo(b);
  if (auto p = ScreenPoint(b)) j["at"] = WindowPoint(e, *p, s);
  return j;
}

// A control of the menu or the fight: where it is and whether a touch would take.
void AddControl(Engine& e, json& out, const char* key, const std::string& path,
                ScreenReport::Scale s) {
  GameObject* g = Visible(e, path);
  if (!g) return;
  auto p = ScreenPoint(*g);
  if (!p) return;
  json j;
  j["at"] = WindowPoint(e, *p, s);
  j["usable"] = Usable(g);
  out[key] = std::move(j);
}

}  // namespace

json ScreenReport::Describe(Engine& e, Scale s) {
  json j;
  const bool menu = Visible(e, "Battle_Btn") != nullptr;
  const bool fight = Visible(e, "canvasGrp/gamestateGrp") != nullptr;
  j["screen"] = menu ? "menu" : fight ? "fight" : "other";
  // Whether the game has seen the finger down: a driver waits for it before it lifts.
  j["pointer"] = e.input.GetMouseButton(0) ? "down" : "up";
  j["coins"] = NumberIn(TextOf(e.scene.Find("canvasGrp/coinTxtGrp/moneyNum")));
  j["wave"] = NumberIn(TextOf(e.scene.Find("canvasGrp/mainMunGrp/StageCounter/LvelNum")));

  for (const char* name : kPanels) {
    GameObject* panel = Visible(e, name);
    if (!panel) continue;
    json p;
    p["name"] = name;
    std::vector<GameObject*> buttons;
    UsableButtons(*panel, buttons);
    p["buttons"] = json::array();
    for (GameObject* b : buttons) p["buttons"].push_back(ButtonEntry(e, *b, s));
    j["panel"] = std::move(p);
    break;
  }

  AddControl(e, j, "lessonBuy", "Tutorial1_BtnPlayerNear", s);
  AddControl(e, j, "battle", "Battle_Btn", s);
  if (GameObject* autoFire = Visible(e, "Auto_Btn")) {
    AddControl(e, j, "autoFire", "Auto_Btn", s);
    // The switch is lit green while auto fire is on.
    const Image* look = autoFire->GetComponent<Image>();
    if (j.contains("autoFire"))
      j["autoFire"]["on"] =
          look && look->color.g > look->color.r + 0.2f && look->color.g > look->color.b;
  }
  if (fight) {
    // The skills a touch would use for free, and whether a monster is near the wall (within
    // kCloseShare of the screen height), when a player would reach for them.
    constexpr float kCloseShare = 0.18f;
    const char* const kSkills[] = {"BtnSkillDongBang", "Skill1Button", "Skill2Button"};
    json skills = json::array();
    for (int i = 0; i < 3; ++i) {
      GameObject* skill = Visible(e, kSkills[i]);
      const std::string tries = "listSkillTry_Txt" + std::to_string(i == 0 ? 2 : i - 1);
      if (!Usable(skill) || !Shown(Child(skill, tries))) continue;
      if (auto p = ScreenPoint(*skill))
        skills.push_back({{"name", kSkills[i]}, {"at", WindowPoint(e, *p, s)}});
    }
    j["freeSkills"] = std::move(skills);
    bool threat = false;
    GameObject* wall = Visible(e, "wallBrick");
    if (auto wallAt = wall ? ScreenPoint(*wall) : std::nullopt) {
      const float close = kCloseShare * static_cast<float>(e.screen.height);
      for (GameObject* m : e.scene.FindGameObjectsWithTag("animals")) {
        if (!Shown(m)) continue;
        auto at = ScreenPoint(*m);
        if (at && std::fabs(at->y - wallAt->y) < close) threat = true;
      }
    }
    j["threat"] = threat;
  }
  // The board and the shop only on the menu: in a fight the heroes move every frame.
  if (!menu) return j;
  // A lit notice on a menu button marks a free gift or spin.
  json offers = json::array();
  const std::pair<const char*, const char*> kOffers[] = {{"Daily_Btn", "_imageNoticeDaily"},
                                                         {"Spin_Btn", "_imageNoticeLuckySpin"}};
  for (const auto& [name, notice] : kOffers) {
    GameObject* b = Visible(e, name);
    if (!Usable(b) || !Shown(Child(b, notice))) continue;
    if (auto p = ScreenPoint(*b)) offers.push_back({{"name", name}, {"at", WindowPoint(e, *p, s)}});
  }
  if (!offers.empty()) j["offers"] = std::move(offers);
  json buy = json::array();
  for (int k = 0; k < 3; ++k) {
    const std::string name = "getHero" + std::to_string(k) + "_Btn";
    GameObject* b = Visible(e, name);
    if (!b) continue;
    auto p = ScreenPoint(*b);
    if (!p) continue;
    GameObject* badge = Child(b, "priceBadge");
    json entry;
    entry["kind"] = k;
    entry["at"] = WindowPoint(e, *p, s);
    entry["usable"] = Usable(b);
    entry["price"] =
        Shown(badge) ? NumberIn(TextOf(Child(badge, "listCoinBuyPlayer" + std::to_string(k)))) : -1;
    buy.push_back(std::move(entry));
  }
  if (!buy.empty()) j["buy"] = std::move(buy);

  json heroes = json::array();
  int open = 0, free = 0;
  for (int k = 0; k < kAreas; ++k) {
    GameObject* area = Visible(e, kAreaPath + std::to_string(k));
    if (!area || Shown(Child(area, "Lock_Img")) || !Shown(Child(area, "areaBg"))) continue;
    ++open;
    bool taken = false;
    if (GameObject* grp = Child(area, "heroGrp"))
      for (Transform* c : grp->transform.children()) {
        GameObject& hero = c->gameObject();
        if (!Shown(&hero) || hero.tag != "Player") continue;
        taken = true;
        json h;
        h["area"] = k;
        h["name"] = hero.name;
        if (auto p = ScreenPoint(hero)) h["at"] = WindowPoint(e, *p, s);
        heroes.push_back(std::move(h));
        break;
      }
    if (!taken) ++free;
  }
  if (open > 0) {
    j["heroes"] = std::move(heroes);
    j["freeAreas"] = free;
  }
  return j;
}

std::string ScreenReport::Line(Engine& engine, Scale scale, int heartbeatFrames) {
  const std::string now = Describe(engine, scale).dump();
  const uint64_t frame = engine.time.frameCount;
  const bool changed = !any_ || now != last_;
  if (!changed && frame < lastFrame_ + static_cast<uint64_t>(std::max(heartbeatFrames, 1)))
    return {};
  any_ = true;
  last_ = now;
  lastFrame_ = frame;
  // The frame number first: a driver waits for a line newer than its last action.
  return "state: {\"frame\":" + std::to_string(frame) + "," + now.substr(1);
}

}  // namespace zd
