// The computer opponent's choices on prepared boards: which discs and pairs it considers,
// the ghost-ball aim, the pocket choice, the force and its fallbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ai/ai_test_scene.h"
#include "shot/trajectory_sweep.h"

namespace ai {
namespace {

using physics::DiscType;
using testing::AITest;
using testing::Body;

engine::Vec3 Unit(engine::Vec3 v) {
  return v / glm::length(v);
}

float Straightness(engine::Vec3 s, engine::Vec3 t, engine::Vec3 p) {
  return glm::dot(Unit(t - s), Unit(p - t));
}

void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class ShotChoice : public AITest {
 protected:
  void SetUp() override {
    AITest::SetUp();
    rs = rig->Body().Radius().ToFloat();
    rd = rig->scene.queen->Radius().ToFloat();
    scale = 0.5f * rig->scene.world->boardExtents.z;
    for (Body* p : rig->scene.world->Pockets) pockets.push_back(p->Position().ToVector3());
    striker = StrikerAt();
  }
  // The striker centre touching a disc at `d` on its line to `p`, worked out here.
  engine::Vec3 Ghost(engine::Vec3 d, engine::Vec3 p) const { return d - Unit(p - d) * (rd + rs); }

  float rs = 0, rd = 0, scale = 0;
  std::vector<engine::Vec3> pockets;
  engine::Vec3 striker{0};
};

TEST(CutForceFactor, ThinCutsGetMorePaceAndStraightShotsLess) {
  const struct {
    float c, k;
  } cases[] = {{0.9f, 0.9375f}, {0.1f, 2.5f},   {0.5f, 1.25f},  {0.0f, 1.25f},
               {0.2f, 1.25f},   {0.85f, 1.25f}, {-0.5f, 1.25f}, {1.0f, 0.9375f}};
  for (const auto& c : cases) EXPECT_EQ(CutForceFactor(c.c), c.k) << "c = " << c.c;
}

// Only unpotted bodies of the allowed kinds count, in the board's order, and their pairs
// come nearest first with equal distances in disc-then-pocket order.
TEST_F(ShotChoice, PairsAreTheAllowedDiscsWithEveryPocketNearestFirstAndStable) {
  Body& white = Nth(DiscType::White, 0);
  Body& pottedWhite = Nth(DiscType::White, 1);
  Body& black = Nth(DiscType::Black, 0);
  Body& queen = *rig->scene.queen;
  // The queen and the white mirror each other across z = 0: four pairs share each distance.
  Prepare({{&queen, {0.0f, 0.0f, 1.0f}},
           {&white, {0.0f, 0.0f, -1.0f}},
           {&black, {1.0f, 0.0f, 0.0f}},
           {&pottedWhite, {-1.0f, 0.0f, 0.0f}}});
  pottedWhite.SetIsPotted(true);

  const std::vector<Body*> available = opponent->GetAvailableDiscs();
  ASSERT_EQ(available.size(), 2u);
  EXPECT_EQ(available[0], &queen);  // the queen comes first in the board's order
  EXPECT_EQ(available[1], &white);

  Body* const* p = rig->scene.world->Pockets.data();  // +x+z, -x+z, -x-z, +x-z
  const std::vector<AIManagerScript::DiscPocketDistanceData> pairs = opponent->GetClosestDiscs();
  const struct {
    Body* disc;
    Body* pocket;
  } expected[] = {{&queen, p[0]}, {&queen, p[1]}, {&white, p[2]}, {&white, p[3]},
                  {&queen, p[2]}, {&queen, p[3]}, {&white, p[0]}, {&white, p[1]}};
  ASSERT_EQ(pairs.size(), std::size(expected));
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(pairs[i].Disc, expected[i].disc) << "pair " << i;
    EXPECT_EQ(pairs[i].Pocket, expected[i].pocket) << "pair " << i;
  }

  rule.kinds = {DiscType::Black};
  ASSERT_EQ(opponent->GetAvailableDiscs().size(), 1u);
  EXPECT_EQ(opponent->GetAvailableDiscs()[0], &black);
}

// With nothing to aim at the shot has no horizontal force, whether the rule allows no
// kind, no allowed disc is left, or there is no rule at all.
TEST_F(ShotChoice, NoEligibleDiscGivesTheForceStraightUp) {
  Prepare({{&Nth(DiscType::Black, 0), {1.0f, 0.0f, 0.0f}},
           {&Nth(DiscType::White), {2.0f, 0.0f, 0.0f}}});
  Nth(DiscType::White).SetIsPotted(true);
  const struct {
    std::vector<DiscType> kinds;
    bool withRule;
  } cases[] = {{{}, true}, {{DiscType::White, DiscType::Queen}, true}, {{DiscType::Black}, false}};
  for (const auto& c : cases) {
    rule.kinds = c.kinds;
    format.rule = c.withRule ? &rule : nullptr;
    engine::Vec3 target(7.0f);
    EXPECT_EQ(opponent->GetAngleAndForce(target), engine::Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(target, engine::Vec3(7.0f)) << "the target is left alone";
  }
}

// A disc on the line from the striker to a pocket: the aim point is the ghost ball, the
// cut is straight (k = 0.9375), and the force is the path length over the board's scale.
TEST_F(ShotChoice, StraightShotAimsAtTheGhostBallWithTheStraightFactor) {
  const engine::Vec3 p = pockets[0];
  const engine::Vec3 d = striker + (p - striker) * 0.6f;
  Body& white = Nth(DiscType::White);
  Prepare({{&white, d}});
  const engine::Vec3 dPlaced = white.Position().ToVector3();

  engine::Vec3 ghost(0.0f);
  const engine::Vec3 aim =
      opponent->GetAngleAndPositionValues(white, *rig->scene.world->Pockets[0], ghost);
  ExpectNear(ghost, Ghost(dPlaced, p), 1e-5f, "ghost ball");
  ExpectNear(aim, Unit(Ghost(dPlaced, p) - striker), 1e-5f, "aim");

  engine::Vec3 target(0.0f);
  const engine::Vec3 force = opponent->GetAngleAndForce(target);
  ExpectNear(target, ghost, 1e-3f, "contact point");
  const float c = Straightness(striker, target, p);
  ASSERT_GT(c, 0.85f);
  const float size = (glm::length(target - striker) + glm::length(dPlaced - p)) * 0.9375f / scale;
  ExpectNear(force, aim * size, 1e-3f, "force");

  // Played, the shot pockets the disc.
  rig->striker->AddForce(physics::FixVector3(force), physics::FixVector3(target), false);
  rig->PlayToRest();
  EXPECT_TRUE(white.IsPotted());
}

// Never harder than a person can shoot: a force above the power control's full speed
// keeps its direction at that speed; one below it is left alone.
TEST_F(ShotChoice, TheForceIsCappedAtThePowerControlsFullSpeed) {
  const engine::Vec3 p = pockets[0];
  Body& white = Nth(DiscType::White);
  Prepare({{&white, striker + (p - striker) * 0.6f}});
  engine::Vec3 target(0.0f);
  const engine::Vec3 free = opponent->GetAngleAndForce(target);
  const float size = glm::length(free);
  ASSERT_GT(size, 0.0f);
  ASSERT_LT(size, rig->arrow->maxSpeed);

  rig->arrow->maxSpeed = 0.5f * size;
  const engine::Vec3 capped = opponent->GetAngleAndForce(target);
  EXPECT_NEAR(glm::length(capped), 0.5f * size, 1e-5f);
  ExpectNear(capped, free * 0.5f, 1e-5f, "the same direction");
}

// When every pair is either a backward cut or hidden, the force takes its direction and
// aim point from the last pair examined and its size from the nearest pair.
TEST_F(ShotChoice, NoPairPassingFallsBackToTheLastDirectionAndTheNearestPairsSize) {
  Body& white = Nth(DiscType::White);
  std::vector<std::pair<Body*, engine::Vec3>> keep{{&white, {1.0f, 0.0f, 1.5f}}};
  // A wall of black discs, too close together for the striker to pass, hides the white.
  for (int i = 0; i < 7; ++i) {
    keep.push_back(
        {&Nth(DiscType::Black, i), {-1.5f, 0.0f, -0.4f + 0.42f * static_cast<float>(i)}});
  }
  Prepare(keep);
  const engine::Vec3 d = white.Position().ToVector3();

  const std::vector<AIManagerScript::DiscPocketDistanceData> pairs = opponent->GetClosestDiscs();
  ASSERT_EQ(pairs.size(), 4u);
  const engine::Vec3 nearestPocket = pairs.front().Pocket->Position().ToVector3();
  const engine::Vec3 lastPocket = pairs.back().Pocket->Position().ToVector3();
  ASSERT_NE(nearestPocket, lastPocket);

  engine::Vec3 target(0.0f);
  const engine::Vec3 force = opponent->GetAngleAndForce(target);
  const engine::Vec3 lastGhost = Ghost(d, lastPocket);
  ExpectNear(target, lastGhost, 1e-5f, "aim point of the last pair");
  const float c = Straightness(striker, lastGhost, nearestPocket);
  const float size = (glm::length(lastGhost - striker) + glm::length(d - nearestPocket)) *
                     CutForceFactor(c) / scale;
  ExpectNear(force, Unit(lastGhost - striker) * size, 1e-4f, "force");
}

// The pocket choice takes the straightest pocket in sight, not the nearest one;
// when every visible cut is backwards it reports false with the first visible candidate.
TEST_F(ShotChoice, PocketChoiceTakesTheStraightestVisiblePocket) {
  Body& white = Nth(DiscType::White);
  Body* const* pocketBodies = rig->scene.world->Pockets.data();

  // On the line to the first pocket, though nearer the second.
  Prepare({{&white, striker + (pockets[0] - striker) * 0.4f}});
  engine::Vec3 d = white.Position().ToVector3();
  engine::Vec3 angle(0.0f), at(0.0f);
  EXPECT_TRUE(opponent->CheckTheDiscAgainstAllThePockets(white, angle, at));
  ExpectNear(at, Ghost(d, pockets[0]), 1e-3f, "straight pocket's aim point");
  engine::Vec3 expectedAngle(0.0f);
  opponent->GetAngleAndPositionValues(white, *pocketBodies[0], expectedAngle);
  ExpectNear(angle, Unit(expectedAngle - striker), 1e-5f, "straight pocket's direction");

  // Behind the striker, every cut is backwards: false, with the first pocket's candidate.
  Prepare({{&white, {striker.x - 0.8f, 0.0f, striker.z}}});
  d = white.Position().ToVector3();
  EXPECT_FALSE(opponent->CheckTheDiscAgainstAllThePockets(white, angle, at));
  // The ghost ball lies beyond the disc from here: the aim point is where the striker
  // meets the disc on its way.
  const engine::Vec3 firstAim = Unit(Ghost(d, pockets[0]) - striker);
  ExpectNear(angle, firstAim, 1e-5f, "first candidate's direction");
  const shot::DiscCollisionTrajectoryData meet =
      shot::SweepDisc(striker, engine::Vec2(firstAim.x, firstAim.z), rs, d, rd);
  ASSERT_GT(meet.distance, 0.0f);
  ExpectNear(at, engine::Vec3(meet.x, at.y, meet.y), 1e-5f, "first candidate's aim point");
}

}  // namespace
}  // namespace ai
