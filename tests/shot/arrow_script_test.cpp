#include "shot/arrow_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/math.h"
#include "engine/transform.h"
#include "shot_test_scene.h"

namespace shot {
namespace {

using physics::DiscPhysicsObjectScript;
using physics::Fixed;
using physics::FixVector3;
using testing::ShotTest;

// Multiplying by this turns degrees into radians; the tests divide by it to turn the result of
// atan2 back into degrees for SetRotation.
constexpr float kDeg = engine::math::kDeg2Rad;

// Drops the height, for comparisons that concern only the position on the board.
engine::Vec3 Flat(engine::Vec3 v) {
  return {v.x, 0.0f, v.z};
}

// An emptied board with the striker free to stand anywhere: bodies are put back into
// play one by one where a case needs them.
class Preview : public ShotTest {
 protected:
  // The base SetUp has to run first, because the lines after it already use the rig.
  void SetUp() override {
    ShotTest::SetUp();
    rig->ClearBoard();
    rs = rig->Body().Radius().ToFloat();
    rd = rig->scene.queen->Radius().ToFloat();
    half = rig->scene.world->boardExtents.x;
  }
  void PutStriker(float x, float z) {
    rig->Body().SetPosition(FixVector3(engine::Vec3(x, 0.0f, z)));
  }
  // Puts a disc into play and moves both its physics body and its transform, since expectations
  // read both. The disc stays enabled until the test turns it off.
  DiscPhysicsObjectScript& PutDisc(std::size_t index, float x, float z) {
    DiscPhysicsObjectScript& d = *rig->scene.world->Discs[index];
    d.SetIsEnabled(true);
    d.SetPosition(FixVector3(engine::Vec3(x, 0.0f, z)));
    d.transform().SetPosition(engine::Vec3(x, 0.0f, z));
    return d;
  }
  engine::Vec3 Contact() const { return rig->arrow->collisionPoint.ToVector3(); }
  ArrowScript& arrow() const { return *rig->arrow; }

  // The striker's radius, a disc's radius (read from the queen) and the distance from the centre
  // to a wall. half is taken from the x extent and used for z as well, so the expectations rely on
  // a square board.
  float rs = 0.0f, rd = 0.0f, half = 0.0f;
};

TEST_F(Preview, ARotationIsADirectionWithTheArrowBehindTheStriker) {
  PutStriker(-1.0f, 0.5f);
  for (float r : {0.0f, 90.0f, 200.0f, -45.0f}) {
    arrow().SetRotation(r);
    // Angles start at +x and grow towards +z: 0 points along +x and 90 along +z.
    const engine::Vec3 d(std::cos(r * kDeg), 0.0f, std::sin(r * kDeg));
    EXPECT_NEAR(glm::distance(arrow().dir, d), 0.0f, 1e-5f) << r;
    const engine::Vec3 behind = rig->striker->TransformPosition() - d * 0.75f;
    EXPECT_NEAR(glm::distance(Flat(arrow().transform().position()), Flat(behind)), 0.0f, 1e-5f)
        << r;
    const engine::Quaternion yaw = engine::quaternion::Euler(engine::Vec3(0.0f, 180.0f - r, 0.0f));
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // ignored.
    EXPECT_NEAR(std::fabs(glm::dot(arrow().transform().rotation(), yaw)), 1.0f, 1e-5f) << r;
    // The angle is reported as it was set, without wrapping: -45 stays -45.
    EXPECT_FLOAT_EQ(arrow().Rotation(), r);
  }
}

TEST_F(Preview, TheNearestContactWinsWhateverTheListOrder) {
  PutStriker(-3.0f, 0.0f);
  // The farther disc has the lower index, so a search that stopped at the first hit in the list
  // would return the wrong one.
  DiscPhysicsObjectScript& far = PutDisc(1, 1.0f, 0.0f);
  DiscPhysicsObjectScript& near = PutDisc(2, -1.0f, 0.1f);
  arrow().SetRotation(0.0f);
  EXPECT_EQ(arrow().LineDrawing(), &near);
  EXPECT_NE(&far, &near);
  // Both discs lie in the path, and the count includes the one behind the contact.
  EXPECT_EQ(arrow().CollidedDiscsCount(), 2);
  const float reach = rs + rd;
  // At contact the centres are rs + rd apart. The disc lies 0.1 beside the path, so by Pythagoras
  // the striker stops sqrt(reach² - 0.1²) before the disc's x of -1; 0.01 is that 0.1 squared.
  EXPECT_NEAR(Contact().x, -1.0f - std::sqrt(reach * reach - 0.01f), 1e-5f);
  EXPECT_NEAR(Contact().z, 0.0f, 1e-5f);
  // The height is compared exactly: it is the body's own fixed-point value, not a computed one.
  EXPECT_EQ(arrow().collisionPoint.y, rig->Body().Position().y);
  // Path from the striker to the contact, the ghost striker on it.
  ASSERT_EQ(arrow().StrikerLineRenderer.points.size(), 2u);
  EXPECT_NEAR(
      glm::distance(arrow().StrikerLineRenderer.points[0], rig->striker->TransformPosition()), 0.0f,
      1e-6f);
  EXPECT_NEAR(glm::distance(arrow().SphereProjectionRenderer.position,
                            arrow().StrikerLineRenderer.points[1]),
              0.0f, 1e-6f);
  EXPECT_TRUE(arrow().StrikerLineRenderer.shown);
  EXPECT_TRUE(arrow().SphereProjectionRenderer.shown);
}

// A straight shot at a resting disc: the disc leaves along the line of centres, away from
// the striker, and the heavier striker follows it. The disc itself is not moved.
TEST_F(Preview, AfterAStraightHitTheDiscLineRunsAlongTheLineOfCentres) {
  PutStriker(-2.0f, -1.0f);
  DiscPhysicsObjectScript& disc = PutDisc(5, 1.0f, 0.5f);
  const FixVector3 discBefore = disc.Position();
  // From the striker at (-2, -1) to the disc at (1, 0.5) is (3, 1.5). Aiming along this line makes
  // the hit a central one.
  const engine::Vec3 centres = glm::normalize(engine::Vec3(3.0f, 0.0f, 1.5f));
  arrow().SetRotation(std::atan2(centres.z, centres.x) / kDeg);
  ASSERT_EQ(arrow().LineDrawing(), &disc);

  const ShotLine& discLine = arrow().DiscAngleLineRenderer;
  const ShotLine& strikerLine = arrow().StrikerAngleLineRenderer;
  ASSERT_EQ(discLine.points.size(), 2u);
  ASSERT_EQ(strikerLine.points.size(), 2u);
  EXPECT_TRUE(discLine.shown);
  EXPECT_TRUE(strikerLine.shown);
  const engine::Vec3 discWay = discLine.points[1] - discLine.points[0];
  // With no wall near, the line has its full length of 0.75; the wall cases below compare against
  // the same number.
  EXPECT_NEAR(glm::length(discWay), 0.75f, 1e-3f);
  EXPECT_GT(glm::dot(glm::normalize(discWay), centres), 0.9999f);
  EXPECT_GT(glm::dot(glm::normalize(strikerLine.points[1] - strikerLine.points[0]), centres),
            0.999f);
  // The line is drawn 0.1 above the disc.
  EXPECT_NEAR(discLine.points[0].y, disc.transform().position().y + 0.1f, 1e-6f);
  EXPECT_EQ(disc.Position(), discBefore);
}

// A disc just short of a wall: the line after contact stops where the disc's rim meets the
// wall (and the striker's where its own does), instead of running on over the frame.
TEST_F(Preview, TheLinesAfterContactStopAtTheWalls) {
  // Each disc starts with a gap of 0.1 or 0.15 between its rim and a wall, much less than the 0.75
  // of a full line, so the line has to be cut short.
  const struct {
    const char* what;
    float strikerX, strikerZ, discX, discZ;
  } cases[] = {{"straight at the top wall", 0.0f, -1.0f, 0.0f, half - rd - 0.1f},
               {"glancing into the right wall", half - 2.5f, 0.2f, half - rd - 0.15f, 0.3f},
               {"into the bottom-left corner", -1.0f, -1.0f, -half + rd + 0.1f, -half + rd + 0.1f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PutStriker(c.strikerX, c.strikerZ);
    DiscPhysicsObjectScript& disc = PutDisc(3, c.discX, c.discZ);
    const engine::Vec3 centres = glm::normalize(engine::Vec3(c.discX - c.strikerX, 0.0f, c.discZ - c.strikerZ));
    arrow().SetRotation(std::atan2(centres.z, centres.x) / kDeg);
    ASSERT_EQ(arrow().LineDrawing(), &disc);
    const ShotLine& discLine = arrow().DiscAngleLineRenderer;
    const ShotLine& strikerLine = arrow().StrikerAngleLineRenderer;
    ASSERT_EQ(discLine.points.size(), 2u);
    ASSERT_EQ(strikerLine.points.size(), 2u);
    EXPECT_LT(glm::length(discLine.points[1] - discLine.points[0]), 0.75f);
    // The lines trace centres, so each must end its own body's radius before the wall: rd for the
    // disc, rs for the striker.
    for (const auto& [end, radius] : {std::pair(discLine.points[1], rd), std::pair(strikerLine.points[1], rs)}) {
      EXPECT_LE(std::fabs(end.x), half - radius + 1e-4f);
      EXPECT_LE(std::fabs(end.z), half - radius + 1e-4f);
    }
    disc.SetIsEnabled(false);
  }
}

TEST_F(Preview, AnEmptyPathEndsOneRadiusShortOfEachWallsInnerFace) {
  // From inside the board towards each wall; the left and top walls are authored the
  // other way round from the right and bottom ones.
  PutStriker(-1.0f, 0.5f);
  const struct {
    float rotation;
    float x, z;
  } cases[] = {{0.0f, half - rs, 0.5f},
               {90.0f, -1.0f, half - rs},
               {180.0f, -half + rs, 0.5f},
               {270.0f, -1.0f, -half + rs}};
  for (const auto& c : cases) {
    arrow().SetRotation(c.rotation);
    EXPECT_EQ(arrow().LineDrawing(), nullptr) << c.rotation;
    EXPECT_EQ(arrow().CollidedDiscsCount(), 0);
    EXPECT_NEAR(Contact().x, c.x, 1e-4f) << c.rotation;
    EXPECT_NEAR(Contact().z, c.z, 1e-4f) << c.rotation;
    // Without a disc there is nothing to predict after the contact, so both of these lines are
    // hidden.
    EXPECT_FALSE(arrow().DiscAngleLineRenderer.shown);
    EXPECT_FALSE(arrow().StrikerAngleLineRenderer.shown);
  }
}

// Aimed almost exactly into a corner, the two walls are met at nearly the same distance
// and the farther one is taken; a little off the diagonal the nearer one is kept.
TEST_F(Preview, IntoACornerTheSecondWallIsTaken) {
  PutStriker(0.0f, 0.0f);
  arrow().SetRotation(45.1f);  // the top wall is met first, the right one just after
  // Called for its effect on collisionPoint; the returned disc does not matter here.
  arrow().LineDrawing();
  const float c = std::cos(45.1f * kDeg), s = std::sin(45.1f * kDeg);
  // From the centre, the top wall is half / s away and the right one half / c. At 45.1 degrees
  // these are about 1.412 and 1.417 times half, close enough for the right wall to be taken. The
  // ray meets it at (half, half * s / c), and the contact lies rs back along the ray, which takes
  // rs * c off x and rs * s off z.
  EXPECT_NEAR(Contact().x, half - rs * c, 1e-4f);
  EXPECT_NEAR(Contact().z, half * s / c - rs * s, 1e-4f);

  arrow().SetRotation(47.0f);
  arrow().LineDrawing();
  const float c2 = std::cos(47.0f * kDeg), s2 = std::sin(47.0f * kDeg);
  // At 47 degrees the distances are about 1.367 and 1.466 times half, too far apart for the corner
  // rule, so the nearer top wall stays and x and z swap roles in the formula.
  EXPECT_NEAR(Contact().z, half - rs * s2, 1e-4f);
  EXPECT_NEAR(Contact().x, half * c2 / s2 - rs * c2, 1e-4f);
}

TEST_F(Preview, TurningIsFinerWhileADiscIsInThePath) {
  PutStriker(-3.0f, 0.0f);
  const struct {
    bool discAhead;
    float factor;
  } cases[] = {{true, 0.75f}, {false, 2.0f}};
  for (const auto& c : cases) {
    DiscPhysicsObjectScript& d = PutDisc(1, 0.0f, 0.0f);
    // A disabled disc does not count as being in the path, which makes the second case an empty
    // one.
    d.SetIsEnabled(c.discAhead);
    arrow().SetRotation(0.0f);
    arrow().RotationIncrement(1.0f, 0.2f);
    // The same call turns the arrow 1.5 degrees with the disc ahead and 4 degrees without it.
    EXPECT_NEAR(arrow().Rotation(), c.factor * 2.0f, 1e-5f) << c.discAhead;
    // The step back has the same size only if the disc is still in the path. At 1.5 degrees the
    // ray passes about 0.08 from the centre of a disc 3 units away, so it is.
    arrow().RotationIncrement(-1.0f, 0.2f);
    EXPECT_NEAR(arrow().Rotation(), 0.0f, 1e-4f) << c.discAhead;
  }
  // No turning while the striker is dragged or the arrow is off.
  arrow().isStrikerDragged = true;
  arrow().RotationIncrement(1.0f, 1.0f);
  EXPECT_FLOAT_EQ(arrow().Rotation(), 0.0f);
  arrow().isStrikerDragged = false;
  arrow().SetEnabled(false);
  arrow().RotationIncrement(1.0f, 1.0f);
  EXPECT_FLOAT_EQ(arrow().Rotation(), 0.0f);
}

// Dragging the striker carries the arrow along with its aim unchanged; swipes are
// ignored until the finger lifts.
TEST_F(ShotTest, TheArrowFollowsADraggedStrikerAndIgnoresTurnsUntilTheDragEnds) {
  ArrowScript& arrow = *rig->arrow;
  arrow.SetRotation(20.0f);
  const engine::Vec3 aim = arrow.dir;
  // The drag is raised by hand as an event, without any pointer movement; it moves the striker to
  // z = -1.2.
  rig->drag.OnDragEvent.Raise(engine::Vec3(0.0f, 0.0f, -1.2f));
  EXPECT_TRUE(arrow.isStrikerDragged);
  EXPECT_NEAR(glm::distance(arrow.dir, aim), 0.0f, 1e-6f);
  const engine::Vec3 behind = rig->striker->TransformPosition() - aim * 0.75f;
  EXPECT_NEAR(glm::distance(Flat(arrow.transform().position()), Flat(behind)), 0.0f, 1e-5f);
  EXPECT_NEAR(rig->striker->TransformPosition().z, -1.2f, 1e-5f);

  arrow.RotationIncrement(1.0f, 1.0f);
  EXPECT_FLOAT_EQ(arrow.Rotation(), 20.0f);
  engine.input().PointerUp(engine::Vec2(10.0f, 10.0f));
  // The release is noticed while a frame runs, so the drag flag can only be checked after it.
  engine.Frame(0.016);
  EXPECT_FALSE(arrow.isStrikerDragged);
  arrow.RotationIncrement(1.0f, 0.1f);
  EXPECT_NE(arrow.Rotation(), 20.0f);
}

TEST_F(Preview, HalfPowerStrikesAtSpeedThreeInTheBoardPlane) {
  PutStriker(-3.0f, 0.4f);
  arrow().SetRotation(30.0f);
  // The aim and the contact are copied before the shot, because the call below also resets the
  // arrow.
  const engine::Vec3 aim = arrow().dir;
  const FixVector3 contact = arrow().collisionPoint;
  arrow().AddForceAndSetToDefault(0.5f);
  const engine::Vec3 v = rig->Body().Velocity().ToVector3();
  // The vertical speed must be exactly zero, not just small, so that the striker stays in the
  // board plane.
  EXPECT_EQ(rig->Body().Velocity().y, Fixed::Zero);
  EXPECT_NEAR(glm::length(v), 3.0f, 1e-4f);
  EXPECT_GT(glm::dot(glm::normalize(v), aim), 0.99999f);
  EXPECT_EQ(rig->scene.world->CollisionPoint(), testing::RoundTrip(contact));
  ASSERT_EQ(rig->sender.strikes.size(), 1u);
  EXPECT_TRUE(rig->context.bForceApplied);
  // The arrow waits beside the striker for the next turn.
  const engine::Vec3 beside = rig->striker->transform().position() + engine::Vec3(0.4f, 0.0f, 0.0f);
  EXPECT_NEAR(glm::distance(Flat(arrow().origPosition), Flat(beside)), 0.0f, 1e-5f);
}

TEST_F(Preview, TheAimGoesToTheServerOnlyOnOnesOwnTurnOnTheGameScreen) {
  PutStriker(-3.0f, 0.4f);
  arrow().SetRotation(10.0f);
  const struct {
    const char* screen;
    bool myTurn;
    bool lineDrawing;
    bool sent;
  } cases[] = {{kGameScreen, true, true, true},
               {kTutorialScreen, true, true, false},
               {kGameScreen, false, true, false},
               {kGameScreen, true, false, false}};
  for (const auto& c : cases) {
    rig->sender.aims.clear();
    rig->context.currentScreen = c.screen;
    rig->context.isMyTurn = c.myTurn;
    rig->striker->SetIsLineDrawingEnabled(c.lineDrawing);
    arrow().LineDrawing();
    ASSERT_EQ(rig->sender.aims.size(), c.sent ? 1u : 0u) << c.screen << c.myTurn << c.lineDrawing;
    if (!c.sent) continue;
    const testing::SentAim& aim = rig->sender.aims[0];
    EXPECT_FALSE(aim.isBD);
    EXPECT_EQ(aim.position, rig->Body().Position().ToVector3Raw());
    const engine::Vec3 direction = FixVector3::FromRaw(aim.direction).ToVector3();
    EXPECT_NEAR(glm::length(direction), 1.0f, 1e-4f);
    EXPECT_GT(glm::dot(direction, arrow().dir), 0.9999f);
  }
}

// The arrow stands wherever the last turn left it while the striker is placed elsewhere
// (a rejoin places the board): the aim still goes out as the unit shot direction, inside
// the range the server takes for a direction, never as the offset between the two.
TEST_F(Preview, AnAimFromAnArrowFarFromTheStrikerGoesOutAsAUnitDirection) {
  PutStriker(-3.0f, 0.4f);
  arrow().SetRotation(30.0f);
  rig->context.currentScreen = kGameScreen;
  rig->context.isMyTurn = true;
  rig->striker->SetIsLineDrawingEnabled(true);
  engine::Transform& arrowAt = arrow().transform();
  arrowAt.SetPosition(arrowAt.position() + engine::Vec3(-2.5f, 0.0f, 1.5f));
  rig->sender.aims.clear();
  arrow().LineDrawing();
  ASSERT_EQ(rig->sender.aims.size(), 1u);
  const engine::Vec3 raw = rig->sender.aims[0].direction;
  const engine::Vec3 direction = FixVector3::FromRaw(raw).ToVector3();
  EXPECT_NEAR(glm::length(direction), 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(direction.y, 0.0f);
  const engine::Vec3 toStriker = rig->striker->TransformPosition() - arrowAt.position();
  EXPECT_GT(glm::dot(direction, glm::normalize(engine::Vec3(toStriker.x, 0.0f, toStriker.z))),
            0.9999f);
  // Each raw component within one unit (2^32), as the server's direction check wants.
  for (float component : {raw.x, raw.y, raw.z}) EXPECT_LE(std::fabs(component), 4294967296.0f);
}

TEST_F(Preview, LinesShowOnlyOnPlayScreensAndNeverOnAnInvalidSpot) {
  PutStriker(-3.0f, 0.0f);
  PutDisc(1, 0.0f, 0.0f);
  arrow().SetRotation(0.0f);
  EXPECT_TRUE(arrow().ShowLinRenderers());
  EXPECT_TRUE(arrow().DiscAngleLineRenderer.shown);

  rig->context.strikerPositionError = true;
  // An explicit request to show the lines is refused as long as the striker stands on an invalid
  // spot.
  arrow().SetShowLinRenderers(true);
  EXPECT_FALSE(arrow().ShowLinRenderers());
  EXPECT_FALSE(arrow().DiscAngleLineRenderer.shown);
  rig->context.strikerPositionError = false;

  // The lines are asked for again first, so that only the change of screen can be what hides them.
  // That change takes effect when the next frame runs.
  arrow().SetShowLinRenderers(true);
  rig->context.currentScreen = "RESULTS_SCREEN";
  engine.Frame(0.016);
  EXPECT_FALSE(arrow().ShowLinRenderers());
  EXPECT_FALSE(arrow().StrikerLineRenderer.shown);
  EXPECT_FALSE(arrow().SphereProjectionRenderer.shown);
  EXPECT_FALSE(arrow().DiscAngleLineRenderer.shown);
}

TEST_F(Preview, ATargetIsInSightUnlessAnotherBodyNearItsDirectionComesFirst) {
  PutStriker(-3.0f, 0.0f);
  DiscPhysicsObjectScript& target = PutDisc(1, 0.0f, 0.0f);
  // The target is at the origin and the striker 3 units to its left. The potted row uses the same
  // spot as the blocked one, so only the potted flag differs. In the wide row the other disc is
  // 0.2 ahead and 0.45 aside, about 66 degrees off the target's direction.
  const struct {
    const char* name;
    bool blocker;
    float x, z;
    bool potted;
    bool inSight;
  } cases[] = {
      {"alone", false, 0, 0, false, true},
      {"blocked on the way", true, -1.5f, 0.1f, false, false},
      {"beyond the target", true, 1.5f, 0.0f, false, true},
      {"off the path", true, -1.5f, 1.0f, false, true},
      // On the path but more than 60 degrees off the target's direction.
      {"wide of the target", true, -2.8f, 0.45f, false, true},
      {"potted", true, -1.5f, 0.1f, true, true},
  };
  for (const auto& c : cases) {
    DiscPhysicsObjectScript& other = PutDisc(2, c.x, c.z);
    other.SetIsEnabled(c.blocker);
    other.SetIsPotted(c.potted);
    // A value no contact on this board could have, so a call that reports the target in sight
    // without filling in the point fails.
    engine::Vec3 point(-99.0f);
    const bool seen = arrow().IsDiscInSight(target, engine::Vec3(1.0f, 0.0f, 0.0f), point);
    EXPECT_EQ(seen, c.inSight) << c.name;
    if (c.inSight) {
      // The striker comes along +x towards a disc at the origin, so its centre stops rs + rd
      // before zero.
      EXPECT_NEAR(point.x, -(rs + rd), 1e-5f) << c.name;
      EXPECT_NEAR(point.z, 0.0f, 1e-5f) << c.name;
      EXPECT_FLOAT_EQ(point.y, rig->Body().transform().position().y) << c.name;
    }
  }
}

}  // namespace
}  // namespace shot
