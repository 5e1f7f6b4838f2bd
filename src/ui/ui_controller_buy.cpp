// The hero buy buttons of the main menu: a price badge while the coins cover the price, a
// video icon otherwise; a press with no room on the board says why.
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
  return i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].Get() : nullptr;
}

// The cell's hint of an area: its child "CanvasArea", looked for below the area object.
zd::GameObject* AreaHint(zd::GameObject* area) {
  if (!area) return nullptr;
  if (zd::Transform* t = area->transform.Find("CanvasArea")) return &t->gameObject();
  for (zd::Transform* child : area->transform.children())
    if (zd::GameObject* hint = AreaHint(&child->gameObject())) return hint;
  return nullptr;
}

}  // namespace

void UIController::UpdateStatusBuyPlayer() {
  idleHeroGameManager* s = session();
  if (!s || !s->record()) return;
  const int32_t money = s->record()->gameMoney;
  GamePrefs prefs = idleHeroGameManager::Prefs();
  for (int k = 0; k < kKinds; ++k) {
    const int32_t price = Price(prefs, KindOfIndex(k));
    const bool affordable = money >= price;
    if (zd::Text* text = At(listCoinBuyPlayer, k)) {
      if (affordable) text->text = std::to_string(price);
      if (zd::Transform* badge = text->transform().parent())
        badge->gameObject().SetActive(affordable);
    }
    if (zd::GameObject* video = At(listObjVideoAdsPlayer, k)) video->SetActive(!affordable);
  }
}

void UIController::PressBuyPlayerByType(int indexType) {
  PlayClick();
  GamePrefs prefs = idleHeroGameManager::Prefs();
  if (prefs.GetInt(PrefKeys::Tutorial1) == 1) AdvanceBuyTutorial();

  idleHeroGameManager* s = session();
  if (!s || !s->record()) return;
  gameSaveData::gameSaveStatus& r = *s->record();
  if (s->isHasEmptyArea()) {
    const TYPE_PLAYER kind = KindOfIndex(indexType);
    const int32_t price = Price(prefs, kind);
    if (r.gameMoney >= price) {
      currentPressTYPE_PLAYER = kind;
      // Paid only for a hero that found its area.
      if (s->buyMoreHeros(kind)) r.gameMoney -= price;
      refreshGameStatusUI();
    } else {
      currentPressTYPE_PLAYER = kind;
      RequestVideo(TYPEREWARDVIDEO::GET_PLAYER);
    }
    UpdateStatusBuyPlayer();
    return;
  }

  if (r.unlockedAreaNum >= s->maxMergeAreaNum) {
    ShowAlert(kAreaFull);
    return;
  }
  ShowAlert(kUnlockArea);
  if (prefs.GetInt(PrefKeys::Tutorial3) == 0) {
    if (zd::GameObject* hint = AreaHint(s->AreaObject(r.unlockedAreaNum))) hint->SetActive(true);
    prefs.SetInt(PrefKeys::Tutorial3, 1);
  }
}

void UIController::SetStatusBtnBuyPlayer(bool status) {
  for (const auto& button : listBuyPlayer_Btn)
    if (button) button->interactable = status;
}

void UIController::RewardGetPlayer_VideoAds() {
  idleHeroGameManager* s = session();
  if (!s) return;
  // The board may have filled while the video played: a second hero never shares an area.
  if (!s->isHasEmptyArea()) {
    zd::Log::Error("buy: a hero was earned but no area is free; none placed");
    ShowAlert(kAreaFull);
    return;
  }
  s->buyMoreHeros(currentPressTYPE_PLAYER);
  refreshGameStatusUI();
}

void UIController::RewardGetArea_VideoAds() {
  idleHeroGameManager* s = session();
  if (!s || !s->record()) return;
  if (s->record()->unlockedAreaNum >= s->maxMergeAreaNum) {
    zd::Log::Error("buy: an area was earned but every area is open already");
    return;
  }
  s->buyMoreArea();
  refreshGameStatusUI();
}

}  // namespace game
