// Economy values an editor would set on the session. Read from the "economy" section of
// the tuning file.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

namespace game {

struct EconomyTuning {
  int32_t baseCoinNum = 100;  // base of the level coin reward

  // Starts from the defaults and takes every well-formed value of root["economy"]; a
  // value of the wrong form is logged and the default kept.
  static EconomyTuning FromJson(const nlohmann::ordered_json& root);
  // The same over `base` instead of the defaults: what `root` lacks or is refused is base's.
  static EconomyTuning FromJson(const nlohmann::ordered_json& root, const EconomyTuning& base);
};

}  // namespace game
