/*
 * Keeps three things in step: the hero objects under each area's group, the session's currHeroList
 * and the saved record's heroAreaList. A placement picks an area, has Place build the hero from a
 * template and list it, and then, for a bought hero, adds the saved entry. The drop tween that
 * follows calls back into the session for the landing effect. The search for a free area passes
 * its result through the session's lastNewHeroPutAreaID, so code that only asks has to put the old
 * value back.
 */
#include "session/hero_roster.h"

#include <algorithm>
#include <limits>
#include <string>

#include "combat/idle_hunt_hero_controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/model.h"
#include "platform/tween.h"
#include "session/idle_hero_game_manager.h"
#include "session/template_copy.h"

namespace game {

namespace {

constexpr zd::Color kOpenOutline = zd::Color::Black();
constexpr zd::Color kClosedOutline{0.55f, 0.55f, 0.55f};

void SetActive(const zd::Handle<zd::GameObject>& g, bool value) {
  if (g) g->SetActive(value);
}

}  // namespace

// An empty list also gives true, so the answer means "no hero now" and not "all heroes have died".
bool HeroRoster::NoneLeft(const idleHeroGameManager& session) {
  return std::all_of(session.currHeroList.begin(), session.currHeroList.end(),
                     [](const auto& h) { return h.IsNone(); });
}

void HeroRoster::Cheer() {
  // A copy: a hero's victory may change the list.
  std::vector<zd::Handle<idleHuntHeroController>> heroes = s_.currHeroList;
  for (const auto& hero : heroes)
    if (hero) hero->victoryStart();
}

void HeroRoster::RestForReload() {
  for (const auto& hero : s_.currHeroList) {
    // Deleted heroes leave empty handles in the list, and kinds other than NEAR keep their size
    // and pose.
    if (!hero || hero->typePlayer != TYPE_PLAYER::NEAR) continue;
    hero->transform().localScale = zd::Vec3::One() * ScaleOfLevel(hero->heroLevel);
    SetActive(hero->ObjectHP, false);
    hero->IdleStart();
  }
}

// Levels outside the table take its nearest end: with ten entries, level 0 reads index 0 and level
// 12 reads index 9. The empty table has to return early, because the clamp would otherwise get an
// upper bound of -1, below its lower bound, which is undefined.
float HeroRoster::ScaleOfLevel(int32_t level) const {
  if (s_.ListScale_PlayerNear.empty()) return 1.0f;
  auto i = static_cast<size_t>(
      std::clamp<int32_t>(level - 1, 0, static_cast<int32_t>(s_.ListScale_PlayerNear.size()) - 1));
  return s_.ListScale_PlayerNear[i];
}

bool HeroRoster::RecordHoldsArea(int32_t n) const {
  if (!s_.record()) return false;
  for (const gameSaveData::heroAreaAttribute& e : s_.record()->heroAreaList)
    if (e.areaID == n) return true;
  return false;
}

// Reads the record alone and not the board objects, so it also works while a bonus layout is on
// screen. With 4 areas unlocked and entries in 0, 1 and 3 it gives 2. The limit to maxMergeAreaNum
// matters because BuyArea lets the unlocked count grow past the board.
int32_t HeroRoster::FreeSavedArea() const {
  int32_t unlocked = s_.record() ? std::min(s_.record()->unlockedAreaNum, s_.maxMergeAreaNum) : 0;
  for (int32_t n = 0; n < unlocked; ++n)
    if (!RecordHoldsArea(n)) return n;
  return -1;
}

// Searches upwards from area 0 and writes lastNewHeroPutAreaID only on success. An area whose
// group is not in the scene is passed over.
bool HeroRoster::FindFreeArea() {
  int32_t unlocked = s_.record() ? s_.record()->unlockedAreaNum : 0;
  for (int32_t n = 0; n < s_.maxMergeAreaNum; ++n) {
    if (n >= unlocked) continue;
    zd::GameObject* group = s_.AreaHeroGroup(n);
    if (!group) continue;
    bool taken = false;
    // A hero being destroyed can still be found among the children, and it must not block its
    // area.
    for (idleHuntHeroController* hero : group->GetComponentsInChildren<idleHuntHeroController>())
      if (!hero->gameObject().destroying()) taken = true;
    // On the normal board the record is the board: an entry whose hero could not be
    // built still holds its area.
    if (!s_.isBonusLevel && RecordHoldsArea(n)) taken = true;
    if (!taken) {
      s_.lastNewHeroPutAreaID = n;
      return true;
    }
  }
  return false;
}

bool HeroRoster::HasEmptyArea() {
  // Asking must not move the area the next placement uses.
  int32_t kept = s_.lastNewHeroPutAreaID;
  bool found = FindFreeArea();
  s_.lastNewHeroPutAreaID = kept;
  // A hero bought in a bonus level fights there and joins the saved board, which needs
  // a free area of its own.
  if (s_.isBonusLevel && FreeSavedArea() < 0) return false;
  return found;
}

// Returns null on failure with the hero list unchanged. The record is left to the caller: Build
// places heroes from entries that exist already, while AddNew writes its entry afterwards.
idleHuntHeroController* HeroRoster::Place(int32_t kind, int32_t level, int32_t area) {
  std::string path = s_.HeroTemplate(kind, level);
  if (path.empty()) {
    zd::Log::Error("session: no hero template of kind " + std::to_string(kind) + " and level " +
                   std::to_string(level));
    return nullptr;
  }
  zd::GameObject* group = s_.AreaHeroGroup(area);
  if (!group) {
    zd::Log::Error("session: no area " + std::to_string(area) + " for a hero");
    return nullptr;
  }
  zd::GameObject* copy = CopyTemplate(path, &group->transform);
  if (!copy) return nullptr;
  auto* hero = copy->GetComponent<idleHuntHeroController>();
  if (!hero) {
    zd::Log::Error("session: the hero template \"" + path + "\" has no hero behaviour; removed");
    // The copy is in the scene by now, so it has to be destroyed; otherwise it would stay there
    // with no entry in the hero list.
    zd::Engine::Get().Destroy(copy);
    return nullptr;
  }
  hero->oriLocalPostion = zd::Vec3::Zero();
  hero->areaID = area;
  hero->belongedToAreaID = area;
  copy->transform.localScale = zd::Vec3::One() * ScaleOfLevel(level);
  if (std::string name = s_.HeroName(kind, level); !name.empty()) copy->name = name;
  s_.currHeroList.push_back(hero);
  return hero;
}

// Lifts the area's whole hero group by kDropLift and eases it back down, so the hero's own local
// position is not touched.
void HeroRoster::PlayDropEffect(int32_t area, bool forCell) {
  zd::GameObject* group = s_.AreaHeroGroup(area);
  if (!group) return;
  zd::Vec3 rest = group->transform.localPosition;
  // Rest height is fixed at 0 and not read from the group, as a second drop may start while the
  // group is still in the air.
  rest.y = 0;
  group->transform.localPosition = rest + zd::Vec3{0, s_.kDropLift, 0};
  // The tween may outlast the session, so the callback checks a handle. It must not capture this:
  // the session makes its HeroRoster as a temporary that is gone long before the landing.
  zd::Handle<idleHeroGameManager> self(&s_);
  zd::Engine::Get()
      .tweens.LocalMove(group, rest, s_.kDropTime)
      .SetEase(zd::Ease::InExpo)
      .OnComplete([self, forCell] {
        if (!self) return;
        if (forCell)
          self->showNewHeroPutEffectCell();
        else
          self->showNewHeroPutEffect();
      });
}

void HeroRoster::ShowPutEffect(int32_t n) {
  zd::GameObject* area = s_.AreaObject(n);
  if (!area || s_.heroUpdateEffect.empty()) return;
  zd::Vec3 at = area->transform.position();
  CopyTemplate(s_.heroUpdateEffect, nullptr, &at);
}

// The outline, background and lock are each optional in the scene. The lock is separate from open,
// which lets MarkNextArea draw an area as open with a lock on it.
void HeroRoster::ShowAreaState(int32_t n, bool open, bool locked) {
  zd::GameObject* area = s_.AreaObject(n);
  if (!area) return;
  if (zd::Transform* outline = area->transform.Find("areaOutline"))
    if (auto* model = outline->gameObject().GetComponent<zd::Model>())
      model->tint = open ? kOpenOutline : kClosedOutline;
  if (zd::Transform* bg = area->transform.Find("areaBg")) bg->gameObject().SetActive(open);
  if (zd::Transform* lock = area->transform.Find("Lock_Img")) lock->gameObject().SetActive(locked);
}

void HeroRoster::Build(bool isInit) {
  if (!s_.record()) return;
  gameSaveData::gameSaveStatus& r = *s_.record();
  // This pass hides every lock; MarkNextArea puts one back at the end.
  for (int32_t n = 0; n < s_.maxMergeAreaNum; ++n) ShowAreaState(n, n < r.unlockedAreaNum, false);
  if (!s_.isBonusLevel) {
    // Added before the loop so that the same pass places it. Nothing inside the loop may add to
    // heroAreaList, since growing it would invalidate the iteration.
    if (isInit) r.heroAreaList.push_back(gameSaveData::StartingHero());
    for (const gameSaveData::heroAreaAttribute& entry : r.heroAreaList) {
      // A damaged entry is left in the record (nothing the player had is dropped) but
      // cannot stand on the board.
      if (entry.areaID < 0 || entry.areaID >= s_.maxMergeAreaNum) {
        zd::Log::Error("session: a saved hero stands in area " + std::to_string(entry.areaID) +
                       ", which does not exist; not placed");
        continue;
      }
      Place(entry.heroType, entry.heroAreaLevel, entry.areaID);
    }
  }
  MarkNextArea();
}

// Areas count from 0, so the unlocked count is also the index of the first locked area: with 3
// unlocked, 0 to 2 are open and 3 gets the lock. Once the whole board is open nothing is marked.
void HeroRoster::MarkNextArea() {
  if (!s_.record()) return;
  int32_t next = s_.record()->unlockedAreaNum;
  if (next >= 0 && next < s_.maxMergeAreaNum) ShowAreaState(next, true, true);
}

void HeroRoster::BuyArea() {
  if (!s_.record()) return;
  gameSaveData::gameSaveStatus& r = *s_.record();
  // The count may pass maxMergeAreaNum, and the readers here limit it themselves. The check
  // prevents signed overflow.
  if (r.unlockedAreaNum < std::numeric_limits<int32_t>::max()) ++r.unlockedAreaNum;
  for (int32_t n = 0; n < s_.maxMergeAreaNum; ++n) {
    bool open = n < r.unlockedAreaNum;
    ShowAreaState(n, open, false);
    // Just the newest area plays the effect: when the count goes from 3 to 4, that is area 3.
    if (open && n == r.unlockedAreaNum - 1 && !s_.newAreaEffect.empty())
      if (zd::GameObject* area = s_.AreaObject(n)) {
        zd::Vec3 at = area->transform.position();
        CopyTemplate(s_.newAreaEffect, nullptr, &at);
      }
  }
  MarkNextArea();
}

bool HeroRoster::AddNew(TYPE_PLAYER type) {
  // An area holds one hero: without a free one nothing is placed (callers ask first).
  const int32_t kept = s_.lastNewHeroPutAreaID;
  if (!FindFreeArea()) {
    zd::Log::Error("session: no free area for a new hero; none placed");
    return false;
  }
  // The bonus layout is not the player's board: the saved entry takes a free area of
  // the saved board, where the hero stands when the normal board is built again.
  const int32_t saved = s_.isBonusLevel ? FreeSavedArea() : s_.lastNewHeroPutAreaID;
  if (saved < 0) {
    zd::Log::Error("session: the saved board has no free area for a new hero; none placed");
    // FindFreeArea has already moved the value, so a refusal restores it.
    s_.lastNewHeroPutAreaID = kept;
    return false;
  }
  int32_t area = s_.lastNewHeroPutAreaID;
  auto kind = static_cast<int32_t>(type);
  // Placed first and recorded second, so a hero that could not be built leaves no saved entry.
  if (!Place(kind, 1, area)) return false;
  // The two areas can differ on a bonus level: the hero may stand in area 0 while the saved board,
  // holding 0 and 1, takes the entry in area 2.
  if (s_.record()) s_.record()->heroAreaList.push_back({saved, kind, 1});
  PlayDropEffect(area, false);
  return true;
}

void HeroRoster::AddAtCell(int indexType, int level, int indexCell, bool isShowEffect) {
  FindFreeArea();
  // The cell is turned into an area number through listIndex, so that table must be filled first;
  // while it is empty every cell is refused.
  if (indexCell < 0 || indexCell >= static_cast<int>(s_.listIndex.size())) {
    zd::Log::Error("session: no cell " + std::to_string(indexCell) + "; no hero placed");
    return;
  }
  AddAtArea(indexType, level, s_.listIndex[static_cast<size_t>(indexCell)], isShowEffect);
}

void HeroRoster::AddAtArea(int indexType, int level, int indexCellGrid, bool isShowEffect) {
  FindFreeArea();
  // Types other than 1 and 2 fall back to kind 0, so 7 and -1 both give 0.
  int32_t kind = indexType == 2 ? 2 : (indexType == 1 ? 1 : 0);
  if (!Place(kind, level, indexCellGrid)) return;
  if (isShowEffect) {
    // Stored before the tween starts, because the landing callback reads it to find the area.
    s_.indexCellPlayer = indexCellGrid;
    PlayDropEffect(indexCellGrid, true);
  }
}

}  // namespace game
