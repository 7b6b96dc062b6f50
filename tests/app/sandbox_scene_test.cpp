// The shot sandbox as a player meets it, headless: the scripted finger drags the striker
// along its baseline, taps an aim and pulls the power knob; the shot plays on the real
// physics world and, once everything has rested, the striker is back on its spot with
// the power control on again. Also the sandbox's command-line flags.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "app/command_line.h"
#include "app/sandbox_scene.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/text.h"
#include "physics/collision_script.h"
#include "physics/disc_physics_object_script.h"
#include "screens/exit_alert_script.h"
#include "shot/arrow_script.h"
#include "shot/slider_script.h"
#include "shot/striker_script.h"

namespace app {
namespace {

template <typename T>
T& Part(engine::Engine& engine, const std::string& name) {
  engine::GameObject* object = engine.Find(name);
  T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
  if (component == nullptr) throw std::runtime_error("the sandbox has no " + name);
  return *component;
}

void RunFor(engine::Engine& engine, double seconds) {
  const int frames = static_cast<int>(std::lround(seconds * 60.0));
  for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
}

// The sandbox on a phone-sized screen, in virtual time as headless runs play it.
std::unique_ptr<SandboxScene> BuildSandbox(engine::Engine& engine, SandboxOptions options) {
  engine.input().SetScreenSize({540, 960});
  options.threadMode = physics::ThreadMode::Synchronous;
  return BuildSandboxScene(engine, options);
}

TEST(Sandbox, AScriptedFingerPlacesAimsAndShootsThenTheStrikerResets) {
  std::unique_ptr<SandboxScene> scene;
  engine::Engine engine(7);
  engine.input().SetScreenSize({540, 960});
  SandboxOptions options;
  options.aimDegrees = -12.0f;
  options.strikerShift = 1.2f;
  options.pull = 0.8f;
  options.threadMode = physics::ThreadMode::Synchronous;  // virtual time, as headless runs
  scene = BuildSandboxScene(engine, options);
  ASSERT_NE(scene, nullptr);

  auto& striker = Part<shot::StrikerScript>(engine, "Striker");
  auto& arrow = Part<shot::ArrowScript>(engine, "Arrow");
  auto& slider = Part<shot::SliderScript>(engine, "PowerSlider");
  physics::DiscPhysicsObjectScript& queen = Part<physics::DiscPhysicsObjectScript>(engine, "Queen");
  const engine::Vec3 queenStart = queen.Position().ToVector3();

  RunFor(engine, 0.15);
  const engine::Vec3 spot = striker.TransformPosition();
  EXPECT_TRUE(slider.IsEnabled());

  RunFor(engine, 0.5);  // dragged along the baseline: x stays, z moves by the shift
  EXPECT_NEAR(striker.TransformPosition().x, spot.x, 1e-4f);
  EXPECT_NEAR(striker.TransformPosition().z - spot.z, 1.2f, 0.02f);

  RunFor(engine, 0.25);  // the tap aimed the arrow
  EXPECT_NEAR(arrow.Rotation(), -12.0f, 0.5f);
  EXPECT_GT(arrow.CollidedDiscsCount(), 0) << "the aim meets the rack";

  RunFor(engine, 0.8);  // the knob was pulled and let go
  EXPECT_FALSE(slider.IsEnabled()) << "a shot is running";

  bool reset = false;
  for (int i = 0; i < 30 && !reset; ++i) {
    RunFor(engine, 0.5);
    reset = slider.IsEnabled();
  }
  ASSERT_TRUE(reset) << "the striker comes back within 15 s";
  EXPECT_NEAR(striker.TransformPosition().x, spot.x, 1e-4f);
  EXPECT_NEAR(striker.TransformPosition().z, spot.z, 1e-4f);
  EXPECT_GT(engine::math::Distance(queen.Position().ToVector3(), queenStart), 0.01f)
      << "the shot broke the rack";
  EXPECT_NEAR(arrow.Rotation(), 0.0f, 0.01f) << "aimed straight across again";
  // The preview runs straight across from the spot, not from where the striker stopped.
  const shot::ShotLine& path = arrow.StrikerLineRenderer;
  ASSERT_EQ(path.points.size(), 2u);
  EXPECT_NEAR(path.points[0].z, spot.z, 1e-3f);
  EXPECT_NEAR(path.points[1].z, spot.z, 1e-3f);
  EXPECT_GT(path.points[1].x, path.points[0].x);
}

// A striker that falls into a pocket keeps the speed it fell in with; the next shot
// must start from the spot, not slide back into the pocket.
TEST(Sandbox, APocketedStrikerComesBackAtRestOnItsSpot) {
  std::unique_ptr<SandboxScene> scene;
  engine::Engine engine(7);
  SandboxOptions options;
  options.aimDegrees = -12.0f;
  options.pull = 0.8f;
  scene = BuildSandbox(engine, options);
  ASSERT_NE(scene, nullptr);
  auto& striker = Part<shot::StrikerScript>(engine, "Striker");
  auto& slider = Part<shot::SliderScript>(engine, "PowerSlider");
  RunFor(engine, 0.15);
  const engine::Vec3 spot = striker.TransformPosition();
  RunFor(engine, 1.6);
  ASSERT_FALSE(slider.IsEnabled()) << "a shot is running";

  // The striker drops into a pocket while still moving fast.
  physics::DiscPhysicsObjectScript* body = striker.PhysicsObject();
  ASSERT_NE(body, nullptr);
  {
    const auto lock = Part<physics::CollisionScript>(engine, "CarromBoard").LockBodies();
    body->SetIsPotted(true);
    body->SetVisible(false);
    body->SetVelocity(physics::FixVector3(engine::Vec3(8.0f, 0.0f, 3.0f)));
  }
  bool reset = false;
  for (int i = 0; i < 30 && !reset; ++i) {
    RunFor(engine, 0.5);
    reset = slider.IsEnabled();
  }
  ASSERT_TRUE(reset);
  EXPECT_FALSE(body->IsPotted());
  EXPECT_EQ(body->Velocity(), physics::FixVector3());
  RunFor(engine, 2.0);  // nothing moves it off the spot before the next shot
  EXPECT_NEAR(striker.TransformPosition().x, spot.x, 1e-4f);
  EXPECT_NEAR(striker.TransformPosition().z, spot.z, 1e-4f);
  EXPECT_FALSE(body->IsPotted());
}

// The back key asks before the practice board closes; asked again it answers no.
TEST(Sandbox, TheBackKeyAsksBeforeQuitting) {
  std::unique_ptr<SandboxScene> scene;
  engine::Engine engine(7);
  scene = BuildSandbox(engine, {});
  ASSERT_NE(scene, nullptr);
  RunFor(engine, 0.1);
  auto& popup = Part<screens::ExitAlertScript>(engine, "ExitPopup");
  auto pressBack = [&engine] {
    engine.input().PressBack();
    engine.Frame(1.0 / 60);
  };
  pressBack();
  EXPECT_FALSE(engine.QuitRequested());
  ASSERT_TRUE(popup.Visible());
  EXPECT_EQ(popup.TitleText->text(), "Exit the game?");
  pressBack();
  EXPECT_FALSE(popup.Visible());
  EXPECT_FALSE(engine.QuitRequested());
  pressBack();
  popup.OnYesButton();
  EXPECT_TRUE(engine.QuitRequested());
}

TEST(Sandbox, CommandLineFlags) {
  ParseResult ok = ParseCommandLine({"--sandbox", "--aim", "-12.5", "--striker-shift", "1", "--pull", "0.8"});
  ASSERT_FALSE(ok.error) << *ok.error;
  EXPECT_TRUE(ok.options.sandbox);
  EXPECT_FLOAT_EQ(*ok.options.aim, -12.5f);
  EXPECT_FLOAT_EQ(ok.options.strikerShift, 1.0f);
  EXPECT_FLOAT_EQ(*ok.options.pull, 0.8f);
  for (const char* bad : {"--aim=east", "--aim=400", "--pull=1.5", "--striker-shift=11"}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(ParseCommandLine({"--sandbox", bad}).error);
  }
}

}  // namespace
}  // namespace app
