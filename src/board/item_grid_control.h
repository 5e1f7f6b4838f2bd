// One cell of the merge board, on the area object with a trigger volume tagged "Grid".
// While a hero is dragged, the cell's contacts (each physics step) decide what a drop here
// would do: move into the empty cell, merge with the equal hero resting in it, or nothing.
// The decision is left in the hero's board flags and in DragPlayer's target and playerDel;
// the cell shows it on its ground tile (normal, selected, merge). The hero's half of the
// rules is HeroBoardContacts.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/ui/ui_types.h"

namespace zd {
class Collider;
class GameObject;
}  // namespace zd

namespace game {

class idleHuntHeroController;

class ItemGridControl : public zd::Behaviour {
 public:
  enum Look : int32_t { kNormal = 0, kSelected = 1, kMerge = 2 };

  int32_t areaID = 0;
  // The ground tile whose surface shows the look.
  zd::Handle<zd::GameObject> GroundMaterial;
  // Surface colours of the looks: normal, selected, merge.
  std::vector<zd::Color> listGroundMaterial;
  // The area lesson's hint; found and hidden when the cell starts.
  zd::Handle<zd::GameObject> CanvasArea;
  // Heroes in contact that may share the cell: the resting hero and one mergeable visitor.
  std::vector<zd::Handle<zd::GameObject>> listPlayerGrid;

  void Start() override;

  void UnSelectItem() { SetLook(kNormal); }
  void SelectedItem() { SetLook(kSelected); }
  void MergeItem() { SetLook(kMerge); }
  int32_t look() const { return look_; }

  // Open: below the save record's unlockedAreaNum.
  bool IsUnlocked() const;

  // The first contact tick counts as one of the ticks the contact persists.
  void OnTriggerEnter(zd::Collider& other) override { OnTriggerStay(other); }
  void OnTriggerStay(zd::Collider& other) override;
  void OnTriggerExit(zd::Collider& other) override;

  void Describe(nlohmann::ordered_json& out) const override;

 private:
  void SetLook(int32_t look);
  bool Contains(const zd::GameObject* g) const;
  // Mover and partner of a list of two, when the pair can merge here.
  bool PairReady(idleHuntHeroController*& mover, idleHuntHeroController*& partner) const;
  void LineUp(idleHuntHeroController& mover, idleHuntHeroController& partner);
  // "Tutorial1", read once a frame.
  int32_t TutorialStep();

  int32_t look_ = kNormal;
  uint64_t tutorialFrame_ = 0;
  int32_t tutorialStep_ = 0;
  bool tutorialRead_ = false;
};

}  // namespace game
