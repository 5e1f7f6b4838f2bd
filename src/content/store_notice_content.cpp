/*
 * Builds the notice as a stretched holder that carries the StoreNotice component and a strip below
 * it with one line of text. The component sits on the holder, so it stays active while the strip
 * is hidden.
 */
#include "content/store_notice_content.h"

#include "content/ui_widgets.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "ui/store_notice.h"

namespace content {

namespace {
constexpr zd::Vec2 kSize{980, 96};
constexpr zd::Vec2 kPosition{0, -150};  // below the top bar
constexpr int kFontSize = 34;
}  // namespace

void BuildStoreNotice(zd::Scene& scene, zd::Transform* canvas) {
  zd::GameObject* holder = ui::Stretch(scene, canvas, "StoreNotice");
  auto* notice = holder->AddComponent<game::StoreNotice>();
  zd::GameObject* strip =
      ui::Widget(scene, &holder->transform, "StoreNotice_Strip", {0.5f, 1}, kSize, kPosition);
  // Seen, never pressed: it must not block the buttons beneath.
  ui::AddImage(*strip, ui::kPanelColor)->raycastTarget = false;
  // Starts empty; 980 - 40 = 940 wide, which leaves 20 free at each end.
  zd::Text* line = ui::Label(scene, &strip->transform, "StoreNotice_Txt", "", kFontSize,
                             {0.5f, 0.5f}, {kSize.x - 40, kSize.y});
  line->raycastTarget = false;
  notice->panel = strip;
  notice->text = line;
  // Hidden until something activates it.
  strip->SetActive(false);
}

}  // namespace content
