/*
 * Exercises how the striker is placed, aimed and shot on a headless board, and how a sent shot is
 * replayed on a second board. Placement goes through ApplyDrag or the drag event, and the body's
 * position is read back. Shots go through AddForce, DispatchToServerBD or OnStrike, and the tests
 * compare positions, velocities and the messages kept by the recording sender. One rule ties the
 * shot tests together: the transport form rounds fixed-point values, so the shooter must play the
 * rounded values as well. Raw state is therefore compared exactly, while placements read as floats
 * get a tolerance.
 */
#include "shot/striker_script.h"

#include <gtest/gtest.h>

#include "shot_test_scene.h"

namespace shot {
namespace {

using physics::DiscPhysicsObjectScript;
using physics::Fixed;
using physics::FixVector3;
using testing::FakeTrail;
using testing::RoundTrip;
using testing::ShotRig;
using testing::ShotTest;

engine::Vec3 StrikerAt(const ShotRig& rig) {
  return rig.Body().Position().ToVector3();
}

// Each seat slides along its own baseline, holds the other coordinate at the anchor the
// seat plays from (seat 90 at the one named 270, seat 270 at the one named 90) and stops
// at the baseline's ends; a drag across the baseline never takes it off the line.
TEST_F(ShotTest, PlacementFollowsEachSeatsBaselineAndStopsAtItsEnds) {
  const StrikerAnchors a = rig->context.anchors;
  const float zLow = board.strikerRangePoint1.z, zHigh = board.strikerRangePoint2.z;
  // The vertical range is stored the other way round: point 2 holds the lower x and point 1 the
  // upper. The assertions below stop the test if the board file breaks either order.
  const float xLow = board.strikerVerticalRangePoint2.x, xHigh = board.strikerVerticalRangePoint1.x;
  ASSERT_LT(zLow, zHigh);
  ASSERT_LT(xLow, xHigh);
  const struct {
    int seat;
    bool slidesAlongZ;
    float held;  // the coordinate the seat's anchor fixes
    float low, high;
  } seats[] = {{0, true, a.StrikerDefaultPosition0.x, zLow, zHigh},
               {180, true, a.StrikerDefaultPosition180.x, zLow, zHigh},
               {270, false, a.StrikerDefaultPosition90.z, xLow, xHigh},
               {90, false, a.StrikerDefaultPosition270.z, xLow, xHigh}};
  // Free coordinate asked for, and where it must end up: 0 the lower end, 1 the upper
  // end, anything else the request itself.
  const float inside = 1.25f;
  // The expected field is a code for two of the rows: -50 must stop at the lower end (0), 50 at
  // the upper end (1), and 1.25 must stay at 1.25. A new row whose expected coordinate is exactly
  // 0 or 1 would be read as an end.
  const struct {
    float free, expected;
  } drags[] = {{-50.0f, 0.0f}, {50.0f, 1.0f}, {inside, inside}};
  for (const auto& s : seats) {
    for (const auto& d : drags) {
      const float expected = d.expected == 0.0f ? s.low : (d.expected == 1.0f ? s.high : d.free);
      // The held coordinate of the request is far off the baseline on purpose.
      const engine::Vec3 request =
          s.slidesAlongZ ? engine::Vec3(7.0f, 0.0f, d.free) : engine::Vec3(d.free, 0.0f, -7.0f);
      rig->striker->ApplyDrag(request, s.seat);
      const engine::Vec3 p = StrikerAt(*rig);
      const float held = s.slidesAlongZ ? p.x : p.z;
      const float free = s.slidesAlongZ ? p.z : p.x;
      EXPECT_NEAR(held, s.held, 1e-6f) << "seat " << s.seat << " drag " << d.free;
      EXPECT_NEAR(free, expected, 1e-6f) << "seat " << s.seat << " drag " << d.free;
      EXPECT_NEAR(p.y, rig->striker->angledDefaultPosition.y, 1e-6f);
    }
  }
}

TEST_F(ShotTest, DragsMoveTheStrikerOnlyWhileThePowerControlAcceptsAShot) {
  rig->context.seatAngle = 0;
  rig->drag.OnDragEvent.Raise(engine::Vec3(0.0f, 0.0f, 1.5f));
  EXPECT_NEAR(StrikerAt(*rig).z, 1.5f, 1e-6f);
  EXPECT_NEAR(StrikerAt(*rig).x, rig->context.anchors.StrikerDefaultPosition0.x, 1e-6f);

  rig->context.sliderEnabled = false;
  rig->drag.OnDragEvent.Raise(engine::Vec3(0.0f, 0.0f, -1.5f));
  // Still at 1.5, where the first drag left it: the second drag was ignored, not clamped or partly
  // applied.
  EXPECT_NEAR(StrikerAt(*rig).z, 1.5f, 1e-6f);
}

TEST_F(ShotTest, ResetPutsTheStrikerOnEachSeatsSpotFacingAcrossTheBoard) {
  // The queen's original position serves as the centre of the board, which the aim is measured
  // against.
  const engine::Vec3 centre = rig->scene.queen->OriginalPosition().ToVector3();
  const struct {
    int seat;
    engine::Vec3 spot;
  } seats[] = {{0, rig->context.anchors.StrikerDefaultPosition0},
               {90, rig->context.anchors.StrikerDefaultPosition270},
               {180, rig->context.anchors.StrikerDefaultPosition180},
               {270, rig->context.anchors.StrikerDefaultPosition90}};
  int resets = 0;
  engine::Subscription s = rig->striker->OnStrikerResetEvent.Subscribe([&] { ++resets; });
  for (const auto& seat : seats) {
    // Turned off before each reset, so the check after it proves that Reset turns line drawing
    // back on.
    rig->striker->SetIsLineDrawingEnabled(false);
    rig->context.seatAngle = seat.seat;
    rig->striker->Reset();
    const engine::Vec3 p = StrikerAt(*rig);
    EXPECT_NEAR(p.x, seat.spot.x, 1e-5f) << seat.seat;
    EXPECT_NEAR(p.z, seat.spot.z, 1e-5f) << seat.seat;
    EXPECT_TRUE(rig->striker->IsLineDrawingEnabled());
    EXPECT_FALSE(rig->striker->IsCollisionWithDisc()) << seat.seat;
    // The aim points from the spot towards the centre.
    const engine::Vec3 inward = glm::normalize(centre - p);
    // For unit vectors the dot product is the cosine of the angle between them, so 0.99 allows
    // about 8 degrees. The length check below is what makes that reading valid.
    EXPECT_GT(glm::dot(rig->arrow->dir, inward), 0.99f) << seat.seat;
    EXPECT_NEAR(glm::length(rig->arrow->dir), 1.0f, 1e-5f);
  }
  // One event for each of the four seats; the Reset in the fixture's SetUp came before the
  // subscription and is not counted.
  EXPECT_EQ(resets, 4);
}

class StrikerOverlap : public ShotTest {
 protected:
  // Puts `disc` on seat 0's baseline at z = 0 and the striker `gap` beyond touching it.
  void PlaceBeside(DiscPhysicsObjectScript& disc, float gap) {
    // Disc and striker share this x, so the distance between their centres is just the z of the
    // drag. A gap of -0.01 brings them 0.01 closer than the sum of their radii, an overlap; 0.01
    // leaves a slit between them.
    const float x = rig->context.anchors.StrikerDefaultPosition0.x;
    disc.SetPosition(FixVector3(engine::Vec3(x, 0.0f, 0.0f)));
    const float touching = rig->Body().OriginalRadius().ToFloat() + disc.OriginalRadius().ToFloat();
    rig->drag.OnDragEvent.Raise(engine::Vec3(x, 0.0f, touching + gap));
  }
  // Besides returning the flag, it checks that the error symbol, the context's error state and the
  // hiding of the arrow's lines agree with it, so each call covers all of them.
  bool Flagged() const {
    const bool flag = rig->striker->IsCollisionWithDisc();
    EXPECT_EQ(rig->errorSymbol->activeSelf(), flag);
    EXPECT_EQ(rig->context.strikerPositionError, flag);
    EXPECT_EQ(rig->arrow->ShowLinRenderers(), !flag);
    return flag;
  }
};

TEST_F(StrikerOverlap, AnOverlappingSpotIsFlaggedAndMovingClearClearsIt) {
  EXPECT_FALSE(Flagged());
  DiscPhysicsObjectScript& disc = *rig->scene.world->Discs[1];
  PlaceBeside(disc, -0.01f);
  EXPECT_TRUE(Flagged());
  PlaceBeside(disc, 0.01f);
  EXPECT_FALSE(Flagged());
}

// A potted, invisible body still counts by its position, so a spot that looks free can be refused.
TEST_F(StrikerOverlap, PottedBodiesBlockASpotToo) {
  DiscPhysicsObjectScript& disc = *rig->scene.world->Discs[1];
  disc.SetIsPotted(true);
  disc.SetVisible(false);
  PlaceBeside(disc, -0.01f);
  EXPECT_TRUE(Flagged());
}

TEST_F(StrikerOverlap, NoCheckWhileTheArrowIsOffOrForTheOpponentsStriker) {
  DiscPhysicsObjectScript& disc = *rig->scene.world->Discs[1];
  // Set before the drag, since the drag triggers the check. The same 0.01 overlap is flagged in
  // the tests above, so only this setting makes the difference.
  rig->striker->isOpponentStriker = true;
  PlaceBeside(disc, -0.01f);
  EXPECT_FALSE(rig->striker->IsCollisionWithDisc());
  EXPECT_FALSE(rig->context.strikerPositionError);
}

class StrikerShot : public ShotTest {
 protected:
  void SetUp() override {
    ShotTest::SetUp();
    strikes = rig->striker->OnStrikeEvent.Subscribe([this] { ++strikeEvents; });
    // Raw values with low bits set everywhere, so the transport form must round them.
    for (DiscPhysicsObjectScript* d : rig->scene.world->Discs) {
      FixVector3 p = d->Position();
      p.x = Fixed::FromRaw(p.x.RawValue() + 0x1234567);
      p.z = Fixed::FromRaw(p.z.RawValue() - 0x7654321);
      d->SetPositionWithoutDispatch(p);
    }
  }
  // Returns copies in the order of Discs, so a snapshot outlives the shot and index i matches
  // entry i of a sent position list.
  std::vector<FixVector3> Positions() const {
    std::vector<FixVector3> out;
    for (const DiscPhysicsObjectScript* d : rig->scene.world->Discs) out.push_back(d->Position());
    return out;
  }
  int strikeEvents = 0;
  engine::Subscription strikes;
};

TEST_F(StrikerShot, ALocalShotRoundsEveryValueAndSendsExactlyTheRoundedValues) {
  const std::vector<FixVector3> before = Positions();
  const FixVector3 force(Fixed(2.5f), Fixed(1.0f), Fixed(-0.3f));  // y is dropped
  // The raw x and z each need 33 significant bits, more than the 24 a float holds, so the
  // transport form must change them; the raw y of 7 passes unchanged.
  const FixVector3 contact = FixVector3::FromRaw(0x1'2345'6789, 0x7, -0x2'3456'789A);
  rig->striker->AddForce(force, contact, true);

  ASSERT_EQ(rig->sender.strikes.size(), 1u);
  const testing::SentStrike& sent = rig->sender.strikes[0];
  ASSERT_EQ(sent.positions.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    const DiscPhysicsObjectScript& d = *rig->scene.world->Discs[i];
    // Three things must agree: the body now sits at the rounded old position, the message carries
    // that position in transport form, and converting the message back gives exactly where the
    // body sits.
    EXPECT_EQ(d.Position(), RoundTrip(before[i])) << i;
    EXPECT_NE(d.Position(), before[i]) << i;  // the fixture's low bits are gone
    EXPECT_EQ(sent.positions[i].Position, before[i].ToVector3Raw()) << i;
    EXPECT_EQ(FixVector3::FromRaw(sent.positions[i].Position), d.Position()) << i;
    EXPECT_EQ(sent.positions[i].isPotted, d.IsPotted()) << i;
    // The striker is left out because the shot has just given it a velocity; no step has run yet,
    // so the others are still at rest.
    if (&d != &rig->Body()) {
      EXPECT_EQ(d.Velocity(), FixVector3()) << i;
    }
  }
  EXPECT_FALSE(sent.isBD);
  EXPECT_EQ(FixVector3::FromRaw(sent.strikerPosition), rig->Body().Position());
  EXPECT_EQ(sent.collisionPoint, contact.ToVector3Raw());
  EXPECT_EQ(sent.force.y, 0.0f);
  EXPECT_EQ(rig->scene.world->CollisionPoint(), RoundTrip(contact));
  // The force becomes the striker's velocity directly, rounded and with y cleared: (2.5, 1.0,
  // -0.3) gives (2.5, 0, -0.3) in rounded form.
  FixVector3 expected = RoundTrip(force);
  expected.y = Fixed::Zero;
  EXPECT_EQ(rig->Body().Velocity(), expected);
  EXPECT_EQ(strikeEvents, 1);
  EXPECT_TRUE(rig->context.bForceApplied);
  EXPECT_EQ(rig->context.forcesApplied, 1);
  EXPECT_FALSE(rig->scene.world->IsPaused());
}

TEST_F(StrikerShot, AShotNotSentStillRoundsTheStrikerButLeavesTheOtherBodies) {
  const std::vector<FixVector3> before = Positions();
  rig->striker->AddForce(FixVector3(Fixed(1.0f), Fixed::Zero, Fixed::Zero), FixVector3(), false);
  EXPECT_TRUE(rig->sender.strikes.empty());
  for (std::size_t i = 0; i < before.size(); ++i) {
    const DiscPhysicsObjectScript* d = rig->scene.world->Discs[i];
    // Without a message there is no other device to agree with on the discs, so they keep their
    // low bits; only the striker is rounded.
    EXPECT_EQ(d->Position(), d == &rig->Body() ? RoundTrip(before[i]) : before[i]) << i;
  }
}

// The receiving device places every body from the message and plays the same shot to
// the same raw state as the shooter, even from a board that disagreed before.
TEST_F(StrikerShot, AReceivedShotEndsBitForBitWhereTheShootersEnds) {
  // The second board gets its own root name to keep its objects apart from the first board's. The
  // frame below runs Start on its new components, which has to happen before Reset.
  ShotRig other(board, "OtherBoard");
  engine.Frame(0.0);
  other.striker->Reset();
  // Moves one disc out of agreement, so the boards can only end alike if the message's positions
  // are applied before the shot is played.
  other.scene.world->Discs[3]->SetPosition(FixVector3(engine::Vec3(1.0f, 0.0f, 1.0f)));

  rig->striker->ApplyDrag(engine::Vec3(0.0f, 0.0f, 0.35f));
  rig->arrow->SetRotation(-4.0f);
  rig->arrow->AddForceAndSetToDefault(0.9f);
  ASSERT_EQ(rig->sender.strikes.size(), 1u);
  const testing::SentStrike sent = rig->sender.strikes[0];
  other.striker->OnStrike(sent.strikerPosition, sent.collisionPoint, sent.force, sent.positions,
                          *other.scene.world);
  EXPECT_EQ(other.striker->collisionPoint, rig->scene.world->CollisionPoint());
  EXPECT_EQ(other.Body().Velocity(), rig->Body().Velocity());

  const int steps = rig->PlayToRest();
  // Both boards must also come to rest after the same number of steps, not merely in the same
  // place.
  EXPECT_EQ(other.PlayToRest(), steps);
  EXPECT_GT(steps, 10);
  bool moved = false;
  for (std::size_t i = 0; i < rig->scene.world->Discs.size(); ++i) {
    const DiscPhysicsObjectScript& a = *rig->scene.world->Discs[i];
    const DiscPhysicsObjectScript& b = *other.scene.world->Discs[i];
    EXPECT_EQ(a.Position(), b.Position()) << i;
    EXPECT_EQ(a.IsPotted(), b.IsPotted()) << i;
    // Compares each disc other than the striker with where the message placed it, so the test
    // cannot pass on a shot that hit nothing.
    moved = moved ||
            (&a != &rig->Body() && a.Position() != FixVector3::FromRaw(sent.positions[i].Position));
  }
  EXPECT_TRUE(moved) << "the shot should have broken the rack";
}

TEST_F(StrikerShot, ReceivedPositionsPlaceListedBodiesOnlyAndLeaveJammersHidden) {
  physics::CollisionScript& world = *rig->scene.world;
  std::vector<DiscPositionAndPotStatus> list;
  for (const DiscPhysicsObjectScript* d : world.Discs)
    list.push_back({d->Position().ToVector3Raw(), false});
  list[1].isPotted = true;
  list[2].Position = FixVector3(engine::Vec3(0.5f, 0.0f, -1.0f)).ToVector3Raw();

  // Jammers (at the end of Discs) are always sent as not potted: they stay hidden.
  rig->striker->OnStrike({}, {}, engine::Vec3(0.0f), list, world);
  EXPECT_TRUE(world.Discs[1]->IsPotted());
  EXPECT_FALSE(world.Discs[1]->Visible());
  EXPECT_EQ(world.Discs[2]->Position(), FixVector3::FromRaw(list[2].Position));
  for (const DiscPhysicsObjectScript* j : rig->scene.jammers) EXPECT_FALSE(j->Visible());

  // A shorter list leaves the bodies past its end alone, and the shot is still played.
  world.Discs.back()->SetPosition(FixVector3(engine::Vec3(2.0f, 0.0f, 2.0f)));
  // Only entries 0 to 2 remain, so the last body, moved to (2, 0, 2) just above, is not listed and
  // must stay there.
  list.resize(3);
  const FixVector3 force(Fixed(1.5f), Fixed::Zero, Fixed::Zero);
  rig->striker->OnStrike({}, {}, force.ToVector3Raw(), list, world);
  EXPECT_EQ(world.Discs.back()->Position(), FixVector3(engine::Vec3(2.0f, 0.0f, 2.0f)));
  EXPECT_EQ(rig->Body().Velocity(), RoundTrip(force));
  // Each OnStrike raises the strike event once, the zero-force one included. Nothing goes to the
  // sender, since a received shot that was sent on again would be echoed between devices.
  EXPECT_EQ(strikeEvents, 2);
  EXPECT_TRUE(rig->sender.strikes.empty());
}

TEST_F(StrikerShot, ABotsShotIsSentRoundedAndNotPlayed) {
  const std::vector<FixVector3> before = Positions();
  const FixVector3 force(Fixed(2.0f), Fixed::Zero, Fixed(0.5f));
  const FixVector3 contact(Fixed(1.0f), Fixed::Zero, Fixed(0.25f));
  rig->striker->DispatchToServerBD(force, contact, *rig->scene.world);
  ASSERT_EQ(rig->sender.strikes.size(), 1u);
  const testing::SentStrike& sent = rig->sender.strikes[0];
  EXPECT_TRUE(sent.isBD);
  EXPECT_EQ(sent.force, force.ToVector3Raw());
  EXPECT_EQ(sent.collisionPoint, contact.ToVector3Raw());
  for (std::size_t i = 0; i < before.size(); ++i) {
    // The bodies are rounded even though the shot is not played here, so this board already
    // matches the positions in the message.
    EXPECT_EQ(rig->scene.world->Discs[i]->Position(), RoundTrip(before[i])) << i;
  }
  EXPECT_EQ(rig->Body().Velocity(), FixVector3());
  EXPECT_EQ(strikeEvents, 0);
  EXPECT_FALSE(rig->context.bForceApplied);
}

TEST_F(ShotTest, TrailTakesAsManyColoursAsBothHaveAndPlaysOnlyForTrailStrikers) {
  FakeTrail trail(2);
  rig->striker->particleSystem = &trail;
  const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  rig->striker->SetTrailColors({red, green, blue});
  // The trail has two keys, so blue is left out. The single colour set next replaces only the
  // first key, and green stays in the second.
  EXPECT_EQ(trail.colors, (std::vector<engine::Color>{red, green}));
  rig->striker->SetTrailColors({blue});
  EXPECT_EQ(trail.colors, (std::vector<engine::Color>{blue, green}));
  // The striker keeps the list it was given, one colour, rather than the two keys the trail ends
  // up with.
  EXPECT_EQ(rig->striker->TrailColors().size(), 1u);

  rig->striker->ShowTrail();
  EXPECT_FALSE(trail.playing);
  rig->striker->IsTrail = true;
  // The shot itself has to start the trail; ShowTrail is not called between setting IsTrail and
  // the check.
  rig->striker->AddForce(FixVector3(Fixed(1.0f), Fixed::Zero, Fixed::Zero), FixVector3(), false);
  EXPECT_TRUE(trail.playing);
  rig->striker->Reset();
  EXPECT_FALSE(trail.playing);
  rig->striker->ShowTrail();
  EXPECT_TRUE(trail.playing);
}

}  // namespace
}  // namespace shot

namespace shot {
namespace {

// A shot leaves line drawing off and the striker elsewhere; the reset must bring the
// striker's reported position (what the arrow aims from) back to the seat's spot.
TEST_F(ShotTest, ResetAfterAShotReportsTheSpotToTheArrow) {
  const engine::Vec3 spot = rig->striker->TransformPosition();
  // Shot from the far end of the baseline: the last position the arrow heard of.
  rig->striker->ApplyDrag(spot + engine::Vec3(0.0f, 0.0f, 2.5f));
  // Makes sure the drag really moved the reported position; otherwise the checks after Reset would
  // pass on a value that never changed.
  ASSERT_GT(glm::distance(rig->striker->TransformPosition(), spot), 1.0f);
  rig->striker->SetIsLineDrawingEnabled(false);
  // Moves the body directly to stand for the place where a shot left it, away from both the spot
  // and the dragged position.
  rig->Body().SetPosition(FixVector3(engine::Vec3(1.0f, 0.0f, 2.0f)));
  rig->striker->Reset();
  const engine::Vec3 after = rig->striker->TransformPosition();
  EXPECT_NEAR(after.x, spot.x, 1e-4);
  EXPECT_NEAR(after.z, spot.z, 1e-4);
  // The arrow stands right behind the spot, on the line of its aim.
  const engine::Vec3 arrow = rig->arrow->transform().position();
  EXPECT_NEAR(arrow.z, spot.z, 1e-3);
  // Height is left out by comparing x and z only. The z check above puts the arrow level with the
  // spot, so this one bounds how far it stands off along x.
  EXPECT_LT(glm::distance(engine::Vec2(arrow.x, arrow.z), engine::Vec2(spot.x, spot.z)), 2.0f);
}

}  // namespace
}  // namespace shot
