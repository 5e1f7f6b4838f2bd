// Checks a screenshot made by `zandrove --screenshot` (see screenshot_test.sh): the sandbox,
// the game's main menu or a fight. The same run (scene, script, data folder, clock) is
// replayed here without a window, so the check knows where each widget, hero and monster
// is, and looks for their colours there. It catches a blank, black, flipped or misplaced
// picture, not a changed pixel.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "app/runtime/headless_loop.h"
#include "app/runtime/script.h"
#include "backends/local/local_services.h"
#include "combat/idle_hunt_hero_controller.h"
#include "combat/idle_hunt_monster_controller.h"
#include "content/content.h"
#include "content/looks/hero_looks.h"
#include "content/sandbox_scene.h"
#include "meta/unlocked_item_player.h"
#include "meta/unlocked_player_control.h"
#include "platform/camera.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/model.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace zd {
namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
  int spread() const { return std::max({r, g, b}) - std::min({r, g, b}); }
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class Picture {
 public:
  bool Load(const std::string& path) {
    int n = 0;
    data_.reset(stbi_load(path.c_str(), &width_, &height_, &n, 4));
    return data_ != nullptr;
  }
  int width() const { return width_; }
  int height() const { return height_; }
  // A pixel by engine screen coordinates (origin bottom left), as the game places things.
  Rgb At(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    const int row = std::clamp(height_ - 1 - y, 0, height_ - 1);
    const unsigned char* p = data_.get() + (static_cast<size_t>(row) * width_ + x) * 4;
    return {p[0], p[1], p[2]};
  }
  // Mean of a small square around a point.
  Rgb Mean(Vec2 at, int radius = 1) const {
    int r = 0, g = 0, b = 0, n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        const Rgb c = At(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
        r += c.r, g += c.g, b += c.b, ++n;
      }
    return {r / n, g / n, b / n};
  }

 private:
  struct Free {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
  };
  std::unique_ptr<unsigned char, Free> data_;
  int width_ = 0, height_ = 0;
};

Rgb Bytes(Color c) {
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}

bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// Replays the pictured run: ZANDROVE_SCREENSHOT (the picture) and ZANDROVE_SCREENSHOT_FRAMES
// or ZANDROVE_SCREENSHOT_SCRIPT; optionally ZANDROVE_SCREENSHOT_SCENE (else the game's first
// scene), ZANDROVE_SCREENSHOT_DATA (a folder copied as the data folder) and
// ZANDROVE_SCREENSHOT_CLOCK.
class Screenshot : public ::testing::Test {
 protected:
  static std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
  }
  void SetUp() override {
    const std::string path = Env("ZANDROVE_SCREENSHOT");
    const std::string frames = Env("ZANDROVE_SCREENSHOT_FRAMES");
    const std::string scriptFile = Env("ZANDROVE_SCREENSHOT_SCRIPT");
    if (path.empty() || (frames.empty() && scriptFile.empty()))
      GTEST_SKIP() << "run by screenshot_test.sh after the game made the picture";
    ASSERT_TRUE(picture.Load(path)) << "cannot read " << path;
    // The run the picture shows, replayed: same size, seed, clock, data and input.
    engine.screen.width = picture.width();
    engine.screen.height = picture.height();
    engine.random.Seed(1);
    if (const std::string clock = Env("ZANDROVE_SCREENSHOT_CLOCK"); !clock.empty()) {
      const auto at = ParseIso(clock);
      ASSERT_TRUE(at) << clock;
      engine.clock.Set(*at, 0);
    }
    data = std::filesystem::temp_directory_path() /
           ("zd-screenshot-check-" + std::filesystem::path(path).stem().string());
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    std::filesystem::create_directories(data);
    if (const std::string seed = Env("ZANDROVE_SCREENSHOT_DATA"); !seed.empty())
      std::filesystem::copy(seed, data, std::filesystem::copy_options::recursive);
    // As the game does: its services take part in the run (ads, analytics, notifications).
    services = InstallLocalServices(engine, data, LocalServiceOptions{});
    content::RegisterContent(engine, {data.string(), ""});
    const std::string scene = Env("ZANDROVE_SCREENSHOT_SCENE");
    ASSERT_TRUE(engine.LoadSceneNow(scene.empty() ? content::StartScene() : scene));
    AppOptions options;
    std::optional<Script> script;
    if (!scriptFile.empty()) {
      ScriptError error;
      script = LoadScript(scriptFile, error);
      ASSERT_TRUE(script) << error.Message();
    }
    if (!frames.empty()) options.frames = std::atoll(frames.c_str());
    std::ostringstream out, err;
    ASSERT_EQ(RunHeadless(engine, options, std::move(script), out, err).exitCode, 0) << err.str();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  GameObject& Find(const std::string& path) {
    GameObject* g = engine.scene.Find(path);
    EXPECT_TRUE(g) << path;
    return *g;
  }
  Rect ScreenRect(const std::string& path) {
    return Find(path).GetComponent<RectTransform>()->ScreenRect();
  }
  // A point of the world as it appears in the picture.
  Vec2 OnScreen(Vec3 world) {
    const Vec3 s = Camera::main()->WorldToScreenPoint(world);
    EXPECT_GT(s.z, 0) << "behind the camera";
    return {s.x, s.y};
  }
  bool Inside(Vec2 p) const {
    return p.x >= 2 && p.y >= 2 && p.x < picture.width() - 2 && p.y < picture.height() - 2;
  }
  // The kind's colour on a hero's torso, on the side that faces the camera.
  bool ShowsKindColour(const GameObject& hero, int kind, Rgb& seen) {
    const Transform* body = hero.transform.Find("HeroBody");
    EXPECT_TRUE(body) << hero.name;
    if (!body) return false;
    // A point on each kind's front (the tabard, the tunic, the robe), in the body's frame.
    const Vec3 torso[3] = {{0, 0.7f, 0.18f}, {-0.1f, 0.72f, 0.16f}, {0, 0.4f, 0.15f}};
    Vec3 at = torso[kind];
    const Vec3 toCamera = Camera::main()->transform().position() - body->position();
    if (Dot(body->forward(), toCamera) < 0) at.z = -at.z;  // its back is in view
    seen = picture.Mean(OnScreen(body->TransformPoint(at)));
    const Rgb& c = seen;
    return kind == 0   ? c.b > c.r + 40 && c.b > c.g + 20
           : kind == 1 ? c.g > c.r + 30 && c.g > c.b + 30
                       : c.r > c.g + 30 && c.b > c.g + 50;
  }

  Engine engine;
  LocalServices services;
  Picture picture;
  std::filesystem::path data;
};

using SandboxScreenshot = Screenshot;

TEST_F(SandboxScreenshot, IsAFullPictureOfTheWholeScreen) {
  ASSERT_EQ(picture.width(), 540);
  ASSERT_EQ(picture.height(), 960);
  std::set<int> colours;
  double sum = 0, sumSq = 0;
  int n = 0;
  for (int y = 0; y < picture.height(); y += 4)
    for (int x = 0; x < picture.width(); x += 4) {
      const Rgb c = picture.At(x, y);
      colours.insert((c.r / 8) << 10 | (c.g / 8) << 5 | (c.b / 8));
      const double luma = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
      sum += luma, sumSq += luma * luma, ++n;
    }
  const double mean = sum / n, deviation = std::sqrt(sumSq / n - mean * mean);
  EXPECT_GT(colours.size(), 300u) << "a flat picture";
  EXPECT_GT(mean, 60) << "too dark";
  EXPECT_LT(mean, 235) << "washed out";
  EXPECT_GT(deviation, 25);
}

TEST_F(SandboxScreenshot, WidgetsShowTheirColoursWhereTheirRectsAre) {
  struct Case {
    const char* path;
    float across;  // where to look, as a share of the width (clear of the label)
  };
  const Case cases[] = {{"SandboxUI/LevelBadge", 0.12f}, {"SandboxUI/Panel/FightButton", 0.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Rect r = ScreenRect(c.path);
    ASSERT_GT(r.width, 10);
    const Rgb want = Bytes(Find(c.path).GetComponent<Image>()->color);
    const Rgb got = picture.Mean({r.x + r.width * c.across, r.y + r.height * 0.5f});
    EXPECT_TRUE(Near(got, want, 12)) << "saw " << got << ", the widget is " << want;
  }
  // The badge sits at the top of the screen and the panel at the bottom: a picture upside
  // down or shifted would put other colours there.
  EXPECT_GT(ScreenRect("SandboxUI/LevelBadge").y, picture.height() * 0.8f);
  EXPECT_LT(ScreenRect("SandboxUI/Panel").y, picture.height() * 0.1f);

  // The button that cannot be pressed is grey, whatever its own colour.
  const Rect locked = ScreenRect("SandboxUI/Panel/LockedButton");
  const Rgb grey = picture.Mean({locked.x + locked.width * 0.1f, locked.y + locked.height * 0.5f});
  EXPECT_LT(grey.spread(), 40) << grey;
  EXPECT_GT(Bytes(Find("SandboxUI/Panel/LockedButton").GetComponent<Image>()->color).spread(), 100);
}

TEST_F(SandboxScreenshot, LabelsAndTheCheckMarkAreDrawn) {
  // "Fight" in white across the middle of its green button.
  const Rect fight = ScreenRect("SandboxUI/Panel/FightButton");
  int white = 0;
  for (int y = static_cast<int>(fight.y + fight.height * 0.25f); y < fight.y + fight.height * 0.75f;
       ++y)
    for (int x = static_cast<int>(fight.x + fight.width * 0.25f); x < fight.x + fight.width * 0.75f;
         ++x) {
      const Rgb c = picture.At(x, y);
      white += c.r > 225 && c.g > 225 && c.b > 225;
    }
  EXPECT_GT(white, 150) << "no label on the button";
  // A green tick on the white toggle.
  const Rect toggle = ScreenRect("SandboxUI/Panel/SoundToggle");
  int green = 0;
  for (int y = static_cast<int>(toggle.y); y < toggle.yMax(); ++y)
    for (int x = static_cast<int>(toggle.x); x < toggle.xMax(); ++x) {
      const Rgb c = picture.At(x, y);
      green += c.g > c.r + 60 && c.g > c.b + 60;
    }
  EXPECT_GT(green, 60) << "no check mark";
}

TEST_F(SandboxScreenshot, HeroesStandOnTheBoardInTheirKindsColours) {
  int seen = 0, heroes = 0;
  for (int area = 0; area < 15; ++area) {
    GameObject& cell = Find("Board/area" + std::to_string(area));
    ASSERT_EQ(cell.transform.childCount(), 1);
    const int kind = area / 5;
    Rgb c;
    const bool ok = ShowsKindColour(cell.transform.GetChild(0)->gameObject(), kind, c);
    ++heroes;
    seen += ok;
    EXPECT_TRUE(ok) << "area " << area << ": " << c;
  }
  EXPECT_EQ(seen, heroes);
}

TEST_F(SandboxScreenshot, TheFieldShowsTheBarrierAndTheBossCrown) {
  const Vec2 wall = OnScreen(Find("wallBrick").transform.TransformPoint({1.2f, 0.56f, -0.41f}));
  const Rgb brick = picture.Mean(wall);
  EXPECT_TRUE(brick.r > brick.g + 40 && brick.r > brick.b + 40) << brick;
  GameObject& crown = Find("Monsters/Boss/boosCrown");
  ASSERT_TRUE(crown.activeSelf());
  const Rgb gold = picture.Mean(OnScreen(crown.transform.TransformPoint({0, 0.06f, -0.2f})));
  EXPECT_TRUE(gold.r > gold.b + 80 && gold.g > gold.b + 40) << gold;
}

// [SECTION] the game

// Hue of a colour whatever the light: its channels as shares of their sum.
bool SameHue(Rgb seen, Rgb want, float tolerance) {
  const float a = std::max(1, seen.r + seen.g + seen.b), b = std::max(1, want.r + want.g + want.b);
  return std::abs(seen.r / a - want.r / b) <= tolerance &&
         std::abs(seen.g / a - want.g / b) <= tolerance &&
         std::abs(seen.b / a - want.b / b) <= tolerance;
}

// The heroes of the scene that stand in view, with their kinds.
std::vector<std::pair<GameObject*, int>> HeroesOf(Engine& engine) {
  std::vector<std::pair<GameObject*, int>> out;
  for (GameObject* g : engine.scene.FindGameObjectsWithTag("Player"))
    if (auto* hero = g->GetComponent<game::idleHuntHeroController>();
        hero && g->activeInHierarchy() && g->transform.Find("HeroBody"))
      out.emplace_back(g, static_cast<int>(hero->typePlayer));
  return out;
}

using MainMenuScreenshot = Screenshot;

TEST_F(MainMenuScreenshot, TheBattleButtonShowsItsColourWhereItsRectIs) {
  const Rect r = ScreenRect("Battle_Btn");
  ASSERT_GT(r.width, 10);
  EXPECT_LT(r.y, picture.height() * 0.25f) << "the battle control sits at the bottom";
  const Rgb want = Bytes(Find("Battle_Btn").GetComponent<Image>()->color);
  const Rgb got = picture.Mean({r.x + r.width * 0.08f, r.y + r.height * 0.5f});
  EXPECT_TRUE(Near(got, want, 16)) << "saw " << got << ", the button is " << want;
}

TEST_F(MainMenuScreenshot, TheBoardsHeroesShowTheirKindsColours) {
  const auto heroes = HeroesOf(engine);
  std::set<int> kinds;
  for (const auto& [hero, kind] : heroes) {
    SCOPED_TRACE(hero->name);
    Rgb c;
    EXPECT_TRUE(ShowsKindColour(*hero, kind, c)) << c;
    kinds.insert(kind);
  }
  EXPECT_EQ(kinds.size(), 3u) << "the saved board has a hero of every kind";
}

using FightScreenshot = Screenshot;

TEST_F(FightScreenshot, MonstersOnTheRoadShowTheirBodysColour) {
  int inView = 0, seen = 0;
  for (GameObject* g : engine.scene.FindGameObjectsWithTag("animals")) {
    auto* monster = g->GetComponent<game::idleHuntMonsterController>();
    const Transform* body = g->transform.Find("LookPivot/animalsBody");
    if (!monster || !body || !g->activeInHierarchy() || monster->currentHealth <= 0) continue;
    const auto* model = body->gameObject().GetComponent<Model>();
    ASSERT_TRUE(model && !model->parts.empty());
    const Vec2 at = OnScreen(body->TransformPoint(model->parts.front().position));
    if (!Inside(at)) continue;
    ++inView;
    const Rgb c = picture.Mean(at);
    const Rgb want = Bytes(model->parts.front().color);
    const bool ok = SameHue(c, want, 0.06f);
    seen += ok;
    EXPECT_TRUE(ok) << g->name << " at (" << at.x << ", " << at.y << "): " << c << ", its body is "
                    << want;
  }
  EXPECT_GE(inView, 1) << "no monster on the road";
  EXPECT_EQ(seen, inView);
}

TEST_F(FightScreenshot, TheFightingHeroShowsItsKindsColour) {
  int inView = 0;
  for (const auto& [hero, kind] : HeroesOf(engine)) {
    if (!Inside(OnScreen(hero->transform.position()))) continue;
    SCOPED_TRACE(hero->name);
    ++inView;
    Rgb c;
    EXPECT_TRUE(ShowsKindColour(*hero, kind, c)) << c;
  }
  EXPECT_GE(inView, 2) << "the melee hero on the road and the others on the board";
}

}  // namespace
}  // namespace zd

namespace zd {
namespace {

using UnlockPanelScreenshot = Screenshot;

// The lesson's merge opened the hero unlock panel on a level-2 melee hero: its rig camera's
// picture fills the panel's model view, with the model where that camera sees it.
TEST_F(UnlockPanelScreenshot, TheRigsPictureShowsTheNewHeroInTheModelView) {
  GameObject& panel = Find("UnlockedPlayerPanel");
  ASSERT_TRUE(panel.activeInHierarchy()) << "the merge opens the panel";
  auto* control = panel.GetComponent<game::UnlockedPlayerControl>();
  ASSERT_TRUE(control);
  game::idleHuntHeroController* hero = control->ShownModel();
  ASSERT_TRUE(hero) << "the panel shows a model";
  const int kind = static_cast<int>(hero->typePlayer);
  const Transform* viewT = panel.transform.Find("box/ModelView");
  ASSERT_TRUE(viewT);
  const Rect rect = viewT->gameObject().GetComponent<RectTransform>()->ScreenRect();
  ASSERT_GT(rect.width, 50);
  const Camera* rig = control->newHeroCameraUI->GetComponent<Camera>();
  ASSERT_TRUE(rig);

  // A point of the model as the rig's camera puts it into the rect.
  const Mat4 vp = Mat4::Perspective(rig->fieldOfView, rect.width / rect.height, rig->nearClipPlane,
                                    rig->farClipPlane) *
                  rig->viewMatrix();
  auto inRect = [&](Vec3 world) {
    const Vec3 ndc = vp.MultiplyPoint(world);
    return Vec2{rect.x + (ndc.x * 0.5f + 0.5f) * rect.width,
                rect.y + (ndc.y * 0.5f + 0.5f) * rect.height};
  };
  const Transform* body = hero->transform().Find("HeroBody");
  ASSERT_TRUE(body);
  // The front of each kind (tabard, tunic, robe), which faces the rig's camera.
  const Vec3 torso[3] = {{0, 0.7f, 0.18f}, {-0.1f, 0.72f, 0.16f}, {0, 0.4f, 0.15f}};
  const Vec2 at = inRect(body->TransformPoint(torso[kind]));
  ASSERT_TRUE(rect.Contains(at)) << "the model is outside the view: " << at.x << ", " << at.y;
  const Rgb c = picture.Mean(at);
  // The kind's colour on the model, not the portrait's (which carries the card colour).
  const bool kindColour = kind == 0   ? c.b > c.r + 40 && c.b > c.g + 20
                          : kind == 1 ? c.g > c.r + 30 && c.g > c.b + 30
                                      : c.r > c.g + 30 && c.b > c.g + 50;
  EXPECT_TRUE(kindColour) << "saw " << c << " at the model's front";

  // Around the model the picture is the rig's background, the view's own colour, right up
  // to the rect's corners (a picture drawn too small or shifted leaves the corners bare).
  const Rgb background = Bytes(viewT->gameObject().GetComponent<Image>()->color);
  const float in = 6;
  for (Vec2 corner :
       {Vec2{rect.x + in, rect.y + in}, Vec2{rect.xMax() - in, rect.y + in},
        Vec2{rect.x + in, rect.yMax() - in}, Vec2{rect.xMax() - in, rect.yMax() - in}})
    EXPECT_TRUE(Near(picture.Mean(corner), background, 10))
        << "corner (" << corner.x << ", " << corner.y << "): " << picture.Mean(corner);
  // The model stands inside the view: its feet and head are not cut off.
  EXPECT_TRUE(rect.Contains(inRect(hero->transform().position())));
}

}  // namespace
}  // namespace zd

namespace zd {
namespace {

// [SECTION] the look of the board, the display, the panels and the fight

// Pixels of a screen rect that pass a test.
template <typename Test>
int CountIn(const Picture& picture, Rect r, Test test) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
      n += test(picture.At(x, y));
  return n;
}
bool Whitish(Rgb c) { return c.r > 215 && c.g > 215 && c.b > 215; }
int Luma(Rgb c) { return (30 * c.r + 59 * c.g + 11 * c.b) / 100; }

// The open areas with no hero on them, as the picture shows their tile's centre.
std::vector<GameObject*> EmptyOpenAreas(Engine& engine) {
  std::vector<GameObject*> out;
  for (int n = 0; n < 15; ++n) {
    GameObject* area =
        engine.scene.Find("SceneGrp/BaseZandroveGrp/mergeArea/area" + std::to_string(n));
    if (!area) continue;
    const Transform* bg = area->transform.Find("areaBg");
    const Transform* heroes = area->transform.Find("heroGrp");
    if (bg && bg->gameObject().activeSelf() && heroes && heroes->childCount() == 0)
      out.push_back(area);
  }
  return out;
}

// Tiles of sand, not white, with a soft rim, not a heavy black frame; as the camera puts
// them (the tall phone's shifted picture included).
void ExpectSandTiles(const std::function<Vec2(Vec3)>& onScreen, const Picture& picture,
                     Engine& engine) {
  const auto areas = EmptyOpenAreas(engine);
  ASSERT_GE(areas.size(), 5u);
  for (GameObject* area : areas) {
    SCOPED_TRACE(area->name);
    const auto* tile = area->transform.Find("areaBg")->gameObject().GetComponent<Model>();
    const Rgb want = Bytes(tile->parts.front().color);
    const Rgb centre = picture.Mean(onScreen(area->transform.TransformPoint({0, 0.03f, 0})));
    EXPECT_TRUE(SameHue(centre, want, 0.05f)) << centre << ", the tile is " << want;
    EXPECT_LT(std::min({centre.r, centre.g, centre.b}), 235) << "a white tile";
    // The rim, between the tile and the slab's edge, on the side towards the camera.
    const Rgb rim = picture.Mean(onScreen(area->transform.TransformPoint({0, 0.02f, -0.91f})), 0);
    EXPECT_GT(Luma(rim), 45) << "a black frame: " << rim;
  }
}

using TallMenuScreenshot = Screenshot;

TEST_F(TallMenuScreenshot, TheBoardsTilesAreWhereTheShiftedCameraPutsThem) {
  ASSERT_LT(picture.width() * 16, picture.height() * 9) << "a shape taller than 9:16";
  ASSERT_LT(Camera::main()->lensShift.y, 0);
  ExpectSandTiles([this](Vec3 p) { return OnScreen(p); }, picture, engine);
}

TEST_F(MainMenuScreenshot, TheAreasAreSandTilesWithASoftRim) {
  ExpectSandTiles([this](Vec3 p) { return OnScreen(p); }, picture, engine);
}

TEST_F(MainMenuScreenshot, EveryHeroWearsItsLevelAsANumberOnABadge) {
  const auto heroes = HeroesOf(engine);
  ASSERT_GE(heroes.size(), 3u);
  for (const auto& [hero, kind] : heroes) {
    SCOPED_TRACE(hero->name);
    const Transform* badge = hero->transform.Find("HeroBody/LevelBadge");
    ASSERT_TRUE(badge);
    const Vec2 at = OnScreen(badge->position());
    // The disc is about 25 pixels across here: white figures on a dark ring.
    const Rect r{at.x - 9, at.y - 9, 18, 18};
    EXPECT_GT(CountIn(picture, r, Whitish), 8) << "no number";
    EXPECT_GT(CountIn(picture, r, [](Rgb c) { return Luma(c) < 90; }), 8) << "no disc";
  }
}

TEST_F(MainMenuScreenshot, TheGunStandsOnItsTurretBetweenTheBoardAndTheWall) {
  GameObject* gun = nullptr;
  for (GameObject* g : engine.scene.FindGameObjectsWithTag("Untagged"))
    if (g->name.rfind("EnemyGun", 0) == 0 && g->activeInHierarchy()) gun = g;
  ASSERT_TRUE(gun) << "the chosen gun shows";
  const Transform* mount = gun->transform.Find("GunMount");
  ASSERT_TRUE(mount);
  const Vec2 post = OnScreen(mount->TransformPoint({0, -0.5f, -0.05f}));
  const Rgb metal = picture.Mean(post);
  EXPECT_LT(metal.spread(), 45) << "metal, not grass: " << metal;
  const float wall = OnScreen(Find("wallBrick").transform.position()).y;
  const float board =
      OnScreen(Find("SceneGrp/BaseZandroveGrp/mergeArea/area0").transform.position()).y;
  EXPECT_GT(post.y, board);
  EXPECT_LT(post.y, wall);
}

TEST_F(MainMenuScreenshot, OneWaveLabelAndPicturesOfThisWorldAndTheNext) {
  EXPECT_FALSE(Find("canvasGrp/mainMunGrp/levelProcess/LevelProccess_Txt").activeInHierarchy());
  EXPECT_TRUE(Find("canvasGrp/mainMunGrp/StageCounter/LvelNum").activeInHierarchy());
  for (const char* map : {"CurrentMapImg", "NextMapImg"}) {
    SCOPED_TRACE(map);
    const Rect r = ScreenRect(map);
    const Rgb sky = picture.Mean({r.x + r.width * 0.5f, r.y + r.height * 0.85f});
    const Rgb ground = picture.Mean({r.x + r.width * 0.5f, r.y + r.height * 0.12f});
    EXPECT_GT(std::abs(sky.r - ground.r) + std::abs(sky.g - ground.g) + std::abs(sky.b - ground.b),
              60)
        << "a blank square: " << sky << " over " << ground;
  }
}

TEST_F(FightScreenshot, TheBottomBarShowsTheMagazineAndTheWaveBarTheMonstersOut) {
  const Rect bar = ScreenRect("powerGrp");
  EXPECT_GT(
      CountIn(picture, {bar.x + bar.width * 0.35f, bar.y, bar.width * 0.6f, bar.height}, Whitish),
      40)
      << "no shots-left figures";
  const auto* shots = Find("canvasGrp/gamestateGrp/powerGrp/NumberBullet_Txt").GetComponent<Text>();
  ASSERT_TRUE(shots);
  EXPECT_NE(shots->text.find('/'), std::string::npos) << shots->text;
  GameObject& sent = Find("canvasGrp/gamestateGrp/progressGrp/Slider/Sent");
  ASSERT_GT(RectTransform::Of(sent).anchorMax.x, 0) << "monsters are out";
  const Rect r = RectTransform::Of(sent).ScreenRect();
  const Rgb c = picture.Mean({r.x + 6, r.y + r.height * 0.5f});
  EXPECT_TRUE(c.r > c.g + 60 && c.r > c.b + 60) << "the monsters out in red: " << c;
}

TEST_F(FightScreenshot, TheGunIsInViewAtItsPlace) {
  for (GameObject* g : engine.scene.FindGameObjectsWithTag("Untagged"))
    if (g->name.rfind("EnemyGun", 0) == 0 && g->activeInHierarchy()) {
      const Vec2 at = OnScreen(g->transform.Find("GunMount")->TransformPoint({0, -0.5f, -0.05f}));
      ASSERT_TRUE(Inside(at));
      EXPECT_LT(picture.Mean(at).spread(), 45) << picture.Mean(at);
      return;
    }
  FAIL() << "no gun shows";
}

using ResultScreenshot = Screenshot;

TEST_F(ResultScreenshot, TheWinPanelStandsOverTheDimmedField) {
  ASSERT_TRUE(Find("WinPanel").activeInHierarchy());
  const Rect box = ScreenRect("canvasGrp/WinPanel/box");
  // Beside the box the field shows through the dim: not black, and not one flat colour.
  int lo = 255, hi = 0;
  for (int y = static_cast<int>(box.y); y < box.yMax(); y += 8) {
    const int l = Luma(picture.At(static_cast<int>(box.x / 2), y));
    lo = std::min(lo, l), hi = std::max(hi, l);
  }
  EXPECT_GT(hi, 40) << "a black backdrop";
  EXPECT_GT(hi - lo, 12) << "nothing of the field shows";
  const Rect banner = ScreenRect("canvasGrp/WinPanel/box/banner");
  const Rgb gold =
      picture.Mean({banner.xMax() - banner.width * 0.1f, banner.y + banner.height * 0.5f});
  EXPECT_TRUE(gold.r > gold.b + 100 && gold.g > gold.b + 40) << gold;
}

using DefeatScreenshot = Screenshot;

TEST_F(DefeatScreenshot, DefeatHasItsOwnLookAndAHint) {
  ASSERT_TRUE(Find("LosePanel").activeInHierarchy()) << "the level was lost";
  const Rect banner = ScreenRect("canvasGrp/LosePanel/box/banner");
  const Rgb red =
      picture.Mean({banner.xMax() - banner.width * 0.1f, banner.y + banner.height * 0.5f});
  EXPECT_TRUE(red.r > red.g + 80 && red.r > red.b + 80) << red;
  const Rect box = ScreenRect("canvasGrp/LosePanel/box");
  const Rgb inside = picture.Mean({box.x + 12, box.y + box.height * 0.5f}, 2);
  EXPECT_GT(inside.r, inside.b) << "a dark red box: " << inside;
  const auto* hint = Find("canvasGrp/LosePanel/box/Hint_Txt").GetComponent<Text>();
  ASSERT_TRUE(hint);
  EXPECT_EQ(hint->text.rfind("Tip: ", 0), 0u) << hint->text;
  const Rect h = ScreenRect("canvasGrp/LosePanel/box/Hint_Txt");
  EXPECT_GT(CountIn(picture, h, [](Rgb c) { return c.r > 200 && c.g > 170 && c.b < 190; }), 60)
      << "the hint is not drawn";
}

using GunShopScreenshot = Screenshot;

TEST_F(GunShopScreenshot, EachGunShowsAPictureOfItsOwn) {
  std::set<int> inks;
  for (int gun = 0; gun < 8; ++gun) {
    SCOPED_TRACE(gun);
    GameObject* tile = engine.scene.FindByName("Gun" + std::to_string(gun));
    ASSERT_TRUE(tile);
    const Transform* icon = tile->transform.Find("icon");
    ASSERT_TRUE(icon);
    const Rect r = RectTransform::Of(icon->gameObject()).ScreenRect();
    const Rgb frame = picture.Mean({r.x + 2, r.yMax() + 3});
    const int ink = CountIn(picture, r, [&](Rgb c) { return !Near(c, frame, 30); });
    EXPECT_GT(ink, 120) << "no picture";
    inks.insert(ink / 20);
  }
  EXPECT_GE(inks.size(), 6u) << "the guns look alike";
}

using CardsScreenshot = Screenshot;

TEST_F(CardsScreenshot, UnlockedCardsShowTheirHerosModel) {
  int cards = 0;
  for (game::UnlockedItemPlayer* item :
       engine.scene.FindObjectsOfType<game::UnlockedItemPlayer>()) {
    const GameObject* g = &item->gameObject();
    if (!g->activeInHierarchy()) continue;
    ASSERT_TRUE(item->LogoPlayer_Img);
    const Rect r = item->LogoPlayer_Img->gameObject().GetComponent<RectTransform>()->ScreenRect();
    // The near kind's blue tabard on the model, and its steel helmet (the disc is darker).
    const int blue =
        CountIn(picture, r, [](Rgb c) { return c.b > c.r + 60 && c.b > c.g + 30 && c.b > 150; });
    EXPECT_GT(blue, 12) << g->transform.parent()->gameObject().name;
    ++cards;
  }
  EXPECT_GE(cards, 3) << "the saved game owns three near levels";
}

using SettingsScreenshot = Screenshot;

TEST_F(SettingsScreenshot, EachSwitchShowsWhetherItsFeatureIsOn) {
  struct Case {
    const char* name;
    bool on;
  } const cases[] = {
      {"musicOptionBtn", false}, {"soundOptionBtn", true}, {"vibrateOptionBtn", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect r = ScreenRect(c.name);
    const Rgb track = picture.Mean({r.x + r.width * 0.5f, r.y + r.height * 0.12f}, 1);
    if (c.on)
      EXPECT_TRUE(track.g > track.r + 50 && track.g > track.b + 50) << "green: " << track;
    else
      EXPECT_LT(track.spread(), 40) << "grey: " << track;
    const Transform* off = Find(c.name).transform.Find("Checkmark");
    ASSERT_TRUE(off);
    const bool offShown = off->gameObject().activeInHierarchy();
    EXPECT_EQ(offShown, !c.on);
  }
}

}  // namespace
}  // namespace zd
