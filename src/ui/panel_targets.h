// What the display asks of panels that live in higher folders (the board's new-hero panel,
// the cards): each panel's behaviour implements its part, and the display finds it on the
// panel object without including the panel's folder.
#pragma once

#include "persistence/type_player.h"

namespace game {

// The new-hero panel: shows a kind of hero to claim.
class INewHeroPanel {
 public:
  virtual ~INewHeroPanel() = default;
  virtual void ShowKind(TYPE_PLAYER type) = 0;
};

// A list of hero cards: opens on its first page (the near heroes' attack).
class ICardListPanel {
 public:
  virtual ~ICardListPanel() = default;
  virtual void OpenOnFirstPage() = 0;
};

}  // namespace game
