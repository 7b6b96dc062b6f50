// The striker's drag region: which presses start a drag, the 1-pixel movement threshold,
// and the end of a drag.
#include <gtest/gtest.h>

#include <vector>

#include "shot/drag_script.h"
#include "touch_test_support.h"

namespace shot::testing {
namespace {

using engine::Vec3;

class DragRegionTest : public TouchScene {
 protected:
  DragRegionTest() {
    context.striker = Vec3(-3.4f, 0, 0);
    // The baseline strip of seat 0: long along z, narrow along x, raised a little so it
    // is met before the aiming region below it.
    engine::GameObject& region = Region("StrikerRegion", Vec3(-3.4f, 0.05f, 0), Vec3(1.2f, 0.1f, 7.0f));
    drag = &region.AddComponent<DragScript>(context);
    Region("AimRegion", Vec3(0, -0.05f, 0), Vec3(10, 0.1f, 10));
    moves = drag->OnDragEvent.Subscribe([this](Vec3 p) { points.push_back(p); });
    overs = drag->OnDragOverEvent.Subscribe([this] { ++over; });
    Frame();  // Start
  }

  DragScript* drag = nullptr;
  std::vector<Vec3> points;
  int over = 0;
  engine::Subscription moves, overs;
};

TEST_F(DragRegionTest, PressStartsADragOnlyNearTheStrikerOnItsOwnTurnAndScreen) {
  struct Case {
    const char* name;
    float offsetInExtents;  // along the baseline from the striker
    const char* screen;
    bool slider;
    bool drags;
  };
  const Case cases[] = {
      {"on the striker", 0.0f, kGameScreen, true, true},
      {"just inside four half-widths", 3.9f, kGameScreen, true, true},
      {"just outside four half-widths", 4.1f, kGameScreen, true, false},
      {"in the tutorial", 1.0f, kTutorialScreen, true, true},
      {"on another screen", 1.0f, "LOBBY_SCREEN", true, false},
      {"power control off (not this device's turn)", 1.0f, kGameScreen, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    context.screen = c.screen;
    context.sliderEnabled = c.slider;
    const Vec3 at = context.striker + Vec3(0, 0, c.offsetInExtents * context.strikerExtentX);
    DownAt(at);
    EXPECT_EQ(drag->IsDragging(), c.drags);
    UpAt(at);
    EXPECT_FALSE(drag->IsDragging());
  }
}

TEST_F(DragRegionTest, APressThatMeetsAnotherColliderFirstDoesNotDrag) {
  Region("Cover", context.striker + Vec3(0, 1, 0), Vec3(1, 0.1f, 1));
  DownAt(context.striker);
  EXPECT_FALSE(drag->IsDragging());
}

TEST_F(DragRegionTest, ReportsMovesOfAtLeastOnePixelAndEndsOnRelease) {
  const engine::Vec2 start = ToScreen(context.striker);
  DownAt(context.striker);
  ASSERT_TRUE(drag->IsDragging());
  MovePixels(start + engine::Vec2(0.6f, 0));
  EXPECT_TRUE(points.empty()) << "a sub-pixel jitter is not a move";
  MovePixels(start + engine::Vec2(0, 64.0f));  // one scene unit along the baseline
  ASSERT_EQ(points.size(), 1u);
  // The finger's own point, at the region's depth; no offset is added.
  EXPECT_NEAR(points[0].x, context.striker.x, 1e-3f);
  EXPECT_NEAR(std::abs(points[0].z - context.striker.z), 1.0f, 1e-3f);
  EXPECT_NEAR(points[0].y, 0.05f, 1e-3f);
  MovePixels(start + engine::Vec2(0, 64.5f));
  EXPECT_EQ(points.size(), 1u) << "measured from the last reported position";
  EXPECT_EQ(over, 0);
  UpAt(context.striker);
  EXPECT_EQ(over, 1);
  EXPECT_FALSE(drag->IsDragging());
}

}  // namespace
}  // namespace shot::testing
