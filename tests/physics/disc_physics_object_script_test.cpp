/*
 * Drives disc bodies directly through their setters and checks what creation measures and how
 * velocity, visibility, reset and position events respond; a last test covers the highlight
 * script, which waits before enabling another component. The disc setters take effect at once, so
 * those tests never step the world. Start() is called only in the two tests that depend on it, for
 * hidden jammers and for an animation that begins disabled.
 */
#include "physics/disc_physics_object_script.h"

#include <gtest/gtest.h>

#include <vector>

#include "physics/disc_highlight_animation_script.h"
#include "physics_test_world.h"

namespace physics {
namespace {

using testing::TestWorld;
using testing::V;

TEST(DiscPhysicsObjectScript, CreationMeasuresRadiusPlaceAndMass) {
  TestWorld t;
  engine::GameObject& o = engine::GameObject::Create("Disc");
  o.transform().SetPosition(engine::Vec3(1.5f, 0.0f, -2.0f));
  o.transform().SetLocalScale(engine::Vec3(2.0f, 1.0f, 2.0f));
  o.AddComponent<ShapeRenderer>(engine::Vec3(0.4f, 0.1f, 0.4f));
  DiscPhysicsObjectScript::Authored a;
  a.massValue = 15.0f;
  // Added last, because the disc takes its place, scale and drawn size from the object as it is
  // created; the checks below run without Start().
  auto& disc = o.AddComponent<DiscPhysicsObjectScript>(a);

  // The shape is 0.4 wide and the x scale is 2, so it is drawn 0.8 wide and the radius is 0.4.
  EXPECT_EQ(disc.Radius(), Fixed(0.4f));  // half the drawn width, scale included
  EXPECT_EQ(disc.OriginalRadius(), disc.Radius());
  EXPECT_EQ(disc.Position(), FixVector3(engine::Vec3(1.5f, 0.0f, -2.0f)));
  EXPECT_EQ(disc.OriginalPosition(), disc.Position());
  EXPECT_EQ(disc.OriginalScaleX(), Fixed(2.0f));
  EXPECT_EQ(disc.Mass, Fixed(15.0f));

  // Later edits of the radius never touch the original.
  disc.SetRadius(Fixed(1));
  disc.UpdatePositionValues();
  EXPECT_EQ(disc.OriginalRadius(), Fixed(0.4f));
}

// The flag compares the new speed with the one it replaces, ignoring direction: (3, 4) and (-4, 3)
// both have speed 5. A drop to exactly zero does not count as declining.
TEST(DiscPhysicsObjectScript, VelocityDecliningOnlyWhenSpeedDrops) {
  struct Case {
    const char* what;
    FixVector3 before, after;
    bool declining;
  };
  const FixVector3 v = V(3.0f, 4.0f);
  // In the raw cases, 10 << 32 is the value 10 and 65536 is 2^-16, whose square is 2^-32, a single
  // raw unit. Near speed 10 that changes the root by only about a twentieth of a raw unit, which
  // rounding removes.
  const std::vector<Case> cases = {
      {"same speed, other direction", v, V(-4.0f, 3.0f), false},
      {"to zero", v, FixVector3(), false},
      {"0.98 of it", v, v * Fixed(0.98f), true},
      {"faster", v, v * Fixed(2), false},
      {"from rest", FixVector3(), v, false},
      // Speeds compare after the square root, rounded: a square one raw unit lower can
      // have the same speed, while one raw unit less speed is declining.
      {"square 1 raw lower, same speed", FixVector3::FromRaw(int64_t{10} << 32, 0, 65536),
       FixVector3::FromRaw(int64_t{10} << 32, 0, 0), false},
      {"speed 1 raw lower", FixVector3::FromRaw(int64_t{10} << 32, 0, 0),
       FixVector3::FromRaw((int64_t{10} << 32) - 1, 0, 0), true},
  };
  TestWorld t;
  auto& d = t.Add(DiscType::White, 0, 0);
  for (const Case& c : cases) {
    // One disc serves all the cases, so this call replaces the speed left by the previous case;
    // the flag is read only after the second call.
    d.SetVelocity(c.before);
    d.SetVelocity(c.after);
    EXPECT_EQ(d.IsVelocityDeclining(), c.declining) << c.what;
    EXPECT_EQ(d.Velocity(), c.after) << c.what;
  }
}

TEST(DiscPhysicsObjectScript, VisibleSwitchesSimulationAndDrawingByKind) {
  struct Case {
    DiscType kind;
    bool jammer;
    bool enabledAfterHide;
    bool drawnAfterHide;
  };
  const Case cases[] = {
      {DiscType::White, false, false, false},
      {DiscType::Queen, false, false, false},
      {DiscType::Striker, false, false, true},  // leaves the simulation, stays drawn
      {DiscType::Jammer, true, true, false},    // its IsEnabled belongs to the jammer logic
  };
  for (const Case& c : cases) {
    TestWorld t;
    auto& d = t.Add(c.kind, 0, 0, 0.2f, 5.5f, c.jammer);
    // Enabled beforehand so that the jammer row proves hiding leaves its flag alone, rather than
    // finding it already off.
    d.SetIsEnabled(true);
    auto* renderer = d.gameObject().GetComponent<ShapeRenderer>();
    // A non-zero count shows both halves of the rule: hiding keeps it, showing clears it.
    d.SetVisibleWaitCount(0.1f);

    d.SetVisible(false);
    EXPECT_EQ(d.IsEnabled(), c.enabledAfterHide) << static_cast<int>(c.kind);
    EXPECT_EQ(renderer->IsShown(), c.drawnAfterHide) << static_cast<int>(c.kind);
    EXPECT_FLOAT_EQ(d.VisibleWaitCount(), 0.1f);

    d.SetVisible(true);
    EXPECT_TRUE(d.IsEnabled());
    EXPECT_TRUE(renderer->IsShown());
    EXPECT_EQ(d.VisibleWaitCount(), 0.0f);
  }
}

TEST(DiscPhysicsObjectScript, ResetReturnsToStartButLeavesJammerHidden) {
  TestWorld t;
  auto& disc = t.Add(DiscType::Black, 1, 1);
  auto& jammer = t.Add(DiscType::Jammer, 2, 2, 0.3f, 50.0f, true);
  t.Start();  // the world hides its jammers
  jammer.SetIsEnabled(false);
  // Both bodies are disturbed in the same way, so the differences after Reset() come from one
  // being a jammer.
  for (auto* d : {&disc, &jammer}) {
    d->SetPositionWithoutDispatch(V(4, 4));
    d->SetVelocity(V(1, 0));
    d->SetIsPotted(true);
  }
  disc.SetVisible(false);

  int events = 0;
  engine::Subscription s = disc.OnPositionUpdatedEvent.Subscribe([&](engine::Vec3) { ++events; });
  for (auto* d : {&disc, &jammer}) d->Reset();

  EXPECT_EQ(disc.Position(), disc.OriginalPosition());
  EXPECT_EQ(disc.Velocity(), FixVector3());
  EXPECT_FALSE(disc.IsPotted());
  EXPECT_TRUE(disc.Visible());
  EXPECT_TRUE(disc.IsEnabled());
  EXPECT_EQ(events, 0);  // a reset places without the position event

  // A jammer still goes back to its starting place; only its hidden and disabled state is left as
  // it was.
  EXPECT_EQ(jammer.Position(), jammer.OriginalPosition());
  EXPECT_FALSE(jammer.Visible());
  EXPECT_FALSE(jammer.IsEnabled());
}

TEST(DiscPhysicsObjectScript, PositionEventOnlyWhileDispatching) {
  TestWorld t;
  auto& d = t.Add(DiscType::Striker, 0, 0);
  std::vector<engine::Vec3> seen;
  engine::Subscription s =
      d.OnPositionUpdatedEvent.Subscribe([&](engine::Vec3 p) { seen.push_back(p); });

  d.SetPosition(V(1.0f, 2.0f));
  d.SetDispatchingEnabled(false);
  d.SetPosition(V(3.0f, 4.0f));
  d.SetDispatchingEnabled(true);  // turning it back on raises nothing by itself
  d.SetPositionWithoutDispatch(V(5.0f, 6.0f));

  // Of the three moves only the first is reported. The other two still change the stored position,
  // so a listener can lag behind Position().
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], engine::Vec3(1.0f, 0.0f, 2.0f));
  EXPECT_EQ(d.Position(), V(5.0f, 6.0f));
}

TEST(DiscPhysicsObjectScript, ResetYPositionOnlyForPlayableBodies) {
  TestWorld t;
  auto& onBoard = t.Add(DiscType::White, 0, 0);
  auto& potted = t.Add(DiscType::White, 1, 0);
  auto& jammer = t.Add(DiscType::Jammer, 2, 0, 0.3f, 50.0f, true);
  // Lowers just the height, keeping x and z. Potted bodies sink below the board before they hide,
  // so lifting them back to zero would undo that.
  for (auto* d : {&onBoard, &potted, &jammer}) {
    FixVector3 p = d->Position();
    p.y = Fixed(-1);
    d->SetPositionWithoutDispatch(p);
  }
  potted.SetIsPotted(true);
  for (auto* d : {&onBoard, &potted, &jammer}) d->ResetYPosition();
  EXPECT_EQ(onBoard.Position().y, Fixed::Zero);
  EXPECT_EQ(potted.Position().y, Fixed(-1));
  EXPECT_EQ(jammer.Position().y, Fixed(-1));
}

TEST(DiscHighlightAnimationScript, StartsAnimationAfterItsRandomWait) {
  TestWorld t;
  engine::GameObject& o = engine::GameObject::Create("Highlight");
  auto& animation = o.AddComponent<ShapeRenderer>(engine::Vec3(1.0f));  // any component
  auto& highlight = o.AddComponent<DiscHighlightAnimationScript>(&animation);
  t.Start();
  EXPECT_FALSE(animation.enabled());  // disabled at start

  highlight.Play();
  // The wait varies between runs, so the expected step count is derived from the limit actually in
  // use. A wait of 0.3 s, for example, takes 15 steps plus one to switch on, 0.32 s in all.
  const float wait = highlight.WaitLimit();
  EXPECT_GE(wait, 0.1f);
  EXPECT_LE(wait, 0.5f);
  int steps = 0;
  // The cap of 100 steps is 2 s, well past the longest wait, so a highlight that never starts
  // fails the test instead of hanging it.
  while (!animation.enabled() && steps < 100) {
    t.FixedStep();
    ++steps;
  }
  EXPECT_TRUE(animation.enabled());
  // IsPlaying() covers the wait only: it is already false once the animation has been switched on.
  EXPECT_FALSE(highlight.IsPlaying());
  // The wait is counted in fixed steps of 0.02 s, one more to switch on.
  EXPECT_NEAR(steps * 0.02f, wait + 0.02f, 0.021f);

  // Stop() must switch the animation off even though the wait is over and IsPlaying() is false.
  highlight.Stop();
  EXPECT_FALSE(animation.enabled());
}

}  // namespace
}  // namespace physics
