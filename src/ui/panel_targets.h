// What the display asks of panels that live in higher folders (the board's new-hero panel,
// the cards, the notice badges): each panel's behaviour implements its part, and the
// display finds it without including the panel's folder.
#pragma once

#include "persistence/type_player.h"
#include "platform/handle.h"

namespace zd {
class Behaviour;
}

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

// The badges of the wheel and daily buttons, refreshed by the display at its start.
class INoticeBadges {
 public:
  virtual ~INoticeBadges() = default;
  virtual void CheckNoticeSetting() = 0;
  // The live badges, registered when they wake; none once their scene is gone.
  static zd::Handle<zd::Behaviour> live;
};

}  // namespace game
