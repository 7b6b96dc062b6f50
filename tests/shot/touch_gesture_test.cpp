// The swipe detector's thresholds (15% of the screen height for a swipe, movement reports
// while held), the drag-safe button and the bar gauge.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui_test_support.h"
#include "shot/drag_check.h"
#include "shot/strength_bars_script.h"
#include "shot/swipe_controller.h"

namespace shot::testing {
namespace {

using engine::Vec2;

class GestureTest : public engine::ui::testing::UiScene {};

TEST_F(GestureTest, SwipeNeedsAMoveOfFifteenPercentOfTheScreenAlongItsMainAxis) {
  auto& swipe = engine::GameObject::Create("Swipe").AddComponent<SwipeController>();
  std::vector<std::pair<int, int>> swipes;
  auto sub = swipe.OnSwipeEvent.Subscribe([&](int x, int y) { swipes.emplace_back(x, y); });
  engine.Frame(1.0 / 60);
  ASSERT_FLOAT_EQ(swipe.DragDistance(), 192.0f);  // 15% of 1280

  struct Case {
    Vec2 move;
    bool swipes;
    std::pair<int, int> direction;
  };
  const Case cases[] = {
      {{300, 0}, true, {1, 0}},      {{-300, 100}, true, {-1, 0}}, {{0, 250}, true, {0, 1}},
      {{20, -300}, true, {0, -1}},   {{190, -190}, false, {}},     {{0, 192}, false, {}},
      {{0, 193}, true, {0, 1}},
  };
  const Vec2 start{360, 640};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.move.x << "," << c.move.y);
    swipes.clear();
    Down(start);
    // The finger travels in ten steps and rests before it lifts.
    for (int i = 1; i <= 10; ++i) MoveTo(start + c.move * (static_cast<float>(i) / 10));
    MoveTo(start + c.move);
    EXPECT_TRUE(swipe.IsMouseDown());
    Up(start + c.move);
    EXPECT_FALSE(swipe.IsMouseDown());
    if (c.swipes) {
      ASSERT_EQ(swipes.size(), 1u);
      EXPECT_EQ(swipes[0], c.direction);
    } else {
      EXPECT_TRUE(swipes.empty());
    }
  }
}

TEST_F(GestureTest, HeldFingerReportsItsMovementInUnitsOfFifteenPercentOfTheScreen) {
  auto& swipe = engine::GameObject::Create("Swipe").AddComponent<SwipeController>();
  std::vector<Vec2> moves;
  auto sub = swipe.OnSwipeMovementEvent.Subscribe([&](Vec2 d) { moves.push_back(d); });
  engine.Frame(1.0 / 60);
  Down({100, 100});
  MoveTo({100.2f, 100});  // below a quarter of 0.1% of the height (0.32 px)
  EXPECT_TRUE(moves.empty());
  MoveTo({148, 100});
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_NEAR(moves[0].x, 48.0f / 192.0f, 1e-5f) << "measured from the last report, not the last frame";
  EXPECT_NEAR(moves[0].y, 0.0f, 1e-6f);
}

TEST_F(GestureTest, DragCheckKeepsAPressThatBecameADragFromClicking) {
  // A button inside a list that scrolls: the list takes the drag.
  auto& list = Element<engine::ui::Button>("List", 0, 0, 720, 1280);
  auto listDrag = list.OnDragEvent.Subscribe([](const engine::ui::PointerEventData&) {});
  engine::ui::ButtonParts parts = engine::ui::CreateButton("Item", list.transform(), {0.5f, 0.5f},
                                                           {0, 0}, {200, 80}, "Item", engine::Color::White());
  parts.button->gameObject().AddComponent<DragCheck>();
  int clicks = 0;
  auto click = parts.button->OnClickEvent.Subscribe([&] { ++clicks; });
  engine.Frame(1.0 / 60);

  Tap({360, 640});
  EXPECT_EQ(clicks, 1);

  Down({360, 640});
  MoveTo({360, 700});  // past the drag threshold: the list scrolls
  EXPECT_FALSE(parts.button->enabled());
  Up({360, 640});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(parts.button->enabled()) << "switched back on at the end of the release frame";
  Tap({360, 640});
  EXPECT_EQ(clicks, 2);
}

TEST_F(GestureTest, BarGaugeLaysOutItsBarsAndLightsFloorOfValueTimesCount) {
  auto& rect = Element("Gauge", 100, 100, 200, 20);
  auto& gauge = rect.gameObject().AddComponent<StrengthBarsScript>(10);
  ASSERT_EQ(gauge.bars().size(), 10u);
  // Width 200: gaps of 5, bars of (200 - 50) / 10 = 15.
  for (int i = 0; i < 10; ++i) {
    const engine::ui::Rect r = engine::ui::RectOf(*gauge.bars()[static_cast<size_t>(i)]).ComputeScreenRect();
    EXPECT_NEAR(r.x, 100.0f + 20.0f * static_cast<float>(i), 1e-3f);
    EXPECT_NEAR(r.width, 15.0f, 1e-3f);
    EXPECT_NEAR(r.height, 20.0f, 1e-3f);
  }
  struct Case {
    float value;
    int lit;
  };
  // Just under a tenth's edge lights one bar fewer: no allowance rounds it up.
  const Case cases[] = {{0.55f, 5},    {0.7f, 7},     {0.3f, 3},      {1.0f, 10},
                        {1.4f, 10},    {-0.2f, 0},    {0.09f, 0},     {0.69999f, 6},
                        {0.99999f, 9}, {0.29999f, 2}, {0.0999999f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    gauge.SetValue(c.value);
    EXPECT_EQ(gauge.LitBars(), c.lit);
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(gauge.bars()[static_cast<size_t>(i)]->color(), i < c.lit ? gauge.SelectedColor : gauge.DefaultColor);
    }
  }
  // Every tenth lights exactly its number of bars: k/10 x 10 rounds to k in single precision.
  for (int k = 0; k <= 10; ++k) {
    gauge.SetValue(static_cast<float>(k) / 10.0f);
    EXPECT_EQ(gauge.LitBars(), k) << k << "/10";
  }
}

}  // namespace
}  // namespace shot::testing
