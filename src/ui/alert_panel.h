// The alert box: a one-line message with a close button. Whoever wants an alert shows the
// panel, sets DesAlert and calls LoadDesAlert (UIController::ShowAlert does all three).
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace zd {
class Text;
}

namespace game {

class AlertPanel : public zd::Behaviour {
 public:
  std::string DesAlert;
  zd::Handle<zd::Text> Alert_Txt;

  // The first time the panel is shown.
  void Start() override { LoadDesAlert(); }
  void LoadDesAlert();
  void PressCloseAlert();

  void Describe(nlohmann::ordered_json& out) const override;
};

}  // namespace game
