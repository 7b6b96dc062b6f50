// The rules of one simulation step, each on a small hand-built board.
#include <gtest/gtest.h>

#include <vector>

#include "physics/collision_script.h"
#include "physics_test_world.h"

namespace physics {
namespace {

using testing::F;
using testing::TestWorld;
using testing::V;

const Fixed kStandardFriction(0.985f);

TEST(CollisionStep, LoneDiscMovesATenthThenSlowsUntilTheRestCheckStopsIt) {
  TestWorld t;
  auto& d = t.Add(DiscType::White, 0, 0);
  t.Start();
  t.world->SetFrictionValue(kStandardFriction);
  const FixVector3 v0 = V(2.0f, -1.0f);
  d.SetVelocity(v0);

  t.world->Step();
  EXPECT_EQ(d.Position(), (v0 * F(0.1f)) * Fixed::One);
  EXPECT_EQ(d.Velocity(), v0 * kStandardFriction);
  EXPECT_TRUE(d.IsVelocityDeclining());

  // Run until the rest check fires; the step that stops the disc does not move it.
  FixVector3 before;
  int steps = 1;
  while (d.Velocity() != FixVector3() && steps < 1000) {
    before = d.Position();
    const FixVector3 v = d.Velocity();
    t.world->Step();
    ++steps;
    if (d.Velocity() == FixVector3()) {
      EXPECT_LT(v.magnitudeFast(), F(0.05f));
      EXPECT_EQ(d.Position(), before);
    } else {
      EXPECT_GE(v.magnitudeFast(), F(0.05f));
    }
  }
  EXPECT_EQ(d.Velocity(), FixVector3());
  EXPECT_TRUE(t.world->IsAtRest());
  // Speed 2.236 decays by 0.985 per step to below 0.2236: about 152 steps.
  EXPECT_NEAR(steps, 152, 3);
}

TEST(CollisionStep, VelocityBelowFixedResolutionStopsInsteadOfCreepingForever) {
  TestWorld t;
  auto& d = t.Add(DiscType::Black, 1, 1);
  t.Start();
  // Its square rounds to zero, so it reads as speed zero and is never "declining"; the
  // product rounding toward negative infinity would move it one raw unit every step.
  d.SetVelocity(FixVector3::FromRaw(-5, 0, -3));
  ASSERT_FALSE(d.IsVelocityDeclining());
  const FixVector3 start = d.Position();

  t.world->Step();
  EXPECT_EQ(d.Velocity(), FixVector3());
  EXPECT_EQ(d.Position(), start);
  EXPECT_TRUE(t.world->IsAtRest());
}

TEST(CollisionStep, HeadOnEqualMassesExchangeThenBothKeep95Percent) {
  std::vector<std::pair<WorldSound, float>> sounds;
  WorldServices services;
  services.PlayAudio = [&](WorldSound s, float v) { sounds.emplace_back(s, v); };
  TestWorld t(ThreadMode::Synchronous, services);
  auto& mover = t.Add(DiscType::White, 0, 0);
  auto& resting = t.Add(DiscType::Black, 0.55f, 0);
  t.Start();
  mover.SetVelocity(V(2.0f, 0.0f));

  t.world->Step();
  // The mover hands its whole (normal) velocity over and stops dead.
  EXPECT_EQ(mover.Velocity(), FixVector3());
  // The struck disc leaves with the mover's speed after friction, times 0.95, then its own
  // friction when the loop reaches it.
  const float expected = 2.0f * 0.98f * 0.95f * 0.98f;
  EXPECT_NEAR(resting.Velocity().x.ToFloat(), expected, 1e-4f);
  EXPECT_EQ(resting.Velocity().z, Fixed::Zero);
  EXPECT_TRUE(resting.IsVelocityDeclining());
  // The mover was put back exactly touching, on the line of centres.
  EXPECT_NEAR(mover.Position().x.ToFloat(), 0.55f - 0.4f, 1e-6f);

  t.engine.jobs().RunAll();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].first, WorldSound::Disc);
  EXPECT_NEAR(sounds[0].second, resting.Velocity().magnitude().ToFloat() / 10.0f, 1e-6f);
}

TEST(CollisionStep, WallBouncesOutwardMoversAndPushesReturningOnesIn) {
  TestWorld t;
  auto& out = t.Add(DiscType::White, 4.85f, 0.0f);
  auto& back = t.Add(DiscType::Black, 0.0f, 5.05f);
  t.Start();
  const Fixed f = t.world->FrictionValue();
  const FixVector3 vOut = V(1.0f, 0.5f);
  const FixVector3 vBack = V(0.1f, -0.2f);
  out.SetVelocity(vOut);
  back.SetVelocity(vBack);
  const FixVector3 outStart = out.Position();
  const FixVector3 backStart = back.Position();

  t.world->Step();

  // Outward across x = 5: step back 0.15 of the velocity, reverse x, keep z, lose 2.5 %.
  const FixVector3 moved = outStart + (vOut * F(0.1f)) * Fixed::One;
  const FixVector3 slowed = vOut * f;
  EXPECT_EQ(out.Position(), moved - (slowed * F(0.15f)) * Fixed::One);
  EXPECT_EQ(out.Velocity(), FixVector3(-slowed.x, Fixed::Zero, slowed.z) * F(0.975f));

  // Already coming back across z = 5: pushed 0.4 of its velocity further in, no bounce.
  const FixVector3 backMoved = backStart + (vBack * F(0.1f)) * Fixed::One;
  const FixVector3 backSlowed = vBack * f;
  EXPECT_EQ(back.Position(), backMoved + (backSlowed * F(0.4f)) * Fixed::One);
  EXPECT_EQ(back.Velocity(), backSlowed);
}

TEST(CollisionStep, PocketCapturesOnceAndReportsOnTheMainThread) {
  int counted = 0, told = 0, raised = 0;
  std::vector<WorldSound> sounds;
  WorldServices services;
  services.IncrementPottedDiscsCount = [&] { ++counted; };
  services.OnPotted = [&](DiscPhysicsObjectScript&, CollisionScript&) { ++told; };
  services.PlayAudio = [&](WorldSound s, float) { sounds.push_back(s); };
  TestWorld t(ThreadMode::Synchronous, services);
  auto& d = t.Add(DiscType::White, 0, 0);
  auto& first = t.AddPocket(0.0f, 0.1f);
  t.AddPocket(0.0f, -0.1f);  // within reach as well
  t.Start();
  engine::Subscription s = t.world->OnDiscPottedEvent.Subscribe(
      [&](DiscPhysicsObjectScript& disc, DiscPhysicsObjectScript& pocket) {
        ++raised;
        EXPECT_EQ(&disc, &d);
        EXPECT_EQ(&pocket, &first);
        EXPECT_EQ(told, 1);  // after the rules
      });
  d.SetVelocity(V(0.5f, 0.0f));

  t.world->Step();
  EXPECT_TRUE(d.IsPotted());
  EXPECT_EQ(t.world->PottedDiscs(), std::vector<DiscPhysicsObjectScript*>{&d});
  EXPECT_EQ(counted + told + raised, 0);  // nothing above the physics runs in the step

  const FixVector3 velocity = d.Velocity();
  t.world->Step();  // a potted body takes no further part
  EXPECT_EQ(d.Velocity(), velocity);
  EXPECT_EQ(t.world->PottedDiscs().size(), 1u);

  t.engine.jobs().RunAll();
  EXPECT_EQ(counted, 1);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(d.Position(), first.Position());
  EXPECT_EQ(d.PocketPosition, first.Position().ToVector3());
  EXPECT_EQ(sounds, std::vector<WorldSound>{WorldSound::Pot});
}

TEST(CollisionStep, JammerIsNeverMovedByItsOwnVelocity) {
  TestWorld t;
  auto& d = t.Add(DiscType::White, 0, 0);
  auto& jammer = t.Add(DiscType::Jammer, 0.55f, 0, 0.2f, 50.0f, true);
  t.Start();
  jammer.SetIsEnabled(true);  // placed on its pocket by the jammer logic
  d.SetVelocity(V(2.0f, 0.0f));
  const FixVector3 jammerStart = jammer.Position();

  t.world->Step();
  // It took part in the exchange with its own mass ...
  const FixVector3 hit = jammer.Velocity();
  EXPECT_GT(hit.x, Fixed::Zero);
  EXPECT_LT(hit.x.ToFloat(), 2.0f * 2.0f * 5.5f / 55.5f);
  EXPECT_LT(d.Velocity().x, Fixed::Zero);  // the light disc bounces back
  // ... and only the overlap correction, by its inverse mass, may have nudged it.
  EXPECT_NEAR(jammer.Position().x.ToFloat(), jammerStart.x.ToFloat(), 0.01f);

  const FixVector3 placed = jammer.Position();
  for (int i = 0; i < 20; ++i) t.world->Step();
  EXPECT_EQ(jammer.Position(), placed);
  EXPECT_LT(jammer.Velocity().x, hit.x);  // friction still slows it
}

TEST(CollisionStep, StrikerSnapsToThePredictedContactOnlyBeforeItsFirstContact) {
  struct Case {
    const char* what;
    DiscType kind;
    FixVector3 point;
    bool snaps;
  };
  // After the move the body is at (0.2, 0) with squared speed 4: snap distance 0.24.
  const Case cases[] = {
      {"striker near the point", DiscType::Striker, V(0.3f, 0.05f), true},
      {"striker too far", DiscType::Striker, V(0.5f, 0.0f), false},
      {"not the striker", DiscType::White, V(0.3f, 0.05f), false},
  };
  for (const Case& c : cases) {
    TestWorld t;
    auto& d = t.Add(c.kind, 0, 0);
    t.Start();
    t.world->SetCollisionPoint(c.point);
    d.SetVelocity(V(2.0f, 0.0f));
    t.world->Step();
    EXPECT_EQ(d.Position() == c.point, c.snaps) << c.what;
    EXPECT_EQ(t.world->FirstHit(), !c.snaps) << c.what;
  }

  // A contact clears the snap: the point is no longer where the striker is headed.
  TestWorld t;
  auto& striker = t.Add(DiscType::Striker, 0, 0);
  t.Add(DiscType::White, 0.55f, 0);
  t.Start();
  t.world->SetCollisionPoint(V(-3.0f, 0.0f));
  striker.SetVelocity(V(2.0f, 0.0f));
  t.world->Step();
  EXPECT_FALSE(t.world->FirstHit());
}

TEST(CollisionStep, ReplayPauseKeepsSteppingButStopsMovingTheScene) {
  TestWorld t;
  auto& d = t.Add(DiscType::White, 0, 0);
  t.Start();
  d.SetVelocity(V(2.0f, 0.0f));
  t.world->SetIsReplayPause(true);
  t.FixedStep();
  t.FixedStep();
  EXPECT_GT(d.Position().x, Fixed::Zero);
  EXPECT_EQ(d.transform().position(), engine::Vec3(0.0f));

  t.world->SetIsReplayPause(false);
  t.FixedStep();  // maps the state of the last step, then steps again
  EXPECT_GT(d.transform().position().x, 0.3f);
}

TEST(CollisionStep, CoincidentCentresPartAlongXTheSameWayEveryTime) {
  // Two bodies on one spot have no line of centres; dividing by its zero length would
  // fail. They are parted along +x instead, identically on every run.
  auto run = [] {
    TestWorld t;
    auto& a = t.Add(DiscType::White, 1, 1);
    auto& b = t.Add(DiscType::Striker, 1, 1, 0.3f, 15.0f);
    t.Start();
    b.SetVelocity(V(0.0f, 1.0f));  // meets `a`, at rest, on the very same spot
    const FixVector3 start = a.Position();
    EXPECT_NO_THROW(t.world->Step());
    return std::vector<FixVector3>{start, a.Position(), b.Position(), a.Velocity(), b.Velocity()};
  };
  const std::vector<FixVector3> first = run();
  EXPECT_EQ(run(), first);
  // Apart by (nearly) the sum of the radii, across x.
  EXPECT_NEAR((first[1].x - first[2].x).ToFloat(), 0.5f, 0.02f);

  // Both at rest on one spot: only the overlap correction runs, and it parts them too.
  TestWorld t;
  auto& a = t.Add(DiscType::White, 0, 0);
  auto& b = t.Add(DiscType::Black, 0, 0);
  t.Start();
  FixVector3 va, vb;
  EXPECT_NO_THROW(t.world->ResolveCollision(a, b, va, vb, true));
  EXPECT_EQ(va, FixVector3());
  EXPECT_EQ(vb, FixVector3());
  EXPECT_NEAR((a.Position().x - b.Position().x).ToFloat(), 0.4f, 1e-6f);
  EXPECT_EQ(a.Position().z, b.Position().z);
}

TEST(CollisionWorld, ResetRestoresEveryBodyAndTheStriker) {
  struct CountingStriker : WorldStriker {
    int resets = 0;
    void Reset() override { ++resets; }
  } striker;
  TestWorld t;
  auto& a = t.Add(DiscType::White, 1, 0);
  auto& b = t.Add(DiscType::Black, 2, 0);
  t.Start();
  t.world->Striker = &striker;
  a.SetPositionWithoutDispatch(V(3, 3));
  b.SetIsPotted(true);
  b.SetVisible(false);

  t.world->Reset();
  EXPECT_EQ(a.Position(), a.OriginalPosition());
  EXPECT_FALSE(b.IsPotted());
  EXPECT_TRUE(b.Visible());
  EXPECT_EQ(striker.resets, 1);
  EXPECT_TRUE(t.world->IsResetPending());
  t.FixedStep();  // cleared by the next potted-disc update
  EXPECT_FALSE(t.world->IsResetPending());
}

TEST(CollisionWorld, IsCircleBrokenByPottingOrByAFarMove) {
  TestWorld t;
  auto& white = t.Add(DiscType::White, 0, 0);
  auto& black = t.Add(DiscType::Black, 1, 0);
  t.Start();
  EXPECT_FALSE(t.world->IsCircleBroken(DiscType::White));

  white.SetPositionWithoutDispatch(V(0.79f, 0.0f));  // within four radii (0.8)
  EXPECT_FALSE(t.world->IsCircleBroken(DiscType::White));
  white.SetPositionWithoutDispatch(V(0.81f, 0.0f));
  EXPECT_TRUE(t.world->IsCircleBroken(DiscType::White));
  EXPECT_FALSE(t.world->IsCircleBroken(DiscType::Black));

  black.SetIsPotted(true);
  EXPECT_TRUE(t.world->IsCircleBroken(DiscType::Queen));
}

TEST(CollisionWorld, MapsTheBoardFrameToTheMovedTurnedAndScaledDisplay) {
  TestWorld t;
  t.Add(DiscType::Queen, 0, 0);  // the board centre
  auto& d = t.Add(DiscType::White, 1, 0);
  t.Start();
  t.world->QueenDisc = t.world->Discs[0];
  t.world->transform().SetPosition(engine::Vec3(10.0f, 0.0f, 0.0f));
  t.world->transform().SetLocalScale(engine::Vec3(0.5f));
  t.world->RotationY = 90.0f;

  // (1, 0, 0) turned 90 degrees about the centre is (0, 0, -1); then halved and moved.
  const engine::Vec3 p = t.world->getTransformPosition(d.Position());
  EXPECT_NEAR(p.x, 10.0f, 1e-5f);
  EXPECT_NEAR(p.z, -0.5f, 1e-5f);
  const engine::Vec3 q = t.world->ConvertToTransformPosition(engine::Vec3(1.0f, 0.0f, 0.0f));
  EXPECT_NEAR(q.x, 10.5f, 1e-5f);
  EXPECT_NEAR(q.z, 0.0f, 1e-5f);

  t.FixedStep();
  EXPECT_NEAR(d.transform().position().z, -0.5f, 1e-5f);
}

TEST(CollisionWorld, PottedBodiesSinkInTurnAndHideAfterTheirWait) {
  TestWorld t;
  auto& first = t.Add(DiscType::White, 0, 0);
  auto& second = t.Add(DiscType::Black, 1, 0);
  t.Start();
  first.SetIsPotted(true);
  second.SetIsPotted(true);

  int steps = 0;
  while (first.Visible() && steps < 100) {
    t.FixedStep();
    ++steps;
    if (first.VisibleWaitCount() > 0.0f && first.Visible()) {
      // While the first waits at the bottom, the second may not sink any further.
      const float y = second.transform().position().y;
      t.FixedStep();
      ++steps;
      if (first.Visible()) {
        EXPECT_EQ(second.transform().position().y, y);
      }
    }
  }
  EXPECT_FALSE(first.Visible());
  EXPECT_FALSE(first.IsEnabled());
  // 0.3 deep at 2.5 per second is 6 steps, then 0.15 s of waiting and one to hide.
  EXPECT_NEAR(steps, 6 + 8 + 1, 1);
  EXPECT_LE(first.Position().y.ToFloat(), -0.3f + 1e-6f);
  EXPECT_TRUE(second.Visible());
}

}  // namespace
}  // namespace physics
