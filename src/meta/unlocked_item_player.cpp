/*
 * Draws a hero card's unlocked view from typePlayer and indexLevel, which the owner sets before
 * calling LoadUnlockedPlayerPanel. The kind picks the name and portrait lists, and the level index
 * picks the entry in them, the bar length and the number of stars. NameOf and ShowStarsUpTo depend
 * on no card, so other panels can use them.
 */
#include "meta/unlocked_item_player.h"

#include <cctype>

#include "meta/meta_links.h"
#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "services/constance_game.h"

namespace game {

// Index 0 shows one star, index 2 shows three, and a negative index shows none.
void ShowStarsUpTo(const std::vector<zd::Handle<zd::GameObject>>& stars, int32_t indexLevel) {
  for (size_t i = 0; i < stars.size(); ++i)
    if (static_cast<int32_t>(i) <= indexLevel) meta::SetActive(stars[i], true);
}

std::string UnlockedItemPlayer::NameOf(const std::vector<std::string>& names, int32_t indexLevel) {
  if (indexLevel < 0 || static_cast<size_t>(indexLevel) >= names.size()) return {};
  std::string name = names[static_cast<size_t>(indexLevel)];
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char may hold.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

const std::vector<std::string>& UnlockedItemPlayer::Names() const {
  switch (typePlayer) {
    case TYPE_PLAYER::FAR:
      return listNamePlayerFar;
    case TYPE_PLAYER::MAGE:
      return listNamePlayerPhep;
    case TYPE_PLAYER::NEAR:
      break;
  }
  // The near list also serves a value that matches no case.
  return listNamePlayerNear;
}

const std::vector<SpriteLook>& UnlockedItemPlayer::Portraits() const {
  switch (typePlayer) {
    case TYPE_PLAYER::FAR:
      return listLogoPlayerFarImg;
    case TYPE_PLAYER::MAGE:
      return listLogoPlayerPhepImg;
    case TYPE_PLAYER::NEAR:
      break;
  }
  return listLogoPlayerNearImg;
}

void UnlockedItemPlayer::LoadUnlockedPlayerPanel() {
  const std::vector<SpriteLook>& portraits = Portraits();
  // An index without a portrait leaves the image as it was, while the name below becomes empty in
  // the same situation.
  if (zd::Image* logo = LogoPlayer_Img.Get();
      logo && indexLevel >= 0 && static_cast<size_t>(indexLevel) < portraits.size())
    portraits[static_cast<size_t>(indexLevel)].ApplyTo(*logo);
  meta::SetText(NamePlayer_Txt, NameOf(Names(), indexLevel));
  // The bar's right edge is a fraction of its parent: with ten levels, index 2 gives 3 / 10 = 0.3.
  // The float cast keeps the division from being cut to 0.
  if (zd::RectTransform* bar = LevelBar_Rect.Get())
    bar->anchorMax = {static_cast<float>(indexLevel + 1) / ConstanceGame::NUMBER_PLAYER, 1};
  ShowStarsUpTo(listStars, indexLevel);
}

void UnlockedItemPlayer::PressClose() {
  meta::PlayClick();
  gameObject().SetActive(false);
}

}  // namespace game
