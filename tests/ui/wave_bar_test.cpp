// The fight's wave bar: the share of the level's monsters already out shows behind the
// share defeated, so the bar moves from the first monster on.
#include <gtest/gtest.h>

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_slider.h"
#include "ui/ui_fixture.h"
#include "ui/wave_sent_fill.h"

namespace game {
namespace {

TEST(WaveSentFill, TheShareOutCountsFallenAndWalkingMonsters) {
  struct Case {
    int defeated, walking, total;
    float share;
  } const cases[] = {
      {0, 0, 0, 0},   {0, 0, 20, 0},  {0, 1, 20, 0.05f}, {5, 5, 20, 0.5f},
      {20, 0, 20, 1}, {18, 6, 20, 1}, {-3, 2, 4, 0.5f},  {2, 2, -1, 0},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(WaveSentFill::SentShare(c.defeated, c.walking, c.total), c.share)
        << c.defeated << " + " << c.walking << " of " << c.total;
}

using WaveBarTest = testing::UiTest;

TEST_F(WaveBarTest, TheBarMovesBeforeTheFirstMonsterFalls) {
  ReturningPlayer();
  Load();
  const std::string bar = "canvasGrp/gamestateGrp/progressGrp/Slider";
  zd::GameObject* sent = engine->scene.FindPath(bar + "/Sent");
  ASSERT_TRUE(sent);
  EXPECT_FLOAT_EQ(zd::RectTransform::Of(*sent).anchorMax.x, 0) << "nothing is out before";
  StartFight();
  for (int i = 0; i < 600 && session().currMonsterList.empty(); ++i) engine->Frame(kFrame);
  ASSERT_FALSE(session().currMonsterList.empty()) << "no monster came within 10 s";
  engine->Frame(kFrame);
  EXPECT_GT(zd::RectTransform::Of(*sent).anchorMax.x, 0);
  EXPECT_FLOAT_EQ(engine->scene.FindPath(bar)->GetComponent<zd::Slider>()->value(), 0)
      << "none has fallen";
}

}  // namespace
}  // namespace game
