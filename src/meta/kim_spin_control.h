// The multiplier pointer of a result panel: turns clockwise until it is stopped, and takes
// the multiplier of each ring segment ("Piece Holder") its 2D trigger enters.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/component.h"

namespace game {

class KimSpinControl : public zd::Behaviour {
 public:
  static constexpr float kDegreesPerFrame = -10.0f;  // clockwise, so it follows the frame rate
  static constexpr const char* kSegmentName = "Piece Holder";

  int32_t valueNhanCoin = 0;  // 0: no segment entered yet
  bool isStop = false;        // frozen: no turning, no new value

  void Update() override;
  void OnTriggerEnter2D(zd::Collider2D& other) override;

  // "X3" -> 3: every 'X' removed, the rest a whole decimal number; nullopt otherwise.
  static std::optional<int32_t> ParseMultiplier(std::string_view label);

  void Describe(nlohmann::ordered_json& out) const override;
};

}  // namespace game
