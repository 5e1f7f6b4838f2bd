// The hero buy buttons of the main menu: a price badge while the coins cover the price, a
// video icon otherwise; a press with no room on the board says why. On the display's
// fields; the display's PressBuyPlayerByType, UpdateStatusBuyPlayer,
// SetStatusBtnBuyPlayer and the hero and area rewards are their front.
#pragma once

namespace game {

class UIController;

class BuyButtons {
 public:
  explicit BuyButtons(UIController& ui) : ui_(ui) {}

  void UpdateStatus();
  // `indexType`: 0 near, 1 far, 2 mage.
  void Press(int indexType);
  void SetInteractable(bool status);
  // A video's rewards: the hero of the kind last pressed, one more area.
  void GrantHero();
  void GrantArea();

 private:
  UIController& ui_;
};

}  // namespace game
