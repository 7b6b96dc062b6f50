// The queen celebration flying into a panel: the panel's icon is hidden while it runs,
// the queen zooms in from nothing, holds, then reaches the icon, which appears as the
// animation switches itself off.
#include "screens/queen_animation_script.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "screens/match_overlays_builder.h"
#include "screens/player_info_view_builder.h"
#include "screens/player_info_view_test_support.h"

namespace screens {
namespace {

class QueenAnimationTest : public testing::DisplayScene {
 protected:
  QueenAnimationTest()
      : panel(BuildPlayerPanel("Panel", Root(), {360, 1080}, PanelSize::Wide, MakePanelSprites(), nullptr)),
        queen(BuildQueenAnimation(Root())) {}
  float Scale() const { return queen.QueenImage->transform().localScale().x; }
  engine::Vec2 QueenCentre() const {
    return engine::ui::RectOf(*queen.QueenImage).ComputeScreenRect().center();
  }

  PlayerInfoViewScript& panel;
  QueenAnimationScript& queen;
};

TEST_F(QueenAnimationTest, ZoomsHoldsAndFliesIntoThePanelsIcon) {
  Run(0.05);
  panel.SetShowQueen(true);
  queen.Animate(panel);
  EXPECT_TRUE(queen.gameObject().activeSelf());
  EXPECT_FALSE(panel.QueenImage->gameObject().activeSelf());
  EXPECT_EQ(Scale(), 0.0f);
  const engine::Vec2 start = QueenCentre();
  const float angle = queen.Rays->angle();

  Run(1.0);  // zoomed in, holding
  EXPECT_GT(Scale(), 0.95f);
  EXPECT_GT(queen.Rays->angle(), angle);
  Run(0.6);  // still holding: 1.25 s after the zoom
  EXPECT_EQ(QueenCentre(), start);

  Run(0.7);  // on its way, shrinking
  EXPECT_TRUE(queen.IsAnimating());
  EXPECT_LT(Scale(), 1.0f);
  EXPECT_GT(QueenCentre().y, start.y);

  const engine::Vec2 icon = panel.QueenImagePosition();
  engine::Vec2 last = QueenCentre();
  for (int frame = 0; frame < 150 && queen.IsAnimating(); ++frame) {
    last = QueenCentre();
    Run(0.01);
  }
  EXPECT_FALSE(queen.IsAnimating());
  EXPECT_LT(engine::math::Distance(last, icon), 0.1f * engine::math::Distance(start, icon));
  EXPECT_FALSE(queen.gameObject().activeSelf());
  EXPECT_TRUE(panel.QueenImage->gameObject().activeSelf());
}

}  // namespace
}  // namespace screens
