/*
 * Turns the pointer by a fixed step per frame and, whenever its trigger enters a ring segment,
 * reads the number on the label of the segment's first child into valueNhanCoin. The result is
 * thus the last segment entered with a readable label. Setting isStop ends both the turning and
 * the reading, so the value then holds.
 */
#include "meta/kim_spin_control.h"

#include <charconv>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/ui/ui_text.h"

namespace game {

void KimSpinControl::Update() {
  if (!isStop) transform().Rotate({0, 0, kDegreesPerFrame});
}

void KimSpinControl::OnTriggerEnter2D(zd::Collider2D& other) {
  if (isStop) return;
  zd::GameObject& segment = other.gameObject();
  // A substring match, so a segment whose name carries a suffix still counts.
  if (segment.name.find(kSegmentName) == std::string::npos) return;
  zd::Transform* first = segment.transform.GetChild(0);
  const zd::Text* label = first ? first->gameObject().GetComponent<zd::Text>() : nullptr;
  if (!label) {
    zd::Log::Error("multiplier: segment \"" + segment.name + "\" has no label");
    return;
  }
  if (std::optional<int32_t> m = ParseMultiplier(label->text))
    valueNhanCoin = *m;
  else
    zd::Log::Error("multiplier: segment label \"" + label->text + "\" is not X and a number");
}

std::optional<int32_t> KimSpinControl::ParseMultiplier(std::string_view label) {
  std::string digits;
  for (char c : label)
    if (c != 'X') digits += c;
  int32_t value = 0;
  const char* end = digits.data() + digits.size();
  auto [ptr, ec] = std::from_chars(digits.data(), end, value);
  // The whole remainder must be consumed: "X3" gives 3, while "X", "X3a" and a number too large
  // for int32_t give nullopt, and the caller then keeps the earlier value.
  if (digits.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

void KimSpinControl::Describe(nlohmann::ordered_json& out) const {
  out["valueNhanCoin"] = valueNhanCoin;
  out["isStop"] = isStop;
}

}  // namespace game
