// The aiming region: circling turns the arrow the way the finger goes (also across the
// +-180 degree line), small turns accumulate, a quick tap points the arrow at the tapped
// point, and a release right after a turn undoes that turn.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shot/hit_region_script.h"
#include "touch_test_support.h"

namespace shot::testing {
namespace {

using engine::Vec3;

class AimRegionTest : public TouchScene {
 protected:
  AimRegionTest() {
    context.striker = Vec3(-3.4f, 0, 0);
    aim = &Region("AimRegion", Vec3(0, 0, 0), Vec3(20, 0.1f, 20)).AddComponent<HitRegionScript>(context);
    changes = aim->OnAngleChangedEvent.Subscribe([this] { ++changed; });
    Frame();  // Start
  }

  // The point `radius` from the striker at `degrees` (from +x towards +z).
  Vec3 Around(float degrees, float radius = 2.0f) const {
    const float a = degrees * engine::math::kDeg2Rad;
    return context.striker + Vec3(std::cos(a), 0, std::sin(a)) * radius;
  }

  // Presses at `from` and moves one step per fixed step through `to` in steps of `step`.
  void Circle(float from, float to, float step) {
    DownAt(Around(from));
    const int n = static_cast<int>(std::lround((to - from) / step));
    for (int i = 1; i <= n; ++i) MoveTo(Around(from + step * static_cast<float>(i)));
  }

  HitRegionScript* aim = nullptr;
  int changed = 0;
  engine::Subscription changes;
};

TEST_F(AimRegionTest, CirclingKeepsTurningTheSameWayAcrossTheWrap) {
  struct Case {
    const char* name;
    float from, to, step;
    float sign;
  };
  const Case cases[] = {
      {"anticlockwise through 180", 150, 210, 10, 1},
      {"clockwise through 180", 210, 150, -10, -1},
      {"anticlockwise through 0", -30, 30, 10, 1},
      {"clockwise, small steps over the line", 184, 176, -2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    context.increments.clear();
    Circle(c.from, c.to, c.step);
    // The first fixed step after the press only takes the reference angle.
    const int steps = static_cast<int>(std::lround((c.to - c.from) / c.step));
    ASSERT_EQ(context.increments.size(), static_cast<size_t>(steps - 1));
    for (const auto& [value, speed] : context.increments) {
      EXPECT_EQ(value, c.sign);
      // The finger's travel per step on a circle of radius 2.
      EXPECT_NEAR(speed, 2.0f * 2.0f * std::sin(std::fabs(c.step) * 0.5f * engine::math::kDeg2Rad), 1e-3f);
    }
    // Held still for a while before lifting: no tap, no flick-back.
    for (int i = 0; i < 20; ++i) Frame();
    context.increments.clear();
    UpAt(Around(c.to));
    EXPECT_TRUE(context.increments.empty());
  }
}

TEST_F(AimRegionTest, TurnsSmallerThanOneAndAHalfDegreesAccumulate) {
  Circle(10, 16, 1);
  // The reference is taken at 11; turns follow at 2 degrees past the last turn: 13, 15.
  EXPECT_EQ(context.increments.size(), 2u);
  EXPECT_EQ(changed, 2);
}

TEST_F(AimRegionTest, AQuickTapPointsTheArrowAtTheTappedPoint) {
  struct Case {
    const char* name;
    int heldFrames;  // 0.02 s each
    bool arrowEnabled;
    bool points;
  };
  const Case cases[] = {
      {"press and release in one frame", -1, true, true},
      {"0.2 s", 10, true, true},
      {"0.3 s is a hold", 15, true, false},
      {"arrow disabled", 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    context.rotations.clear();
    context.arrowEnabled = c.arrowEnabled;
    const Vec3 at = Around(-120.0f, 3.0f);
    if (c.heldFrames < 0) {
      engine.input().PointerDown(ToScreen(at));
      engine.input().PointerUp(ToScreen(at));
      Frame();
    } else {
      DownAt(at);
      for (int i = 1; i < c.heldFrames; ++i) Frame();
      UpAt(at);
    }
    if (c.points) {
      ASSERT_EQ(context.rotations.size(), 1u);
      EXPECT_NEAR(context.rotations[0], -120.0f, 0.01f);
    } else {
      EXPECT_TRUE(context.rotations.empty());
    }
  }
}

TEST_F(AimRegionTest, ReleaseRightAfterATurnUndoesItOnTheGameScreenOnly) {
  struct Case {
    const char* screen;
    int pauseFrames;
    bool flicksBack;
  };
  const Case cases[] = {
      {kGameScreen, 0, true},
      {kTutorialScreen, 0, false},
      {kGameScreen, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen << " after " << c.pauseFrames << " frames");
    context.screen = c.screen;
    context.increments.clear();
    Circle(40, 100, 10);
    for (int i = 0; i < c.pauseFrames; ++i) Frame();
    const size_t turns = context.increments.size();
    UpAt(Around(100));
    if (c.flicksBack) {
      ASSERT_EQ(context.increments.size(), turns + 1);
      EXPECT_EQ(context.increments.back().first, -1.0f);
      EXPECT_FLOAT_EQ(context.increments.back().second, context.increments[turns - 1].second);
    } else {
      EXPECT_EQ(context.increments.size(), turns);
    }
  }
}

TEST_F(AimRegionTest, PressesOutsideTheRegionDoNotAim) {
  DownAt(Vec3(0, 0, 15));  // off the 20 x 20 region
  MoveTo(Vec3(0, 0, 14));
  EXPECT_FALSE(aim->IsDragging());
  UpAt(Vec3(0, 0, 14));
  EXPECT_TRUE(context.rotations.empty());
}

}  // namespace
}  // namespace shot::testing
