// Turn lights on a real board: one per seat angle, the panel's pick of the light for its
// seat's angle (none for any other angle), and the light's life: transparent at start,
// lit by Play when the seat's timer starts, transparent and still again after Stop.
#include "screens/turn_light_script.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/render/quad_renderer.h"
#include "match/player_info_script.h"
#include "physics/board_definition.h"
#include "physics/board_scene.h"
#include "screens/player_info_view_builder.h"
#include "screens/player_info_view_test_support.h"

namespace screens {
namespace {

class TurnLightTest : public testing::DisplayScene {
 protected:
  void SetUp() override {
    const physics::BoardReadResult read = physics::LoadBoardDefinition(physics::DefaultBoardPath());
    ASSERT_TRUE(read.board) << read.error;
    board = physics::BuildBoardScene(*read.board, {}, physics::ThreadMode::Synchronous);
    TurnLightScript::AttachTo(*board.world, 2.0f, 0.6f, engine::Color::Rgba8(0xFF, 0xC8, 0x3D));
    panel = &BuildPlayerPanel("Panel", Root(), {360, 200}, PanelSize::Compact, nullptr, nullptr);
    panel->CollisionBoard = board.world;
    seat.SetPlayerInfoView(panel);
    Run(0.05);
  }

  physics::BoardScene board;
  PlayerInfoViewScript* panel = nullptr;
  match::PlayerInfoScript seat;
};

TEST_F(TurnLightTest, APanelPicksTheLightOfItsSeatsAngleAndNoneForOthers) {
  const struct {
    int angle;
    engine::GameObject* light;
  } cases[] = {
      {0, board.world->TurnHighlight0},     {90, board.world->TurnHighlight90},
      {180, board.world->TurnHighlight180}, {270, board.world->TurnHighlight270},
      {45, nullptr},                        {360, nullptr},
      {-90, nullptr},
  };
  for (const auto& c : cases) {
    seat.SetAngle(c.angle);
    TurnLightScript* light = panel->TurnHighLight();
    if (c.light == nullptr) {
      EXPECT_EQ(light, nullptr) << c.angle;
    } else {
      ASSERT_NE(light, nullptr) << c.angle;
      EXPECT_EQ(&light->gameObject(), c.light) << c.angle;
    }
  }
}

TEST_F(TurnLightTest, LightsUpWhenTheSeatsTimerStartsAndGoesDarkOnStop) {
  seat.SetAngle(90);
  TurnLightScript& light = *panel->TurnHighLight();
  EXPECT_FALSE(light.IsAnimating());
  EXPECT_EQ(light.sprite().material().alpha(), 0.0f);

  seat.SetIsEnabled(true);
  EXPECT_EQ(light.CurrentTrigger(), "Play");
  Run(0.5);
  EXPECT_FLOAT_EQ(light.sprite().material().alpha(), 1.0f);
  // The other seats' lights stay dark.
  EXPECT_EQ(TurnLightScript::ForAngle(board.world, 0)->sprite().material().alpha(), 0.0f);

  light.PlayContinuous();
  EXPECT_EQ(light.CurrentTrigger(), "Loop");
  light.StopAnimation();
  EXPECT_EQ(light.CurrentTrigger(), "Default");
  light.Stop();
  Run(0.2);
  EXPECT_FALSE(light.IsAnimating());
  EXPECT_EQ(light.sprite().material().alpha(), 0.0f);
}

// Only the seat that plays glows: its light goes dark when its turn ends, and lights
// again with its next turn.
TEST_F(TurnLightTest, ASeatsLightGoesDarkWhenItsTurnEnds) {
  seat.SetAngle(180);
  TurnLightScript& light = *panel->TurnHighLight();
  for (int turn = 0; turn < 2; ++turn) {
    SCOPED_TRACE(turn);
    seat.SetIsEnabled(true);
    Run(0.5);
    EXPECT_TRUE(light.IsAnimating());
    EXPECT_FLOAT_EQ(light.sprite().material().alpha(), 1.0f);
    seat.SetIsEnabled(false);
    Run(0.2);
    EXPECT_FALSE(light.IsAnimating());
    EXPECT_EQ(light.sprite().material().alpha(), 0.0f);
  }
}

}  // namespace
}  // namespace screens
