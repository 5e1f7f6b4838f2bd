/*
 * Lets the player pick up a hero on the board and drop it on another cell or on an equal hero.
 * Update hands the pointer to BoardTick, which runs Press, then Drag or Release. Press notes the
 * hero's area and scale for the drop, and Release chooses Merge, MoveIntoCell or ReturnHome from
 * the hero's isMovedPlayer and CellSelectedObject and from playerDel. A completed move or merge
 * has to keep three things in step: the hero's place in the scene, currHeroList and the saved
 * heroAreaList.
 */
#include "board/drag_player.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "board/board_rules.h"
#include "board/item_grid_control.h"
#include "combat/enemy_gun.h"
#include "combat/idle_hunt_hero_controller.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_input.h"
#include "services/constance_game.h"
#include "services/sound_manager.h"
#include "session/idle_hero_game_manager.h"
#include "ui/ui_controller.h"

namespace game {

zd::Handle<DragPlayer> DragPlayer::instance;

namespace {

constexpr int32_t kTutorialMergeStep = 2;
constexpr int32_t kTutorialDone = 3;
constexpr int32_t kAreaHintShown = 1;
constexpr int32_t kAreaHintDone = 2;
constexpr float kMergedHeroTurn = 180;  // the new hero turns to face the player

idleHeroGameManager* Session() { return idleHeroGameManager::Instance.Get(); }

// Falls back on the session's own handle when the static instance is not set; may still return
// null, which callers test.
UIController* Hud() {
  if (UIController* ui = UIController::instance.Get()) return ui;
  idleHeroGameManager* s = Session();
  return s ? s->uiController.Get() : nullptr;
}

bool Showing(const zd::Handle<zd::GameObject>& g) { return g && g->activeInHierarchy(); }

void SetActive(const zd::Handle<zd::GameObject>& g, bool value) {
  if (g) g->SetActive(value);
}

// Takes out every entry for the hero, so one listed twice leaves nothing behind.
void Unlist(std::vector<zd::Handle<idleHuntHeroController>>& list,
            const idleHuntHeroController* hero) {
  list.erase(
      std::remove_if(list.begin(), list.end(), [hero](const auto& h) { return h.Get() == hero; }),
      list.end());
}

}  // namespace

// Set in both, so after Start the handle points here even if another DragPlayer awoke in between.
void DragPlayer::Awake() { instance = this; }
void DragPlayer::Start() { instance = this; }

// [SECTION] frame

bool DragPlayer::Gated() const {
  // Without a HUD there is no panel to block the board. The win and lose flags are tested beside
  // their panels because they also block while the panel is not showing.
  const UIController* ui = Hud();
  if (!ui) return false;
  return Showing(ui->WinPanel) || Showing(ui->LosePanel) || Showing(ui->UpgradePanel) ||
         Showing(ui->DailyPanel) || Showing(ui->SpinPanel) || ui->IsWinGame || ui->IsLoseGame;
}

void DragPlayer::Update() {
  if (Gated()) return;
  const BoardPointer pointer = board::ReadPointer(zd::Engine::Get().input);
  if (!pointer.present) return;
  idleHeroGameManager* s = Session();
  // Once the battle runs, the pointer belongs to the gun: a new press fires it unless
  // isAutoSungMay is set, and the return keeps heroes from being dragged meanwhile.
  if (s && s->isGameStarted) {
    if (pointer.pressed && !s->isAutoSungMay)
      if (EnemyGun* gun = EnemyGun::instance.Get()) gun->ShooterTouch();
    return;
  }
  // The bonus level links its heroes with one stroke (LinkPlayerControl) instead.
  if (s && s->isBonusLevel) return;
  BoardTick(pointer);
}

void DragPlayer::BoardTick(const BoardPointer& pointer) {
  // A press on a panel or button is the widget's; the board under it must not act on it
  // (a tap on the settings panel would open the area buying panel behind it).
  if (pointer.pressed) {
    // An empty target makes Drag and Release pass over this touch until the next press.
    if (zd::UiInput::IsPointerOverWidget())
      target = {};
    else
      Press(pointer);
  }
  // A touch that begins and ends within one frame gets Press and then Release, with no Drag
  // between them.
  if (pointer.released)
    Release();
  else
    Drag(pointer);
}

// [SECTION] rays

zd::GameObject* DragPlayer::FirstHitTagged(std::string_view tag, zd::RaycastInfo* hit) const {
  // Tests the one collider the ray cast returns: if it has another tag the result is null, and
  // nothing behind it is looked for. The caller's hit is filled in even when the tag does not
  // match.
  zd::Camera* cam = zd::Camera::main();
  if (!cam) return nullptr;
  const BoardPointer pointer = board::ReadPointer(zd::Engine::Get().input);
  if (!pointer.present) return nullptr;
  std::optional<zd::RaycastInfo> found =
      zd::Engine::Get().physics.Raycast(cam->ScreenPointToRay(pointer.position));
  if (!found || !found->collider) return nullptr;
  if (hit) *hit = *found;
  zd::GameObject& g = found->collider->gameObject();
  return g.tag == tag ? &g : nullptr;
}

zd::GameObject* DragPlayer::ReturnClickedObject(zd::RaycastInfo* hit) const {
  return FirstHitTagged(board::kTagPlayer, hit);
}

zd::GameObject* DragPlayer::ReturnClickedGrid(zd::RaycastInfo* hit) const {
  return FirstHitTagged(board::kTagGrid, hit);
}

// [SECTION] press, drag, release

void DragPlayer::Press(const BoardPointer& pointer) {
  idleHeroGameManager* s = Session();
  const int32_t unlocked = s && s->record() ? s->record()->unlockedAreaNum : 0;
  if (zd::GameObject* grid = ReturnClickedGrid()) {
    auto* cell = grid->GetComponent<ItemGridControl>();
    // Areas count from 0, so the unlocked number is also the id of the next area for sale. With 4
    // unlocked (0 to 3), a press on locked area 4 opens the buying panel and one on area 5 does
    // nothing.
    if (cell && grid->transform.Find("Lock_Img") && cell->areaID == unlocked) {
      GamePrefs prefs = idleHeroGameManager::Prefs();
      // The first press on the area for sale ends its hint and saves that, so it does not come
      // back.
      if (prefs.GetInt(PrefKeys::Tutorial3) == kAreaHintShown) {
        SetActive(cell->CanvasArea, false);
        prefs.SetInt(PrefKeys::Tutorial3, kAreaHintDone);
      }
      if (UIController* ui = Hud()) SetActive(ui->BuyArea_Panel, true);
    }
  }

  // A press that misses the heroes empties the target, which turns the Drag and Release that
  // follow into no-ops.
  target = ReturnClickedObject();
  idleHuntHeroController* hero = board::HeroOf(target.Get());
  if (!hero) return;
  // Not null here: without a camera ReturnClickedObject finds nothing and the method has returned.
  zd::Camera* cam = zd::Camera::main();
  zd::Transform& t = hero->transform();
  // A hero still dropping in lands first, so the drag starts from its cell.
  zd::Engine::Get().tweens.Kill(&hero->gameObject(), true);
  // Keeps the hero's depth and its distance from the pointer, so it does not jump under the
  // finger. A hero at x 2.0 picked up at 1.7 gets an offset of 0.3, and with the pointer at 3.0 it
  // stands at 3.3.
  screenPoint = cam->WorldToScreenPoint(t.position());
  offset1 = t.position() -
            cam->ScreenToWorldPoint({pointer.position.x, pointer.position.y, screenPoint.z});
  // Heroes sit two levels below their cell (area, heroGrp, hero), so the grandparent carries the
  // ItemGridControl.
  const zd::Transform* group = t.parent();
  const zd::Transform* area = group ? group->parent() : nullptr;
  const auto* home = area ? area->gameObject().GetComponent<ItemGridControl>() : nullptr;
  if (!home) zd::Log::Error("board: a hero outside the board's cells was picked up");
  // Two ids for two uses: tempAreaID is the area whose group takes the hero back, tempAreaIDDown
  // the one under which its saved entry is looked up.
  tempAreaID = home ? home->areaID : hero->areaID;
  tempAreaIDDown = hero->areaID;
  tempScaleDown = t.localScale;
  isMouseDragging = true;
  hero->isSelected = true;
}

void DragPlayer::Drag(const BoardPointer& pointer) {
  idleHuntHeroController* hero = board::HeroOf(target.Get());
  if (!isMouseDragging || !hero) return;
  zd::Camera* cam = zd::Camera::main();
  if (!cam) return;
  hero->isSelected = true;
  zd::Vec3 p = cam->ScreenToWorldPoint({pointer.position.x, pointer.position.y, screenPoint.z});
  // The height is fixed and the pointer moves x and z alone, so the hero glides level.
  hero->transform().SetPosition({p.x + offset1.x, board::kDragHeight, p.z + offset1.z});
}

void DragPlayer::Release() {
  zd::GameObject* g = target.Get();
  // The hero may have been destroyed during the drag; the handle then gives null and only the flag
  // below is reset.
  idleHuntHeroController* hero = g && g->tag == board::kTagPlayer ? board::HeroOf(g) : nullptr;
  if (hero) {
    zd::GameObject* cellObj = hero->CellSelectedObject.Get();
    auto* cell = cellObj ? cellObj->GetComponent<ItemGridControl>() : nullptr;
    // Without a cell under it the hero goes home. With one, playerDel decides between merging and
    // moving in.
    if (hero->isMovedPlayer && cell) {
      if (playerDel)
        Merge(*hero, *cell);
      else
        MoveIntoCell(*hero, *cell);
    } else {
      ReturnHome(*hero);
      hero->isSelected = false;
    }
  }
  isMouseDragging = false;
}

// [SECTION] drops

zd::Transform* DragPlayer::HeroGroup(int32_t area) const {
  if (!parentMergeArea || area < 0) return nullptr;
  // Looks the group up by name, for example "area3/heroGrp"; null when there is no such area.
  return parentMergeArea->transform.Find("area" + std::to_string(area) + "/heroGrp");
}

int DragPlayer::EntryOfHeroIn(int32_t area) const {
  // Takes the area as a child index where HeroGroup goes by name, so "area3" has to be child 3 of
  // parentMergeArea. It looks for the hero in the scene, so it has to run before the hero is moved
  // to another parent.
  if (!parentMergeArea || area < 0 || area >= parentMergeArea->transform.childCount()) return -1;
  zd::GameObject& home = parentMergeArea->transform.GetChild(area)->gameObject();
  const auto* hero = home.GetComponentInChildren<idleHuntHeroController>();
  return hero ? GetIndexFromHeroAreaList(*hero) : -1;
}

// Finds the first saved entry with the hero's kind, area and level, or -1. All three must still be
// as saved: a caller that changes one of them first finds no entry, or another hero's.
int DragPlayer::GetIndexFromHeroAreaList(const idleHuntHeroController& hero) const {
  const idleHeroGameManager* s = Session();
  if (!s || !s->record()) return -1;
  const auto& list = s->record()->heroAreaList;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].heroType == static_cast<int32_t>(hero.typePlayer) &&
        list[i].areaID == hero.areaID && list[i].heroAreaLevel == hero.heroLevel)
      return static_cast<int>(i);
  return -1;
}

// Starts the hero above its place and drops it to the parent's origin. The positions are local, so
// the new parent has to be set first.
void DragPlayer::EffectJumpPlayer(zd::GameObject& hero) {
  hero.transform.localPosition = {0, kJumpLift, 0};
  zd::Engine::Get().tweens.LocalMove(&hero, zd::Vec3::Zero(), kJumpTime).SetEase(zd::Ease::InExpo);
}

void DragPlayer::ReturnHome(idleHuntHeroController& hero) {
  zd::Transform& t = hero.transform();
  t.localPosition = zd::Vec3::Zero();
  t.localScale = tempScaleDown;
  // With false the local values are kept, so the zero position set above means the group's origin,
  // not the world's.
  if (zd::Transform* home = HeroGroup(tempAreaID))
    t.SetParent(home, false);
  else
    zd::Log::Error("board: no area " + std::to_string(tempAreaID) + " to send a hero home to");
  EffectJumpPlayer(hero.gameObject());
}

// Moves the hero and its saved entry to the cell's area. Dropped on its own cell it takes the same
// path, since it does not count as the other hero there.
void DragPlayer::MoveIntoCell(idleHuntHeroController& hero, ItemGridControl& cell) {
  const int32_t n = cell.areaID;
  zd::Transform* group = HeroGroup(n);
  // An area holds one hero, whatever order the contacts came in.
  if (!group || board::OtherHeroIn(group, &hero)) {
    ReturnHome(hero);
    cell.UnSelectItem();
    hero.isSelected = false;
    return;
  }
  idleHeroGameManager* s = Session();
  // Looked up before areaID and the parent change, because the search goes by the old values. From
  // area 2 to 5, the entry for area 2 gets area 5. An index of 0 or more also proves that the
  // session and its record exist.
  if (int i = EntryOfHeroIn(tempAreaIDDown); i >= 0)
    s->record()->heroAreaList[static_cast<size_t>(i)].areaID = n;
  // Taken out here and added again below, so the hero is listed once.
  if (s) Unlist(s->currHeroList, &hero);
  hero.areaID = n;
  zd::Transform& t = hero.transform();
  t.localPosition = zd::Vec3::Zero();
  t.localScale = tempScaleDown;
  t.SetParent(group, false);
  EffectJumpPlayer(hero.gameObject());
  if (s) s->currHeroList.push_back(&hero);
  cell.UnSelectItem();
  hero.isSelected = false;
}

// Replaces two equal heroes by one of the next level in the partner's area. A level 3 hero from
// area 2 dropped on its equal in area 5 leaves a level 4 hero in area 5: the saved entry for area
// 2 is erased and the one for area 5 goes from level 3 to 4.
void DragPlayer::Merge(idleHuntHeroController& g, ItemGridControl& cell) {
  idleHeroGameManager* s = Session();
  zd::GameObject* partnerObj = playerDel.Get();
  idleHuntHeroController* partner = board::HeroOf(partnerObj);
  const int32_t n = cell.areaID;
  const int32_t level = g.heroLevel;
  const auto kind = static_cast<int32_t>(g.typePlayer);
  zd::Transform* group = HeroGroup(n);
  // Asked for before anything changes: an empty path means there is no next hero, and the merge is
  // refused.
  const std::string path = s ? s->HeroTemplate(kind, level + 1) : std::string();
  // Every condition is tested before the first change, so a refused merge leaves the partner, the
  // lists and the record as they were and just sends the dragged hero home.
  const bool ok = s && s->record() && partner && partner != &g &&
                  partner->typePlayer == g.typePlayer && partner->heroLevel == level &&
                  partnerObj->name == g.gameObject().name &&
                  g.areaID < s->record()->unlockedAreaNum && partner->areaID == n &&
                  level <= ConstanceGame::NUMBER_PLAYER - 1 && !path.empty() && group &&
                  // The partner must be the one hero of that area.
                  partner->transform().IsChildOf(*group) && !partnerObj->destroying() &&
                  !board::OtherHeroIn(group, partner);
  if (!ok) {
    ReturnHome(g);
    cell.UnSelectItem();
    g.isSelected = false;
    return;
  }
  zd::Engine& engine = zd::Engine::Get();
  gameSaveData::gameSaveStatus& record = *s->record();

  cell.listPlayerGrid = {};
  // Erased while g still carries its old area, which the search compares.
  if (int i = EntryOfHeroIn(tempAreaIDDown); i >= 0)
    record.heroAreaList.erase(record.heroAreaList.begin() + i);
  Unlist(s->currHeroList, partner);
  Unlist(s->currHeroList, &g);
  g.areaID = n;
  s->currHeroList.push_back(&g);
  engine.Destroy(partnerObj);
  playerDel = nullptr;

  GamePrefs prefs = idleHeroGameManager::Prefs();
  // The first merge of the tutorial hides its hint, makes the battle and buy buttons usable again,
  // and saves the tutorial as done.
  if (g.typePlayer == TYPE_PLAYER::NEAR && isTutorialStep1 &&
      prefs.GetInt(PrefKeys::Tutorial1) == kTutorialMergeStep) {
    if (UIController* ui = Hud()) {
      SetActive(ui->Tutorial2_MergePlayer, false);
      if (ui->Battle_Btn) ui->Battle_Btn->interactable = true;
      ui->SetStatusBtnBuyPlayer(true);
    }
    prefs.SetInt(PrefKeys::Tutorial1, kTutorialDone);
  }
  if (SoundManager* sound = SoundManager::instance.Get()) sound->MergePlayerAudioBtn();

  zd::GameObject* made = engine.Instantiate(path, group);
  idleHuntHeroController* fresh = board::HeroOf(made);
  // Without a hero behaviour the object could not be dragged or merged, so it is not left on the
  // board.
  if (made && !fresh) {
    zd::Log::Error("board: the hero template \"" + path + "\" has no hero behaviour; removed");
    engine.Destroy(made);
    made = nullptr;
  }
  if (fresh) {
    made->name = idleHeroGameManager::HeroName(kind, level + 1);
    fresh->typePlayer = g.typePlayer;
    fresh->heroLevel = level + 1;
    zd::Transform& t = made->transform;
    t.localRotation = zd::Quat::Euler(0, kMergedHeroTurn, 0);
    t.localPosition = zd::Vec3::Zero();
    // The list counts from 0, so the old level is the index for the new one: level 4, made from
    // two of level 3, takes entry 3. Past the end of the list the scale is 1.
    const auto scaleIndex = static_cast<size_t>(level);
    const float scale =
        scaleIndex < s->ListScale_PlayerNear.size() ? s->ListScale_PlayerNear[scaleIndex] : 1.0f;
    t.localScale = zd::Vec3::One() * scale;
    fresh->belongedToAreaID = n;
    fresh->areaID = n;
    fresh->oriLocalPostion = zd::Vec3::Zero();
    s->currHeroList.push_back(fresh);
  }

  // g is read again below, so this relies on Destroy marking the object now and removing it later.
  engine.Destroy(&g.gameObject());
  Unlist(s->currHeroList, &g);
  // The handle moves from the destroyed hero to the new one, or to null when none was made.
  target = made;

  // g carries area n now, so this finds the partner's entry.
  if (int i = GetIndexFromHeroAreaList(g); i >= 0) {
    gameSaveData::heroAreaAttribute& entry = record.heroAreaList[static_cast<size_t>(i)];
    entry.heroAreaLevel += 1;
    entry.areaID = n;
  }

  zd::GameObject& groupObj = group->gameObject();
  // The whole group is lifted and dropped, and the new hero falls with it. Its height at rest is
  // taken as 0, not read back, so a merge during an earlier drop does not raise the group for
  // good.
  zd::Vec3 rest = group->localPosition;
  rest.y = 0;
  group->localPosition = rest + zd::Vec3{0, kJumpLift, 0};
  engine.tweens.LocalMove(&groupObj, rest, kJumpTime).SetEase(zd::Ease::InExpo);
  TranformPlayerEffect = &groupObj;
  if (made) {
    // A handle instead of this: if the DragPlayer is gone when the tween ends, nothing is called.
    zd::Handle<DragPlayer> self(this);
    // The new hero is already at zero, so this tween moves nothing; it serves as a timer that sets
    // off the effect when the group lands.
    engine.tweens.LocalMove(made, zd::Vec3::Zero(), kJumpTime)
        .SetEase(zd::Ease::InExpo)
        .OnComplete([self] {
          if (self) self->showNewHeroPutEffectFromPlayer();
        });
  }

  if (!s->CheckExistUnlockedByType(kind, level)) {
    s->AddPlayerUnlockToList(kind, level);
    if (UIController* ui = Hud()) ui->ShowUnlockedPlayerPanel(g.typePlayer, level);
  }
  if (fresh) fresh->isSelected = false;
}

void DragPlayer::showNewHeroPutEffectFromPlayer() {
  idleHeroGameManager* s = Session();
  if (!s || s->heroUpdateEffect.empty() || !TranformPlayerEffect) return;
  zd::Engine& engine = zd::Engine::Get();
  const zd::PrefabFactory* factory = engine.prefabs.Lookup(s->heroUpdateEffect);
  if (!factory) {
    zd::Log::Error("board: no template at \"" + s->heroUpdateEffect + "\"");
    return;
  }
  // TranformPlayerEffect is the group of the latest merge, so the effect appears where that hero
  // landed.
  const zd::Vec3 at = TranformPlayerEffect->transform.position();
  engine.scene.BeginBatch();
  // The effect keeps the rotation it was made with.
  if (zd::GameObject* fx = (*factory)(engine.scene, nullptr)) fx->transform.SetPosition(at);
  engine.scene.EndBatch();
}

void DragPlayer::Describe(nlohmann::ordered_json& out) const {
  out["isMouseDragging"] = isMouseDragging;
  // An empty or expired handle is written as an empty name.
  out["target"] = target ? target->name : "";
  out["playerDel"] = playerDel ? playerDel->name : "";
  out["tempAreaID"] = tempAreaID;
  out["isTutorialStep1"] = isTutorialStep1;
}

}  // namespace game
