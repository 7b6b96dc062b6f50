// The computer opponent's turn on the authored board: the spot on the baseline and its
// redraws, the overlap test, the whole turn from the first wait to a pocketed disc, the
// arrow's sweep, and stopping.
#include "ai/ai_manager_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/ai_test_scene.h"
#include "shot/arrow_script.h"

namespace ai {
namespace {

using physics::DiscType;
using testing::AITest;
using testing::Body;

// Each seat's spot holds the coordinate of the anchor it plays from, lies in the middle
// 70 % of its baseline, stands at the striker's height, and the arrow faces across.
TEST_F(AITest, SpotLiesInTheMiddleOfEachSeatsBaseline) {
  Prepare({});
  const shot::StrikerAnchors a = rig->context.anchors;
  const float zLow = board.strikerRangePoint1.z, zHigh = board.strikerRangePoint2.z;
  const float xLow = board.strikerVerticalRangePoint2.x, xHigh = board.strikerVerticalRangePoint1.x;
  const struct {
    int seat;
    bool alongZ;
    float held, low, high;
  } seats[] = {{0, true, a.StrikerDefaultPosition0.x, zLow, zHigh},
               {180, true, a.StrikerDefaultPosition180.x, zLow, zHigh},
               {270, false, a.StrikerDefaultPosition90.z, xLow, xHigh},
               {90, false, a.StrikerDefaultPosition270.z, xLow, xHigh}};
  for (const auto& s : seats) {
    rig->context.seatAngle = s.seat;
    const float margin = 0.15f * (s.high - s.low) - 1e-5f;
    for (int i = 0; i < 50; ++i) {
      const engine::Vec3 spot = opponent->ChooseStrikerPosition();
      const float held = s.alongZ ? spot.x : spot.z;
      const float free = s.alongZ ? spot.z : spot.x;
      ASSERT_FLOAT_EQ(held, s.held) << "seat " << s.seat;
      ASSERT_GE(free, s.low + margin) << "seat " << s.seat;
      ASSERT_LE(free, s.high - margin) << "seat " << s.seat;
      ASSERT_FLOAT_EQ(spot.y, rig->striker->transform().position().y);
      ASSERT_FLOAT_EQ(rig->arrow->Rotation(), rig->arrow->FacingAcross(spot, s.seat));
    }
  }
}

// An overlapping spot is drawn again, up to 20 more times; after that the last draw
// stands. A spot that comes free stops the redraws.
TEST_F(AITest, SpotRedrawsStopAtTheLimitOrAtTheFirstFreeSpot) {
  rig->context.seatAngle = 0;
  const float x = rig->context.anchors.StrikerDefaultPosition0.x;
  const float high = board.strikerRangePoint2.z;
  const float length = board.strikerRangePoint2.z - board.strikerRangePoint1.z;
  // The free coordinate's draws, from a copy of the generator.
  auto draws = [&](engine::Random copy, int n) {
    std::vector<float> z;
    for (int i = 0; i < n; ++i) z.push_back(high - length * copy.Range(0.15f, 0.85f));
    return z;
  };

  // Discs along the whole baseline: every draw overlaps.
  std::vector<std::pair<Body*, engine::Vec3>> wall;
  for (int i = 0; i < 15; ++i) {
    const DiscType kind = i % 2 == 0 ? DiscType::Black : DiscType::White;
    wall.push_back({&Nth(kind, i / 2), {x, 0.0f, -2.9f + 0.41f * static_cast<float>(i)}});
  }
  Prepare(wall);
  engine::Random before = random;
  engine::Vec3 spot = opponent->ChooseStrikerPosition();
  std::vector<float> z = draws(before, 22);
  EXPECT_FLOAT_EQ(spot.z, z[20]) << "the 21st draw stands";
  EXPECT_TRUE(opponent->StrikerHitTest(spot));
  engine::Random after = before;
  for (int i = 0; i < 21; ++i) after.NextU32();
  EXPECT_EQ(random.NextU32(), after.NextU32()) << "exactly 21 draws";

  // One disc where the first draw lands: the first draw clear of it is taken.
  before = random;
  z = draws(before, 21);
  Body& black = Nth(DiscType::Black);
  Prepare({{&black, {x, 0.0f, z[0]}}});
  const float reach = black.OriginalRadius().ToFloat() + rig->Body().OriginalRadius().ToFloat();
  const auto clear =
      std::find_if(z.begin(), z.end(), [&](float v) { return std::fabs(v - z[0]) > reach; });
  ASSERT_NE(clear, z.end());
  spot = opponent->ChooseStrikerPosition();
  EXPECT_FLOAT_EQ(spot.z, *clear);
  EXPECT_FALSE(opponent->StrikerHitTest(spot));
}

// Overlap: within the sum of the starting radii in the board plane; potted bodies and the
// striker itself do not count.
TEST_F(AITest, StrikerHitTestMeasuresInTheBoardPlane) {
  Body& black = Nth(DiscType::Black);
  const float reach = black.OriginalRadius().ToFloat() + rig->Body().OriginalRadius().ToFloat();
  const engine::Vec3 at(0.5f, 0.0f, 0.5f);
  Prepare({{&black, at}});
  const struct {
    engine::Vec3 striker;
    bool potted, overlaps;
  } cases[] = {{at + engine::Vec3(reach - 1e-3f, 0.0f, 0.0f), false, true},
               {at + engine::Vec3(0.0f, 0.0f, reach + 1e-3f), false, false},
               {at + engine::Vec3(0.0f, 5.0f, reach - 1e-3f), false, true},  // height ignored
               {at, true, false}};
  for (const auto& c : cases) {
    black.SetIsPotted(c.potted);
    PutStriker(c.striker);
    EXPECT_EQ(opponent->StrikerHitTest(c.striker), c.overlaps)
        << c.striker.x << ", " << c.striker.y << ", " << c.striker.z;
  }
}

// A whole turn: nothing for 0.5 s, the glide to a spot on seat 0's baseline, 0.5 s, the
// sweep onto the aim, 0.5 s, and the shot through the striker's own entry, which pockets
// the prepared disc and sends nothing to a server.
TEST_F(AITest, WholeTurnPlacesAimsAndPocketsThePreparedDisc) {
  rig->context.seatAngle = 0;
  Body& white = Nth(DiscType::White);
  // On the diagonal towards the far left pocket, a little way in from it.
  const engine::Vec3 pocket = rig->scene.world->Pockets[0]->Position().ToVector3();
  Prepare({{&white, pocket * 0.78f}});
  const engine::Vec3 start = StrikerAt();
  opponent->TakeTurn(0, 1);

  const int waited = RunUntil([&] { return opponent->bStrikerPlacement; });
  EXPECT_EQ(waited, 25);  // 0.5 s of 0.02 s frames
  EXPECT_EQ(StrikerAt(), start) << "the striker waits in place";
  const engine::Vec3 spot = opponent->strikerFinalPosition;
  EXPECT_FLOAT_EQ(spot.x, rig->context.anchors.StrikerDefaultPosition0.x);

  const int glide = RunUntil([&] { return !opponent->bStrikerPlacement; });
  EXPECT_GT(glide, 1);
  EXPECT_EQ(rig->Body().Position(), physics::FixVector3(spot));

  RunUntil([&] { return opponent->bStrikerRotation; });
  const float offset = std::fabs(rig->arrow->Rotation() - opponent->finalRotation);
  EXPECT_GE(offset, 30.0f);
  EXPECT_LE(offset, 69.0f);
  // The arrow turns step by step and never past the aim.
  float gap = offset;
  int sweepSteps = 0;
  while (opponent->bStrikerRotation && sweepSteps < 500) {
    engine.Frame(0.02);
    const float now = std::fabs(rig->arrow->Rotation() - opponent->finalRotation);
    EXPECT_LT(now, gap);
    gap = now;
    ++sweepSteps;
  }
  EXPECT_GT(sweepSteps, 5);
  EXPECT_FLOAT_EQ(rig->arrow->Rotation(), opponent->finalRotation);
  EXPECT_NEAR(rig->arrow->dir.x * opponent->finalForce.z.ToFloat() -
                  rig->arrow->dir.z * opponent->finalForce.x.ToFloat(),
              0.0f, 1e-3f)
      << "the arrow shows the shot's direction";

  // The last wait counts from within a frame's fixed step, so it may end a frame sooner.
  EXPECT_NEAR(RunUntil([&] { return rig->context.bForceApplied; }), 25, 1);
  EXPECT_NE(rig->Body().Velocity(), physics::FixVector3());
  RunUntil([&] { return rig->scene.world->IsAtRest(); }, 5000);
  EXPECT_TRUE(white.IsPotted());
  EXPECT_TRUE(rig->sender.strikes.empty());
  EXPECT_TRUE(rig->sender.aims.empty());
}

// With nothing to aim at the turn still ends in a shot, one that moves nothing.
TEST_F(AITest, TurnWithoutAnEligibleDiscShootsAForceThatMovesNothing) {
  Prepare({{&Nth(DiscType::Black), {1.0f, 0.0f, 1.0f}}});
  opponent->TakeTurn(0, 1);
  RunUntil([&] { return rig->context.bForceApplied; });
  ASSERT_TRUE(rig->context.bForceApplied);
  EXPECT_EQ(opponent->finalForce, physics::FixVector3(engine::Vec3(0.0f, 1.0f, 0.0f)));
  EXPECT_EQ(rig->Body().Velocity(), physics::FixVector3());
}

// Over many seeded turns the sweep starts 30 to 69 degrees off the aim, every whole
// offset in that range occurs, and it starts below the aim about twice as often as above.
TEST_F(AITest, SweepStartsThirtyToSixtyNineDegreesOffMostlyBelow) {
  Prepare({{&Nth(DiscType::White), {2.0f, 0.0f, 1.0f}}});
  std::vector<int> offsets;
  opponent->TakeTurn(0, 1);
  for (int turn = 0; turn < 300; ++turn) {
    RunUntil([&] { return opponent->bStrikerRotation; });
    ASSERT_TRUE(opponent->bStrikerRotation);
    offsets.push_back(
        static_cast<int>(std::lround(rig->arrow->Rotation() - opponent->finalRotation)));
    opponent->TakeTurn(turn, turn + 1);
  }
  int below = 0;
  for (int o : offsets) {
    ASSERT_GE(std::abs(o), 30);
    ASSERT_LE(std::abs(o), 69);
    if (o < 0) ++below;
  }
  const auto [lo, hi] = std::minmax_element(offsets.begin(), offsets.end(),
                                            [](int a, int b) { return std::abs(a) < std::abs(b); });
  EXPECT_EQ(std::abs(*lo), 30);
  EXPECT_EQ(std::abs(*hi), 69);
  const double share = static_cast<double>(below) / static_cast<double>(offsets.size());
  EXPECT_GT(share, 0.58);
  EXPECT_LT(share, 0.75);
}

// Stop ends the turn in whatever stage it is: no shot follows. A turn handed over again
// while one runs replaces it, so there is one shot, not two.
TEST_F(AITest, StopEndsEveryStageAndANewTurnReplacesTheRunningOne) {
  Prepare({{&Nth(DiscType::White), {2.0f, 0.0f, 1.0f}}});
  enum Stage { kFirstWait, kGlide, kSweep, kLastWait };
  for (Stage stage : {kFirstWait, kGlide, kSweep, kLastWait}) {
    rig->context.bForceApplied = false;
    opponent->TakeTurn(0, 1);
    bool swept = false;
    RunUntil([&] {
      swept = swept || opponent->bStrikerRotation;
      switch (stage) {
        case kFirstWait:
          return true;
        case kGlide:
          return opponent->bStrikerPlacement;
        case kSweep:
          return opponent->bStrikerRotation;
        case kLastWait:
          return swept && !opponent->bStrikerRotation;
      }
      return true;
    });
    opponent->Stop();
    RunUntil([&] { return rig->context.bForceApplied; }, 300);
    EXPECT_FALSE(rig->context.bForceApplied) << "stopped in stage " << stage;
    EXPECT_FALSE(opponent->bStrikerPlacement);
    EXPECT_FALSE(opponent->bStrikerRotation);
  }

  int shots = 0;
  engine::SubscriptionBag bag;
  bag += rig->striker->OnStrikeEvent.Subscribe([&] { ++shots; });
  opponent->TakeTurn(0, 1);
  RunUntil([&] { return opponent->bStrikerRotation; });
  opponent->TakeTurn(1, 2);
  RunUntil([] { return false; }, 400);
  EXPECT_EQ(shots, 1);
}

}  // namespace
}  // namespace ai
