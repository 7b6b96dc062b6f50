// Canvas scaling, rect transforms and the vertical layout group, read as screen rects.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tree.h"
#include "engine/ui/vertical_layout_group.h"
#include "engine/ui_test_support.h"

namespace engine::ui {
namespace {

using testing::UiScene;

void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

TEST(CanvasScale, ExpandFitsTheReferenceAndMatchBlendsInLogSpace) {
  using Mode = Canvas::ScaleMode;
  struct Case {
    Vec2 screen;
    Mode mode;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{720, 1280}, Mode::Expand, 0, 1.0f},
      {{1440, 2560}, Mode::Expand, 0, 2.0f},
      {{1080, 2340}, Mode::Expand, 0, 1.5f},    // a tall phone: width decides, height grows
      {{1280, 720}, Mode::Expand, 0, 0.5625f},  // landscape: height decides, all 1280 units fit
      {{0, 0}, Mode::Expand, 0, 1.0f},          // a minimised window must not divide by zero
      {{1280, 720}, Mode::MatchWidthOrHeight, 0.5f, 1.0f},  // sqrt(1280/720 * 720/1280)
      {{1280, 720}, Mode::MatchWidthOrHeight, 0.0f, 1280.0f / 720.0f},
      {{1280, 720}, Mode::MatchWidthOrHeight, 1.0f, 720.0f / 1280.0f},
      {{360, 640}, Mode::MatchWidthOrHeight, 0.5f, 0.5f},
  };
  Canvas canvas;
  for (const Case& c : cases) {
    canvas.SetScaleMode(c.mode);
    canvas.SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas.ScaleFactor(c.screen), c.scale, 1e-4f)
        << c.screen.x << "x" << c.screen.y << " m" << c.match;
  }
}

TEST_F(UiScene, AnchorsPivotsAndNestingGiveScreenRects) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;  // in a 720 x 1280 window
  };
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {310, 615, 100, 50}},
      {"top-right corner, pivot there",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -20},
       {100, 50},
       {610, 1210, 100, 50}},
      {"stretched, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -80}, {20, 40, 680, 1200}},
      {"stretched across the bottom",
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 30},
       {0, 100},
       {0, 30, 720, 100}},
  };
  for (const Case& c : cases) {
    RectTransform& rt = Element(c.what, 0, 0, 0, 0);
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetAnchoredPosition(c.position);
    rt.SetSizeDelta(c.size);
    ExpectRect(rt.ComputeScreenRect(), c.expected, c.what);
  }

  // A child inherits its parent's place and scale: the scale acts about the parent's pivot.
  RectTransform& parent = Element("parent", 100, 100, 200, 200);  // pivot at its bottom-left
  parent.transform().SetLocalScale({2, 2, 1});
  RectTransform& child = Element("child", 10, 20, 30, 40, &parent.transform());
  ExpectRect(child.ComputeScreenRect(), {120, 140, 60, 80}, "scaled parent");
  // Presentation offsets (tweens) move the branch without touching its layout.
  parent.SetAnimationOffset({5, 0});
  ExpectRect(child.ComputeScreenRect(), {125, 140, 60, 80}, "tweened parent");
  EXPECT_EQ(parent.anchoredPosition(), Vec2(100, 100));

  // On a 2x window everything doubles; the canvas units stay the same.
  engine.input().SetScreenSize({1440, 2560});
  ExpectRect(child.ComputeScreenRect(), {250, 280, 120, 160}, "2x window");

  // Outside an active canvas there is no rect.
  canvasObject->SetActive(false);
  EXPECT_EQ(child.ComputeScreenRect(), Rect{});
}

TEST_F(UiScene, GroupAlphaAndInteractionCombineDownTheTree) {
  RectTransform& outer = Element("outer", 0, 0, 100, 100);
  outer.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
  RectTransform& inner = Element("inner", 0, 0, 10, 10, &outer.transform());
  auto& group = inner.gameObject().AddComponent<CanvasGroup>();
  group.SetAlpha(0.5f);
  group.SetInteractable(false);
  std::optional<UiNode> node = ResolveNode(inner.gameObject());
  ASSERT_TRUE(node.has_value());
  EXPECT_FLOAT_EQ(node->alpha, 0.25f);
  EXPECT_FALSE(node->interactable);
  EXPECT_TRUE(node->blocksRaycasts);
}

class VerticalLayout : public UiScene {
 protected:
  VerticalLayout() {
    group = &Element("group", 100, 100, 300, 500);  // x 100..400, y 100..600
    layout = &group->gameObject().AddComponent<VerticalLayoutGroup>();
    layout->SetPadding({10, 20, 30, 0});
    layout->SetSpacing(5);
    for (float h : {50.0f, 100.0f, 40.0f})
      rows.push_back(&Element("row", 0, 0, 80, h, &group->transform()));
  }
  Rect RowRect(int i) const { return rows[static_cast<size_t>(i)]->ComputeScreenRect(); }

  RectTransform* group = nullptr;
  VerticalLayoutGroup* layout = nullptr;
  std::vector<RectTransform*> rows;
};

TEST_F(VerticalLayout, StacksActiveChildrenFromTheTopWithPaddingAndSpacing) {
  // Widths follow the group less the padding; heights are the children's own.
  ExpectRect(RowRect(0), {110, 520, 270, 50}, "first row");  // top 600 - 30 padding
  ExpectRect(RowRect(1), {110, 415, 270, 100}, "second row");
  ExpectRect(RowRect(2), {110, 370, 270, 40}, "third row");
  EXPECT_FLOAT_EQ(layout->ContentHeight(), 30 + 50 + 5 + 100 + 5 + 40);

  // An inactive child leaves no gap.
  rows[1]->gameObject().SetActive(false);
  ExpectRect(RowRect(2), {110, 475, 270, 40}, "third row moves up");
}

TEST_F(VerticalLayout, AlignsTheStackAndUncontrolledWidths) {
  layout->SetChildControlWidth(false);
  layout->SetChildAlignment(TextAnchor::LowerRight);
  // The stack (230 tall with padding) sits at the bottom; rows keep width 80 at the right.
  ExpectRect(RowRect(2), {300, 100, 80, 40}, "bottom row");
  ExpectRect(RowRect(0), {300, 250, 80, 50}, "top row");
  layout->SetChildAlignment(TextAnchor::MiddleCenter);
  ExpectRect(RowRect(0), {205, 385, 80, 50}, "centred");  // padding 10 left, 20 right
}

}  // namespace
}  // namespace engine::ui
