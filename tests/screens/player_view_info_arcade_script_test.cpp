// The arcade panel: the score as points towards 20 with its progress bar (clamped, and
// right-aligned when reversed), the multiplier text, and the circle settling back.
#include "screens/player_view_info_arcade_script.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "match/player_info_script.h"
#include "screens/player_info_view_test_support.h"
#include "screens/progress_bar_script.h"

namespace screens {
namespace {

// Puts an arcade panel together by hand and feeds it through a seat. A value set on the seat
// passes to the panel's texts and its progress bar.
class ArcadePanelTest : public testing::DisplayScene {
 protected:
  ArcadePanelTest() {
    engine::GameObject& object = engine::GameObject::Create("ArcadePanel", &Root());
    object.AddComponent<engine::ui::RectTransform>();
    panel = &object.AddComponent<PlayerViewInfoArcadeScript>(nullptr, nullptr);
    panel->ScoreText = &Element<engine::ui::Text>("Score", 0, 0, 200, 50, &object.transform());
    panel->MultiplierText = &Element<engine::ui::Text>("Multiplier", 0, 60, 60, 60, &object.transform());
    panel->MultiplierCircle = &panel->MultiplierText->gameObject();

    auto& bg = Element<engine::ui::Image>("BarBg", 0, 100, 400, 40, &object.transform());
    bar = &bg.gameObject().AddComponent<ProgressBarScript>();
    bar->BgImage = &bg;
    // The 10 by 10 size is only a start: the bar's rect is laid out again from the background's
    // size when a score arrives.
    bar->BarImage = &Element<engine::ui::Image>("Bar", 0, 0, 10, 10, &bg.transform());
    panel->ProgressBar = bar;
    // Bound last, once the panel has its texts and bar, because values from the seat are written
    // to them.
    seat.SetPlayerInfoView(panel);
  }
  engine::ui::RectTransform& BarRect() const { return engine::ui::RectOf(*bar->BarImage); }

  PlayerViewInfoArcadeScript* panel = nullptr;
  ProgressBarScript* bar = nullptr;
  match::PlayerInfoScript seat;
};

TEST_F(ArcadePanelTest, ScoreReadsTowardsTwentyWithTheBarAtItsShare) {
  // The gap is 1.5% of the background's width, 6 units here, and the same gap is used vertically.
  // A score of 7 gives a width of 140 - 12 = 128 and a height of 40 - 12 = 28.
  constexpr float kGap = 400 * 0.015f;
  const struct {
    int score;
    std::string text;
    float value;
  } cases[] = {{7, "7/20", 0.35f}, {0, "0/20", 0.0f}, {20, "20/20", 1.0f}, {26, "26/20", 1.0f}};
  // At 0 the formula gives -12, which is held at 0. At 26 the bar stops at full, 388 wide, while
  // the text still reads 26/20.
  for (const auto& c : cases) {
    seat.SetScore(c.score);
    EXPECT_EQ(panel->ScoreText->text(), c.text);
    EXPECT_FLOAT_EQ(bar->Value(), c.value) << c.score;
    // The bar never gets a negative width, even when nearly empty.
    EXPECT_FLOAT_EQ(BarRect().sizeDelta().x, std::max(0.0f, 400 * c.value - 2 * kGap)) << c.score;
    EXPECT_FLOAT_EQ(BarRect().sizeDelta().y, 40 - 2 * kGap);
    EXPECT_FLOAT_EQ(BarRect().anchoredPosition().x, kGap);
  }
}

TEST_F(ArcadePanelTest, AReversedBarGrowsFromTheRight) {
  constexpr float kGap = 400 * 0.015f;
  bar->isReverse = true;
  seat.SetScore(7);
  const float width = 400 * 0.35f - 2 * kGap;
  EXPECT_FLOAT_EQ(BarRect().sizeDelta().x, width);
  // The left edge is at 400 - 6 - 128 = 266, so the right edge stays at 394, one gap inside the
  // background, whatever the score.
  EXPECT_FLOAT_EQ(BarRect().anchoredPosition().x, 400 - kGap - width);
  EXPECT_FLOAT_EQ(BarRect().anchoredPosition().y, kGap);
}

TEST_F(ArcadePanelTest, MultiplierTextAndCircleSettlingBack) {
  seat.SetMultiplier(3);
  EXPECT_EQ(panel->MultiplierText->text(), "3");
  panel->MultiplierCircle->transform().SetLocalScale(engine::Vec3(1.6f));
  // Ten frames of 0.01 s: the circle must have shrunk but not jumped straight to its normal size.
  Run(0.1);
  const float s = panel->MultiplierCircle->transform().localScale().x;
  EXPECT_LT(s, 1.6f);
  EXPECT_GT(s, 1.0f);
  Run(2.0);
  EXPECT_NEAR(panel->MultiplierCircle->transform().localScale().x, 1.0f, 0.01f);
}

}  // namespace
}  // namespace screens
