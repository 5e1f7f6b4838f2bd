/*
 * Guards the fill amount and describes the image, leaving out values that are at their defaults.
 */
#include "platform/ui/ui_image.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/game_object.h"
#include "platform/log.h"

namespace zd {

void Image::SetFillAmount(float amount) {
  // Comparisons with NaN are false, so clamping cannot be relied on to catch it; the old amount is
  // kept.
  if (std::isnan(amount)) {
    Log::Error("image \"" + gameObject().name + "\": fill amount is not a number");
    return;
  }
  fillAmount_ = Clamp01(amount);
}

void Image::Describe(nlohmann::ordered_json& out) const {
  if (!sprite.empty()) out["sprite"] = sprite;
  if (shape == ImageShape::Icon) out["icon"] = icon;
  // A partial amount is written even when no fill method is set.
  if (fillMethod != FillMethod::None || fillAmount_ != 1)
    out["fillAmount"] = std::round(static_cast<double>(fillAmount_) * 1e4) / 1e4;
  DescribeColor(out);
  if (!raycastTarget) out["raycastTarget"] = false;
}

}  // namespace zd
