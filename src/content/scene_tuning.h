// The values an editor would set on the objects of the game scenes: the session's scene
// fields, the camera views, the board layout, the environments and the templates. Read
// from the "session", "camera", "board", "environments", "monsters" and "heroLooks"
// sections of the tuning file; the hero tables, spawn points and economy come from their
// own sections (HeroTuning, LevelTuning, EconomyTuning).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ui/ui_types.h"
#include "session/color32.h"
#include "session/economy_tuning.h"
#include "session/hero_tuning.h"
#include "session/level_tuning.h"

namespace content {

struct SessionValues {
  float reloadInterval = 1.5f;
  std::vector<float> PowerMultiNum{1.0f, 1.5f, 2.0f};
  float baseMaxPower = 12.0f;
  float baseMinPitchPower = 3.0f;
  zd::Vec3 mapCenter{0, 0, 2.5f};
  bool haveGotOfflineGoldNow = false;
  // Resource paths of the effect templates the session hands out.
  std::string heroUpdateEffect = "Effects/HeroUpdateEffect";
  std::string newAreaEffect = "Effects/NewAreaEffect";
  std::string monsterDmgNormalTxtEffect = "Effects/MonsterDmgNormalTxt";
  std::string monsterDmgCriticalTxtEffect = "Effects/MonsterDmgCriticalTxt";
  std::string rabbitConinBlastPrefab = "Effects/RabbitCoinBlast";
  std::string boosCrownEffectPrefab = "Effects/BossCrownEffect";
};

struct CameraValues {
  zd::Vec3 menuPosition{0, 14, -13};
  zd::Vec3 menuEuler{55, 0, 0};
  zd::Vec3 fightPosition{0, 16, -10};
  zd::Vec3 fightEuler{40, 0, 0};
  float fightMoveTime = 1.2f;
  float fieldOfView = 60;
};

struct BoardValues {
  zd::Vec3 origin{0, 0, -1};  // centre of the front row's middle cell
  float spacingX = 2.2f;      // between columns
  float spacingZ = 2.2f;      // between rows, the back rows further from the road
  float areaSize = 2.0f;      // side of an area's square
  zd::Vec3 barrierPosition{0, 0.6f, 4.5f};
  zd::Vec3 gunPosition{0, 0.8f, 2.1f};  // the player's gun, between the board and the wall
};

struct EnvironmentValues {
  game::Color32 fogColor;
  zd::Color groundColor;
  zd::Color propColor;
};

struct MonsterValues {
  float startHealth = 100;
  float speedEnemy = 1.35f;
  zd::Color color{0.5f, 0.6f, 0.3f};
  float size = 1.0f;
};

struct HeroLook {
  zd::Color color;
};

struct SceneTuning {
  static constexpr int kMonsterKinds = 15;
  static constexpr int kHeroKinds = 3;

  game::LevelTuning levels;
  game::EconomyTuning economy;
  game::HeroTuning heroes;
  SessionValues session;
  CameraValues camera;
  BoardValues board;
  std::vector<EnvironmentValues> environments = DefaultEnvironments();
  std::vector<MonsterValues> monsters = DefaultMonsters();
  std::vector<HeroLook> heroLooks = DefaultHeroLooks();

  static std::vector<EnvironmentValues> DefaultEnvironments();
  static std::vector<MonsterValues> DefaultMonsters();
  static std::vector<HeroLook> DefaultHeroLooks();

  // Starts from the defaults and takes every well-formed value; a value of the wrong
  // form is logged and the default kept. The lists must keep their length (three
  // environments, fifteen monsters, three hero looks).
  static SceneTuning FromJson(const nlohmann::ordered_json& root);
  // The same over `base` instead of the defaults: what `root` lacks or is refused is base's.
  static SceneTuning FromJson(const nlohmann::ordered_json& root, const SceneTuning& base);
};

// The built-in tuning file, or `file` when given and readable (else logged, built-in).
nlohmann::ordered_json LoadTuningJson(const std::string& file);

// The built-in tuning file (assets/tuning.json as embedded at build time), parsed once.
const nlohmann::ordered_json& BuiltInTuningJson();

// The values of `root` over those of the built-in file: a value that `root` lacks, or
// that its reader refuses, is the built-in file's, never a second copy kept in code.
template <class T>
T TuningOver(const nlohmann::ordered_json& root) {
  const nlohmann::ordered_json& builtIn = BuiltInTuningJson();
  if (root == builtIn) return T::FromJson(root);
  return T::FromJson(root, T::FromJson(builtIn));
}

}  // namespace content
