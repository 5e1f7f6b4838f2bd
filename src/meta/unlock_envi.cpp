/*
 * Puts the picture for the stored map index on the panel when it starts, and hides the panel on
 * close.
 */
#include "meta/unlock_envi.h"

#include "meta/meta_links.h"
#include "platform/game_object.h"
#include "platform/ui/ui_image.h"

namespace game {

void UnlockEnvi::Start() {
  const int32_t index = meta::Prefs().GetInt(PrefKeys::indexImgMap);
  // An index outside listImageMap leaves the image unchanged.
  if (zd::Image* image = MapImg.Get();
      image && index >= 0 && static_cast<size_t>(index) < listImageMap.size())
    listImageMap[static_cast<size_t>(index)].ApplyTo(*image);
}

void UnlockEnvi::PressClose() {
  meta::PlayClick();
  gameObject().SetActive(false);
}

}  // namespace game
