/*
 * Sells heroes for coins, or for a watched video when the coins fall short. Each UIController call
 * builds a short-lived BuyButtons, so all lasting state sits in the display, the session's record
 * and the stored prefs. Press either buys at once or remembers the kind in currentPressTYPE_PLAYER
 * and requests a video; GrantHero later reads that kind back. The area reward is separate and
 * needs no earlier press here.
 */
#include "ui/buy_buttons.h"

#include <algorithm>

#include "persistence/game_prefs.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "services/ads_controller.h"
#include "session/idle_hero_game_manager.h"
#include "ui/ui_controller.h"

namespace game {

namespace {

constexpr const char* kAreaFull = "The area is full";
constexpr const char* kUnlockArea = "You need to unlock the new area";
constexpr int kKinds = 3;

TYPE_PLAYER KindOfIndex(int indexType) {
  switch (indexType) {
    case 0:
      return TYPE_PLAYER::NEAR;
    case 1:
      return TYPE_PLAYER::FAR;
    // Any index other than 0 or 1 ends up as a mage, so a wrong index is not reported.
    default:
      return TYPE_PLAYER::MAGE;
  }
}

const IntPref& PriceKey(TYPE_PLAYER kind) {
  switch (kind) {
    case TYPE_PLAYER::NEAR:
      return PrefKeys::CurrentCoinBuyNear;
    case TYPE_PLAYER::FAR:
      return PrefKeys::CurrentCoinBuyFar;
    default:
      return PrefKeys::CurrentCoinBuyPhep;
  }
}

// A price below zero can only come from a damaged store; buying must never pay out.
int32_t Price(const GamePrefs& prefs, TYPE_PLAYER kind) {
  const IntPref& key = PriceKey(kind);
  int32_t price = prefs.GetInt(key);
  if (price >= 0) return price;
  zd::Log::Error(std::string("buy: the stored price \"") + key.key + "\" is " +
                 std::to_string(price) + "; the default is used");
  return key.defaultValue;
}

template <typename T>
T* At(const std::vector<zd::Handle<T>>& list, int i) {
  // Only the upper bound is checked, so i must not be negative. A list shorter than the number of
  // kinds gives null, and callers skip that widget.
  return i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].Get() : nullptr;
}

// The cell's hint of an area: its child "CanvasArea", looked for below the area object.
zd::GameObject* AreaHint(zd::GameObject* area) {
  if (!area) return nullptr;
  if (zd::Transform* t = area->transform.Find("CanvasArea")) return &t->gameObject();
  // Depth first: an area's own child wins over one deeper down, and the first branch with a match
  // ends the search.
  for (zd::Transform* child : area->transform.children())
    if (zd::GameObject* hint = AreaHint(&child->gameObject())) return hint;
  return nullptr;
}

}  // namespace

// [SECTION] the display's front

void UIController::UpdateStatusBuyPlayer() { BuyButtons(*this).UpdateStatus(); }
void UIController::PressBuyPlayerByType(int indexType) { BuyButtons(*this).Press(indexType); }
void UIController::SetStatusBtnBuyPlayer(bool status) { BuyButtons(*this).SetInteractable(status); }
void UIController::RewardGetPlayer_VideoAds() { BuyButtons(*this).GrantHero(); }
void UIController::RewardGetArea_VideoAds() { BuyButtons(*this).GrantArea(); }

// [SECTION] the buy buttons

void BuyButtons::UpdateStatus() {
  idleHeroGameManager* s = ui_.session();
  if (!s || !s->record()) return;
  const int32_t money = s->record()->gameMoney;
  GamePrefs prefs = idleHeroGameManager::Prefs();
  for (int k = 0; k < kKinds; ++k) {
    const int32_t price = Price(prefs, KindOfIndex(k));
    const bool affordable = money >= price;
    if (zd::Text* text = At(ui_.listCoinBuyPlayer, k)) {
      // The number is refreshed only while it can be seen; the badge around it is hidden when the
      // price is out of reach.
      if (affordable) text->text = std::to_string(price);
      if (zd::Transform* badge = text->transform().parent())
        badge->gameObject().SetActive(affordable);
    }
    if (zd::GameObject* video = At(ui_.listObjVideoAdsPlayer, k)) video->SetActive(!affordable);
  }
}

void BuyButtons::Press(int indexType) {
  ui_.PlayClick();
  GamePrefs prefs = idleHeroGameManager::Prefs();
  // The tutorial moves on with the press itself, whether or not a hero is bought.
  if (prefs.GetInt(PrefKeys::Tutorial1) == 1) ui_.AdvanceBuyTutorial();

  idleHeroGameManager* s = ui_.session();
  if (!s || !s->record()) return;
  gameSaveData::gameSaveStatus& r = *s->record();
  if (s->isHasEmptyArea()) {
    const TYPE_PLAYER kind = KindOfIndex(indexType);
    const int32_t price = Price(prefs, kind);
    // Coins equal to the price are enough, the same test UpdateStatus uses to choose between badge
    // and video icon.
    if (r.gameMoney >= price) {
      ui_.currentPressTYPE_PLAYER = kind;
      // Paid only for a hero that found its area.
      if (s->buyMoreHeros(kind)) r.gameMoney -= price;
      ui_.refreshGameStatusUI();
    } else {
      // Must be set before the video is requested, because the reward call carries no kind and
      // GrantHero relies on this field.
      ui_.currentPressTYPE_PLAYER = kind;
      ui_.RequestVideo(TYPEREWARDVIDEO::GET_PLAYER);
    }
    // The purchase may have changed the coins, which can turn other kinds from affordable to not,
    // so all the buttons are worked out again.
    UpdateStatus();
    return;
  }

  // No room is left at this point. With every area open there is nothing more to unlock, so the
  // message differs from the one below.
  if (r.unlockedAreaNum >= s->maxMergeAreaNum) {
    ui_.ShowAlert(kAreaFull);
    return;
  }
  ui_.ShowAlert(kUnlockArea);
  // The hint is switched on by the first such press only. The flag is stored even when no hint
  // object was found.
  if (prefs.GetInt(PrefKeys::Tutorial3) == 0) {
    if (zd::GameObject* hint = AreaHint(s->AreaObject(r.unlockedAreaNum))) hint->SetActive(true);
    prefs.SetInt(PrefKeys::Tutorial3, 1);
  }
}

void BuyButtons::SetInteractable(bool status) {
  for (const auto& button : ui_.listBuyPlayer_Btn)
    if (button) button->interactable = status;
}

void BuyButtons::GrantHero() {
  idleHeroGameManager* s = ui_.session();
  if (!s) return;
  // The board may have filled while the video played: a second hero never shares an area.
  if (!s->isHasEmptyArea()) {
    zd::Log::Error("buy: a hero was earned but no area is free; none placed");
    ui_.ShowAlert(kAreaFull);
    return;
  }
  // No coins are taken here: the video was the payment.
  s->buyMoreHeros(ui_.currentPressTYPE_PLAYER);
  ui_.refreshGameStatusUI();
}

void BuyButtons::GrantArea() {
  idleHeroGameManager* s = ui_.session();
  if (!s || !s->record()) return;
  // Keeps a late reward from opening more areas than maxMergeAreaNum.
  if (s->record()->unlockedAreaNum >= s->maxMergeAreaNum) {
    zd::Log::Error("buy: an area was earned but every area is open already");
    return;
  }
  s->buyMoreArea();
  ui_.refreshGameStatusUI();
}

}  // namespace game
