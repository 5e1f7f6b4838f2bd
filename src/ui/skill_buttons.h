// The fight's skill buttons (robot, plane, freeze: one free use each, then a video per
// use) and the auto-fire switch, on the display's fields. The display's Press…Skill,
// Reward…Skill, UpdateStatusSkill and auto-fire operations are their front.
#pragma once

namespace game {

class UIController;

class SkillButtons {
 public:
  static constexpr int kRobot = 0;
  static constexpr int kMayBay = 1;
  static constexpr int kDongBang = 2;

  explicit SkillButtons(UIController& ui) : ui_(ui) {}

  // The free-use and video marks of each button.
  void UpdateStatus();
  // Once the level's result is decided the skills stop: a press then neither spends the
  // free use nor asks for a video.
  void Press(int skill);
  // False when the skill could not start (its unit or start point is missing).
  bool Start(int skill);
  // The display mirrors the freeze's countdown.
  void MirrorFreeze();
  void ToggleAutoFire();
  void LoadAutoFire();

 private:
  UIController& ui_;
};

}  // namespace game
