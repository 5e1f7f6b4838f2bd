// The board's input controller. Between fights one finger picks a hero up, the hero glides
// over the board with it, and on release the hero moves into the empty cell it is over,
// merges with the equal hero there into one of the next level, or jumps back home; a touch
// on the next area for sale opens the area buying panel. During a fight a touch fires the
// gun instead. The cells' contact rules (ItemGridControl, HeroBoardContacts) decide the
// drop while the hero moves; this reads their decision on release. Reached through
// instance.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace zd {
class Camera;
class GameObject;
struct RaycastInfo;
}  // namespace zd

namespace game {

class ItemGridControl;
class idleHuntHeroController;
class idleHeroGameManager;
struct BoardPointer;

class DragPlayer : public zd::Behaviour {
 public:
  static constexpr float kJumpLift = 5.7f;
  static constexpr float kJumpTime = 0.3f;

  // The live controller; reads as none once its scene is unloaded.
  static zd::Handle<DragPlayer> instance;

  zd::Handle<zd::GameObject> target;           // the hero being dragged
  zd::Handle<zd::GameObject> playerDel;        // the merge partner resting in the cell below
  zd::Handle<zd::GameObject> parentMergeArea;  // the board root; child i is area i
  int32_t tempAreaID = 0;                      // the picked-up hero's home area
  int32_t tempAreaIDDown = 0;                  // its own areaID at pick-up
  zd::Vec3 tempScaleDown = zd::Vec3::One();
  zd::Vec3 screenPoint;  // the hero's screen point at pick-up; its depth holds for the drag
  zd::Vec3 offset1;      // from the touch's world point to the hero, at pick-up
  bool isMouseDragging = false;
  bool isTutorialStep1 = false;
  zd::Handle<zd::GameObject> TranformPlayerEffect;  // where the merge effect appears

  void Awake() override;
  void Start() override;
  void Update() override;

  // The object of the first shape under the pointer when it is tagged "Player" (or
  // "Grid"); none otherwise. `hit` receives the hit, if any.
  zd::GameObject* ReturnClickedObject(zd::RaycastInfo* hit = nullptr) const;
  zd::GameObject* ReturnClickedGrid(zd::RaycastInfo* hit = nullptr) const;
  // The first save entry of the hero's kind, area and level; -1 when none.
  int GetIndexFromHeroAreaList(const idleHuntHeroController& hero) const;
  // Drops the hero into its cell from above.
  void EffectJumpPlayer(zd::GameObject& hero);
  void showNewHeroPutEffectFromPlayer();

  void Describe(nlohmann::ordered_json& out) const override;

 private:
  bool Gated() const;
  void BoardTick(const BoardPointer& pointer);
  void Press(const BoardPointer& pointer);
  void Release();
  void Drag(const BoardPointer& pointer);
  zd::GameObject* FirstHitTagged(std::string_view tag, zd::RaycastInfo* hit) const;

  void ReturnHome(idleHuntHeroController& hero);
  void MoveIntoCell(idleHuntHeroController& hero, ItemGridControl& cell);
  void Merge(idleHuntHeroController& hero, ItemGridControl& cell);
  // "area<n>/heroGrp" under the board root; nullptr when missing.
  zd::Transform* HeroGroup(int32_t area) const;
  // The save entry of the hero found first in board child `area`, or -1.
  int EntryOfHeroIn(int32_t area) const;
};

}  // namespace game
