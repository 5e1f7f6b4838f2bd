// A game scene with a board arranged from a save record, played with one finger through
// the engine's input and the real camera.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "board/drag_player.h"
#include "board/item_grid_control.h"
#include "combat/idle_hunt_hero_controller.h"
#include "platform/camera.h"
#include "platform/model.h"
#include "session/game_scene_fixture.h"

namespace game::testing {

class BoardTest : public GameSceneTest {
 protected:
  using Entry = gameSaveData::heroAreaAttribute;

  // Starts `scene` on a record holding these heroes and open areas, past the first-play
  // lesson, and lets the heroes settle into their cells.
  void Arrange(const std::vector<Entry>& heroes, int32_t unlocked = 15,
               const char* scene = content::kGameScene) {
    Register();
    prefs().SetInt(PrefKeys::Tutorial1, 3);
    gameSaveData::gameSaveStatus r;
    r.heroAreaList = heroes;
    r.unlockedAreaNum = unlocked;
    WriteRecord(r);
    Load(scene);
    Run(0.5);
  }

  zd::Camera& Cam() const { return *zd::Camera::main(); }
  zd::Vec2 ScreenOf(zd::Vec3 world) const {
    zd::Vec3 s = Cam().WorldToScreenPoint(world);
    return {s.x, s.y};
  }

  // The heroes standing in area n (the ones that stay).
  std::vector<idleHuntHeroController*> HeroesIn(int n) const {
    std::vector<idleHuntHeroController*> out;
    for (auto* h : Area(n)
                       ->transform.Find("heroGrp")
                       ->gameObject()
                       .GetComponentsInChildren<idleHuntHeroController>(true))
      if (!h->gameObject().destroying()) out.push_back(h);
    return out;
  }
  idleHuntHeroController* HeroIn(int n) const {
    auto heroes = HeroesIn(n);
    return heroes.size() == 1 ? heroes[0] : nullptr;
  }
  ItemGridControl& Cell(int n) const { return *Area(n)->GetComponent<ItemGridControl>(); }
  zd::Color TileColor(int n) const {
    return AreaChild(n, "areaBg")->GetComponent<zd::Model>()->parts[0].color;
  }

  // A point on the hero's body, where a finger picks it up.
  zd::Vec2 BodyPoint(const idleHuntHeroController& hero) const {
    const zd::Transform& t = hero.transform();
    return ScreenOf(t.position() + zd::Vec3{0, 0.6f * t.lossyScale().y, 0});
  }
  // Where the finger must go for the hero picked up at `press` to stand over `target`:
  // the hero keeps the depth at which it was picked up, so the finger aims at the point of
  // that depth above or below the target.
  zd::Vec2 FingerFor(zd::Vec2 press, const zd::Transform& hero, zd::Vec3 target) const {
    const zd::Camera& cam = Cam();
    const float depth = cam.WorldToScreenPoint(hero.position()).z;
    const zd::Vec3 offset = hero.position() - cam.ScreenToWorldPoint({press.x, press.y, depth});
    const zd::Vec3 eye = cam.transform().position();
    const zd::Vec3 f = cam.transform().forward();
    const float x = target.x - offset.x, z = target.z - offset.z;
    const float y = eye.y + (depth - (x - eye.x) * f.x - (z - eye.z) * f.z) / f.y;
    return ScreenOf({x, y, z});
  }

  void Frame() { engine->Frame(kFrame); }
  // One finger: down at the first point, along the others (`steps` frames a leg), held
  // still for `hold` frames, then lifted. `whileHeld` runs at the end of the hold;
  // `inReleaseFrame` runs in the release frame after its physics steps, before the
  // behaviours' frame work (as one more contact delivery of the last step would).
  void Stroke(const std::vector<zd::Vec2>& points, int steps = 12, int hold = 8,
              const std::function<void()>& whileHeld = {},
              const std::function<void()>& inReleaseFrame = {}) {
    zd::Input& in = engine->input;
    in.FeedTouchDown(0, points.front());
    Frame();
    for (size_t leg = 1; leg < points.size(); ++leg)
      for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        in.FeedTouchMove(0, points[leg - 1] + (points[leg] - points[leg - 1]) * t);
        Frame();
      }
    for (int i = 0; i < hold; ++i) Frame();
    if (whileHeld) whileHeld();
    in.FeedTouchUp(0, points.back());
    if (inReleaseFrame) engine->preUpdateSystems.push_back(inReleaseFrame);
    Frame();
    if (inReleaseFrame) engine->preUpdateSystems.pop_back();
  }
  // Picks up the hero of area `from`, holds it over `target` and lets go; waits for the
  // drop to land.
  void DragHero(int from, zd::Vec3 target, const std::function<void()>& whileHeld = {},
                const std::function<void()>& inReleaseFrame = {}) {
    idleHuntHeroController* hero = HeroIn(from);
    ASSERT_NE(hero, nullptr) << "no single hero in area " << from;
    zd::Vec2 press = BodyPoint(*hero);
    Stroke({press, FingerFor(press, hero->transform(), target)}, 12, 8, whileHeld, inReleaseFrame);
    Run(0.6);
  }
  void DragHeroTo(int from, int to, const std::function<void()>& whileHeld = {}) {
    DragHero(from, Area(to)->transform.position(), whileHeld);
  }

  // "area:kind:level" per hero, in area order, for readable comparisons.
  static std::string Text(std::vector<Entry> list) {
    std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
      return a.areaID != b.areaID ? a.areaID < b.areaID : a.heroType < b.heroType;
    });
    std::string out;
    for (const Entry& e : list)
      out += (out.empty() ? "" : " ") + std::to_string(e.areaID) + ":" +
             std::to_string(e.heroType) + ":" + std::to_string(e.heroAreaLevel);
    return out;
  }
  // The board as the save file holds it after the session saves.
  std::string SavedBoard() {
    EXPECT_TRUE(session().saveGame());
    auto saved = SavedRecord();
    EXPECT_TRUE(saved.has_value());
    return saved ? Text(saved->heroAreaList) : "(none)";
  }
  // The board as the record in memory holds it.
  std::string RecordBoard() const { return Text(record().heroAreaList); }
  // The board as the scene shows it.
  std::string SceneBoard() const {
    std::vector<Entry> out;
    for (int n = 0; n < 15; ++n)
      for (auto* h : HeroesIn(n))
        out.push_back({n, static_cast<int32_t>(h->typePlayer), h->heroLevel});
    return Text(out);
  }
};

}  // namespace game::testing
