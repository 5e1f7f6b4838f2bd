// The settings panel opened and switched with the finger: each toggle writes its flag into
// the save record (and the file, when the game saves), and the panel shows it back.
#include <gtest/gtest.h>

#include <string>

#include "platform/audio.h"
#include "platform/ui/ui_toggle.h"
#include "ui/ui_fixture.h"

namespace game {
namespace {

class SettingsTest : public testing::UiTest {};

TEST_F(SettingsTest, EachToggleWritesItsFlagAndTheSavedFileKeepsIt) {
  struct Case {
    const char* toggle;
    bool gameSaveData::gameSaveStatus::*flag;
  };
  const Case cases[] = {
      {"musicOptionBtn", &gameSaveData::gameSaveStatus::isMusicOn},
      {"soundOptionBtn", &gameSaveData::gameSaveStatus::isSoundOn},
      {"vibrateOptionBtn", &gameSaveData::gameSaveStatus::isVibrateOn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toggle);
    ReturningPlayer();
    WriteBoard(150, 3, 1);
    Load();
    Click("Setting_Btn");
    ASSERT_TRUE(Shown(ui().settingMenuObj));
    Click(c.toggle);
    EXPECT_FALSE(record().*c.flag);
    // The other two are left alone.
    for (const Case& other : cases)
      if (other.flag != c.flag) {
        EXPECT_TRUE(record().*other.flag) << other.toggle;
      }
    ASSERT_TRUE(session().saveGame());
    ASSERT_TRUE(SavedRecord().has_value());
    EXPECT_FALSE((*SavedRecord()).*c.flag);

    // Closed and opened again, the panel shows the feature muted.
    Click("canvasGrp/settingMenuObj/box/Close_Btn");
    EXPECT_FALSE(Shown(ui().settingMenuObj));
    Click("Setting_Btn");
    EXPECT_TRUE(engine->scene.Find(c.toggle)->GetComponent<zd::Toggle>()->isOn());
    Click(c.toggle);
    EXPECT_TRUE(record().*c.flag);
  }
}

TEST_F(SettingsTest, TheTogglesActAtOnce) {
  ReturningPlayer();
  Load();
  Click("Setting_Btn");
  ASSERT_EQ(Play("click soundOptionBtn\nclick vibrateOptionBtn\n"), "");
  EXPECT_TRUE(zd::Audio::paused());
  EXPECT_FALSE(session().isPhoneVibrate);
  EXPECT_FALSE(UiChild(ui().settingMenuObj, "box/soundOptionBtn/Background_on")->activeSelf());
  ASSERT_EQ(Play("click soundOptionBtn\nclick vibrateOptionBtn\n"), "");
  EXPECT_FALSE(zd::Audio::paused());
  EXPECT_TRUE(session().isPhoneVibrate);
  EXPECT_TRUE(UiChild(ui().settingMenuObj, "box/soundOptionBtn/Background_on")->activeSelf());
}

TEST_F(SettingsTest, TheMenuButtonsOpenTheirPanels) {
  struct Case {
    const char* button;
    zd::Handle<zd::GameObject> UIController::*panel;
    bool hidesMenu;
  };
  const Case cases[] = {
      {"Spin_Btn", &UIController::SpinPanel, false},
      {"Daily_Btn", &UIController::DailyPanel, false},
      {"Upgrade_Btn", &UIController::UpgradePanel, true},
      {"MyCard_Btn", &UIController::ListCardPanel, false},
      {"Setting_Btn", &UIController::settingMenuObj, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ReturningPlayer();
    Load();
    engine->Frame(kFrame);  // panels that show themselves at the first start are closed below
    for (const auto* open : {&ui().SpinPanel, &ui().DailyPanel, &ui().EnviPanel})
      if (*open) (*open)->SetActive(false);
    Click(c.button);
    EXPECT_TRUE(Shown(ui().*c.panel));
    EXPECT_EQ(Shown(ui().mainMunGrp), !c.hidesMenu);
  }
}

}  // namespace
}  // namespace game
