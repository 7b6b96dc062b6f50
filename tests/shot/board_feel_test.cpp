// The feel of the authored board: a full-power striker shot from seat 0's spot straight
// across an empty board must run at least three and a half and at most five lengths of
// the playing surface before it rests (the test a carrom federation makes of a real
// surface). The board's scale in assets/board.json decides this; a change of the scale or
// of the physics that breaks it shows here.
#include <gtest/gtest.h>

#include <cmath>

#include "shot_test_scene.h"

namespace shot::testing {
namespace {

TEST_F(ShotTest, AFullPowerShotAcrossAnEmptyBoardRunsThreeAndAHalfToFiveLengths) {
  rig->ClearBoard();
  physics::DiscPhysicsObjectScript& body = rig->Body();
  const float fullPower = rig->arrow->maxSpeed;
  // A contact point off the board: no first-contact snap.
  rig->striker->AddForce(physics::FixVector3(physics::Fixed(fullPower), physics::Fixed::Zero,
                                             physics::Fixed::Zero),
                         physics::FixVector3(physics::Fixed(100), physics::Fixed::Zero,
                                             physics::Fixed::Zero),
                         false);
  float path = 0.0f;
  engine::Vec3 last = body.Position().ToVector3();
  int steps = 0;
  do {
    rig->scene.world->Step();
    const engine::Vec3 now = body.Position().ToVector3();
    path += std::fabs(now.x - last.x);  // a bounce within a step is counted short, by a hair
    last = now;
  } while (!rig->scene.world->IsAtRest() && ++steps < 5000);
  ASSERT_FALSE(body.IsPotted());
  const float length = board.surfaceSize;  // the playing surface, board units
  const float runs = path / length;
  EXPECT_GE(runs, 3.5f);
  EXPECT_LE(runs, 5.0f);
  RecordProperty("runs", std::to_string(runs));
}

}  // namespace
}  // namespace shot::testing
