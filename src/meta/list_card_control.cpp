/*
 * Shows one kind of hero at a time: a tab press repaints the tab images, then LoadCardByType
 * throws the current cards away and builds NUMBER_PLAYER new ones from the template. The session
 * decides for each card whether its unlocked panel or its lock is shown. The same number, 0 to 2,
 * serves as tab index and hero kind, so the order of the tab images must match the kinds.
 */
#include "meta/list_card_control.h"

#include <vector>

#include "meta/item_card_control.h"
#include "meta/meta_links.h"
#include "meta/unlocked_item_player.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/ui_image.h"
#include "services/constance_game.h"
#include "session/idle_hero_game_manager.h"

namespace game {

ListCardControl::ListCardControl() {
  // The display opens the list by this name, also before the list has started.
  BindOperation("PressATKNear", [this] { PressATKNear(); });
}

void ListCardControl::Start() { PressATKNear(); }

void ListCardControl::SelectTab(int tab) {
  for (size_t i = 0; i < ListImg_Btn.size(); ++i) {
    // Index into listImgSelected: the chosen tab takes look 1, the others look 0. A look that is
    // not in the list leaves the image as it was.
    const size_t look = static_cast<int>(i) == tab ? 1 : 0;
    if (zd::Image* image = ListImg_Btn[i].Get(); image && look < listImgSelected.size())
      listImgSelected[look].ApplyTo(*image);
  }
}

void ListCardControl::PressATKNear() {
  SelectTab(0);
  LoadCardByType(0);
}

void ListCardControl::PressATKFar() {
  SelectTab(1);
  LoadCardByType(1);
}

void ListCardControl::PressATKPhep() {
  SelectTab(2);
  const float scales[] = {0.8f, 0.8f, 0.9f};
  for (size_t i = 0; i < ListImg_Btn.size() && i < 3; ++i)
    if (zd::Image* image = ListImg_Btn[i].Get())
      image->gameObject().transform.localScale = {scales[i], scales[i], 1};
  LoadCardByType(2);
}

void ListCardControl::LoadCardByType(int type) {
  zd::GameObject* parent = ParentItemCard.Get();
  if (!parent) return;
  zd::Engine& engine = zd::Engine::Get();
  // Taken out of the list at once (destroyed at the end of the frame), so the new cards
  // are the only ones laid out.
  std::vector<zd::Transform*> old = parent->transform.children();
  // Walks a copy of the child list, because detaching a child changes the parent's own list.
  for (zd::Transform* t : old) {
    t->gameObject().SetActive(false);
    t->SetParent(nullptr, false);
    engine.Destroy(&t->gameObject());
  }
  const idleHeroGameManager* session = meta::Session();
  for (int i = 0; i < ConstanceGame::NUMBER_PLAYER; ++i) {
    zd::GameObject* card = engine.Instantiate(ItemMyCard, &parent->transform);
    if (!card) return;  // logged by the engine
    card->name = "ItemMyCard" + std::to_string(i);
    auto* item = card->GetComponent<ItemCardControl>();
    if (!item) continue;
    // Without a session each card comes out locked.
    const bool unlocked = session && session->CheckExistUnlockedByType(type, i);
    meta::SetActive(item->UnlockedPanel, unlocked);
    meta::SetActive(item->LockPanel, !unlocked);
    if (!unlocked || !item->UnlockedPanel) continue;
    if (auto* view = item->UnlockedPanel->GetComponent<UnlockedItemPlayer>()) {
      // Kind and level must be set before the load call, which reads both to pick name, portrait,
      // bar and stars.
      view->typePlayer = static_cast<TYPE_PLAYER>(type);
      view->indexLevel = i;
      view->LoadUnlockedPlayerPanel();
    }
  }
  // Laid out once, after the last card is in place.
  if (auto* layout = parent->GetComponent<zd::LayoutGroup>()) layout->Apply();
}

void ListCardControl::PressClose() {
  meta::PlayClick();
  gameObject().SetActive(false);
}

}  // namespace game
