// The hero card list: a tab per kind and ten cards per kind, each unlocked (the player
// has had a hero of that level) or locked.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "ui/panel_targets.h"
#include "ui/sprite_look.h"

namespace zd {
class GameObject;
class Image;
}  // namespace zd

namespace game {

class ListCardControl : public zd::Behaviour, public ICardListPanel {
 public:
  std::string ItemMyCard;  // the card template (resource path)
  zd::Handle<zd::GameObject> ParentItemCard;
  std::vector<zd::Handle<zd::Image>> ListImg_Btn;  // tabs near, far, mage
  std::vector<SpriteLook> listImgSelected;         // 0 normal tab, 1 selected tab

  ListCardControl();
  void Start() override;

  void PressATKNear();
  void OpenOnFirstPage() override { PressATKNear(); }
  void PressATKFar();
  void PressATKPhep();
  void LoadCardByType(int type);
  void PressClose();

 private:
  void SelectTab(int tab);
};

}  // namespace game
