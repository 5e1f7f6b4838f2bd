// Hero values an editor would set on the session: the per-level tables (index = level - 1)
// and the life every hero receives. Read from the "heroes" section of the tuning file.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

namespace game {

struct HeroTuning {
  static constexpr int kLevels = 10;

  std::vector<float> ListScale_PlayerNear{0.8f,  0.85f, 0.9f,  0.95f, 1.0f,
                                          1.05f, 1.1f,  1.15f, 1.2f,  1.25f};
  std::vector<float> HP_PlayerNear{100, 150, 225, 340, 510, 760, 1140, 1710, 2560, 3840};
  std::vector<float> Damage_PlayerNear{20, 32, 50, 80, 125, 200, 320, 500, 800, 1250};
  std::vector<float> Damage_PlayerFar{14, 22, 35, 56, 88, 140, 224, 350, 560, 880};
  std::vector<float> Damage_PlayerPhep{17, 27, 43, 68, 108, 170, 270, 430, 680, 1080};
  float heroMaxLifeNum = 500;

  // Starts from the defaults and takes every well-formed value of root["heroes"]; a table
  // must hold one positive number per level. A value of the wrong form is logged and the
  // default kept.
  static HeroTuning FromJson(const nlohmann::ordered_json& root);
  // The same over `base` instead of the defaults: what `root` lacks or is refused is base's.
  static HeroTuning FromJson(const nlohmann::ordered_json& root, const HeroTuning& base);
};

}  // namespace game
