// Values an editor would set on the panels between fights: the multiplier ring, the guns'
// names and unlock prices, the hero names of the cards, the unlock panel's camera rig.
// Read from the "meta" section of the tuning file.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/math.h"

namespace content {

struct MetaTuning {
  static constexpr size_t kGuns = 8;
  static constexpr size_t kHeroLevels = 10;
  static constexpr size_t kMinSegments = 2;  // a segment must stay a convex wedge
  static constexpr size_t kMaxSegments = 12;

  // Multipliers of the ring's segments, clockwise from the top.
  std::vector<int32_t> multiplierSegments{2, 3, 2, 4, 2, 3, 2, 5};
  float ringRadius = 300;  // canvas units
  std::vector<std::string> gunNames{"Pistol",  "Revolver",    "Shotgun", "Rifle",
                                    "Carbine", "Machine Gun", "Minigun", "Blaster"};
  std::vector<int32_t> priceUnlockGun{0, 1000, 1500, 2000, 2500, 3000, 3500, 4000};
  std::vector<std::string> heroNamesNear{"Squire",  "Footman", "Guard",    "Knight", "Champion",
                                         "Paladin", "Warlord", "Vanguard", "Titan",  "Legend"};
  std::vector<std::string> heroNamesFar{"Slinger", "Archer", "Ranger",   "Marksman",   "Hunter",
                                        "Hawkeye", "Sniper", "Stormbow", "Skybreaker", "Deadeye"};
  std::vector<std::string> heroNamesPhep{"Apprentice", "Adept",    "Mage",         "Sorcerer",
                                         "Warlock",    "Archmage", "Elementalist", "Runelord",
                                         "Mystic",     "Oracle"};
  // The unlock panel's rig, away from the field; the model sits in front of its camera.
  zd::Vec3 heroRigPosition{0, -100, 0};
  zd::Vec3 heroModelOffset{0, -0.9f, 4};
  float heroRigFieldOfView = 35;
  float unlockedHeroModelScale = 1;

  // Starts from the defaults and takes every well-formed value of root["meta"]; a value
  // of the wrong form or length is logged and the default kept.
  static MetaTuning FromJson(const nlohmann::ordered_json& root);
  // The same over `base` instead of the defaults: what `root` lacks or is refused is base's.
  static MetaTuning FromJson(const nlohmann::ordered_json& root, const MetaTuning& base);
};

}  // namespace content
