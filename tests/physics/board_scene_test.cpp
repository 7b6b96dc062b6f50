#include "physics/board_scene.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "physics/boundary_script.h"
#include "physics/shape_renderer.h"

namespace physics {
namespace {

class AuthoredBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    const BoardReadResult read = LoadBoardDefinition(DefaultBoardPath());
    ASSERT_TRUE(read.board) << read.error;
    board = *read.board;
    scene = BuildBoardScene(board, {}, ThreadMode::Synchronous);
    engine.Frame(0.0);
  }
  float Mm(float mm) const { return mm * 0.001f * board.unitsPerMetre; }

  engine::Engine engine;
  BoardDefinition board;
  BoardScene scene;
};

TEST_F(AuthoredBoard, WorldHoldsEveryBodyWithItsMeasuredSize) {
  CollisionScript& world = *scene.world;
  ASSERT_EQ(world.Discs.size(), 24u);  // rack, striker, then the jammers appended at start
  EXPECT_EQ(world.Pockets.size(), 4u);
  EXPECT_EQ(world.QueenDisc, scene.queen);
  EXPECT_NEAR(scene.striker->Radius().ToFloat(), Mm(41.3f) * 0.5f, 1e-6f);
  EXPECT_NEAR(scene.queen->Radius().ToFloat(), Mm(30.2f) * 0.5f, 1e-6f);
  EXPECT_NEAR(world.Pockets[0]->Radius().ToFloat(), Mm(44.5f) * 0.5f, 1e-6f);
  EXPECT_GT(scene.striker->Mass, scene.queen->Mass);
  for (DiscPhysicsObjectScript* jammer : scene.jammers) {
    EXPECT_TRUE(jammer->IsJammer);
    EXPECT_FALSE(jammer->Visible());
    EXPECT_FALSE(jammer->IsEnabled());
  }
  EXPECT_TRUE(world.IsAtRest());
  EXPECT_FALSE(world.IsCircleBroken(DiscType::White));
  // The walls are the playing surface's edges.
  EXPECT_NEAR(world.boardExtents.x, Mm(370.0f), 1e-5f);
  EXPECT_NEAR(world.boardExtents.z, Mm(370.0f), 1e-5f);
  EXPECT_EQ(world.boardPosition, engine::Vec3(0.0f));
}

TEST_F(AuthoredBoard, WallsMeasureTheirLengthWhicheverWayTheyAreTurned) {
  ASSERT_EQ(scene.world->Boundaries.size(), 4u);
  for (const BoundaryScript* wall : scene.world->Boundaries) {
    EXPECT_NEAR(wall->Width(), Mm(740.0f + 2 * 70.0f), 1e-4f) << wall->gameObject().name();
    EXPECT_NEAR(wall->Height(), Mm(70.0f), 1e-4f) << wall->gameObject().name();
  }
  // Turned walls are drawn across x: their world bounds say so.
  const auto* top = scene.world->Boundaries[2]->gameObject().GetComponent<ShapeRenderer>();
  ASSERT_NE(top, nullptr);
  EXPECT_NEAR(top->WorldBounds().extents.x, Mm(880.0f) * 0.5f, 1e-4f);
}

TEST_F(AuthoredBoard, SeatSpotsAreSeatZeroTurnedAboutTheCentre) {
  // Seat a plays where seat 0's spot lands when turned by a; seat 90 uses the anchor named
  // 270 and seat 270 the one named 90, as the striker's placement expects.
  const engine::Vec3 centre = scene.queen->OriginalPosition().ToVector3();
  const engine::Vec3 seat0 = scene.seats[0]->transform().position();
  const struct {
    float angle;
    int anchor;  // index into scene.seats: 0, 90, 180, 270
    engine::GameObject* light;
  } seats[] = {{0.0f, 0, scene.world->TurnHighlight0},
               {90.0f, 3, scene.world->TurnHighlight90},
               {180.0f, 2, scene.world->TurnHighlight180},
               {270.0f, 1, scene.world->TurnHighlight270}};
  for (const auto& s : seats) {
    const engine::Vec3 turned = GetAngledPosition2(seat0, centre, s.angle);
    const engine::Vec3 anchor = scene.seats[s.anchor]->transform().position();
    EXPECT_NEAR(turned.x, anchor.x, 1e-4f) << s.angle;
    EXPECT_NEAR(turned.z, anchor.z, 1e-4f) << s.angle;
    ASSERT_NE(s.light, nullptr);
    EXPECT_EQ(s.light->transform().position(), anchor);
  }
  // The striker starts on seat 0's spot, between the ends of its baseline.
  EXPECT_EQ(scene.striker->OriginalPosition().ToVector3(), FixVector3(seat0).ToVector3());
  EXPECT_LT(scene.strikerRangePoint1->transform().position().z, seat0.z);
  EXPECT_GT(scene.strikerRangePoint2->transform().position().z, seat0.z);
  EXPECT_LT(scene.strikerVerticalRangePoint2->transform().position().x,
            scene.strikerVerticalRangePoint1->transform().position().x);
}

}  // namespace
}  // namespace physics
