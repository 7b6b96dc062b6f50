// Pointer dispatch: which element a press reaches, clicks, drags and their threshold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui_test_support.h"

namespace engine::ui {
namespace {

using testing::UiScene;
using Log = std::vector<std::string>;

class UiEvents : public UiScene {
 protected:
  // A button with an image, whose events are written to `log` as "name.event".
  Button& MakeButton(const std::string& name, float x, float y, float w, float h,
                     Transform* parent = nullptr, bool listenToDrags = false) {
    Image& image = Element<Image>(name, x, y, w, h, parent);
    Button& button = image.gameObject().AddComponent<Button>();
    tokens.push_back(
        button.OnClickEvent.Subscribe([this, name] { log.push_back(name + ".click"); }));
    tokens.push_back(button.OnPointerDownEvent.Subscribe(
        [this, name](const PointerEventData&) { log.push_back(name + ".down"); }));
    tokens.push_back(button.OnPointerUpEvent.Subscribe(
        [this, name](const PointerEventData&) { log.push_back(name + ".up"); }));
    if (listenToDrags) {
      tokens.push_back(button.OnBeginDragEvent.Subscribe(
          [this, name](const PointerEventData&) { log.push_back(name + ".begin"); }));
      tokens.push_back(button.OnDragEvent.Subscribe([this, name](const PointerEventData& e) {
        log.push_back(name + ".drag " + std::to_string(static_cast<int>(e.delta.x)));
      }));
      tokens.push_back(button.OnEndDragEvent.Subscribe(
          [this, name](const PointerEventData&) { log.push_back(name + ".end"); }));
    }
    return button;
  }

  Log log;
  std::vector<Subscription> tokens;
};

TEST_F(UiEvents, TopmostElementWinsAcrossSiblingsChildrenAndCanvases) {
  Button& back = MakeButton("back", 0, 0, 300, 300);
  MakeButton("front", 100, 100, 300, 300);  // later sibling: drawn above
  MakeButton("child", 10, 10, 50, 50, &back.gameObject().transform());  // clear of front
  Tap({150, 150});                                                      // front overlaps back
  Tap({20, 20});   // the child lies over its parent
  Tap({50, 250});  // only back
  EXPECT_EQ(log, (Log{"front.down", "front.up", "front.click", "child.down", "child.up",
                      "child.click", "back.down", "back.up", "back.click"}));

  // Between canvases the sort order decides, not the order of creation.
  log.clear();
  GameObject& overlay = GameObject::Create("Overlay");
  overlay.AddComponent<RectTransform>();
  Canvas& overlayCanvas = overlay.AddComponent<Canvas>();
  MakeButton("popup", 0, 0, 200, 200, &overlay.transform());
  overlayCanvas.SetSortOrder(5);
  canvas->SetSortOrder(10);
  Tap({150, 150});
  overlayCanvas.SetSortOrder(20);
  Tap({150, 150});
  EXPECT_EQ(
      log, (Log{"front.down", "front.up", "front.click", "popup.down", "popup.up", "popup.click"}));
}

TEST_F(UiEvents, DisabledButtonsIgnoreThePointerWithoutLettingItThrough) {
  MakeButton("below", 0, 0, 400, 400);
  Button& disabled = MakeButton("disabled", 100, 100, 100, 100);
  disabled.SetInteractable(false);
  Tap({150, 150});
  EXPECT_TRUE(log.empty()) << log.front();

  // A non-interactable group disables a whole branch in the same way.
  disabled.SetInteractable(true);
  CanvasGroup& group = disabled.gameObject().AddComponent<CanvasGroup>();
  group.SetInteractable(false);
  Tap({150, 150});
  EXPECT_TRUE(log.empty());

  // A group that does not block raycasts lets the pointer reach what is beneath.
  group.SetBlocksRaycasts(false);
  Tap({150, 150});
  EXPECT_EQ(log, (Log{"below.down", "below.up", "below.click"}));
}

TEST_F(UiEvents, ClickNeedsTheReleaseOverThePressedButton) {
  Button& a = MakeButton("a", 0, 0, 100, 100);
  MakeButton("b", 200, 0, 100, 100);
  Down({50, 50});
  EXPECT_TRUE(a.IsPressed());
  MoveTo({250, 50});  // slid off: not pressed-looking any more
  EXPECT_FALSE(a.IsPressed());
  Up({250, 50});
  EXPECT_EQ(log, (Log{"a.down", "a.up"}));  // neither a nor b clicks

  // A press and release inside one frame (a quick tap) still clicks.
  log.clear();
  engine.input().PointerDown({50, 50});
  engine.input().PointerUp({50, 50});
  engine.Frame(1.0 / 60);
  EXPECT_EQ(log, (Log{"a.down", "a.up", "a.click"}));
}

TEST_F(UiEvents, DragBeginsOnlyPastTheThresholdAndCancelsTheClick) {
  events->SetDragThreshold(10);
  MakeButton("knob", 0, 0, 200, 200, nullptr, /*listenToDrags=*/true);
  // Jitter below the threshold is still a tap.
  Down({50, 50});
  MoveTo({59, 50});
  Up({59, 50});
  EXPECT_EQ(log, (Log{"knob.down", "knob.up", "knob.click"}));

  log.clear();
  Down({50, 50});
  MoveTo({60, 50});  // reaches the threshold: the drag begins
  MoveTo({75, 50});
  MoveTo({75, 50});   // no movement, no drag event
  MoveTo({300, 50});  // beyond the button: a drag follows the pointer anywhere
  Up({300, 50});
  EXPECT_EQ(log, (Log{"knob.down", "knob.begin", "knob.drag 15", "knob.drag 225", "knob.up",
                      "knob.end"}));
}

TEST_F(UiEvents, DragGoesToTheNearestAncestorThatWantsIt) {
  // A list that scrolls and a button on it that only clicks.
  Button& list = MakeButton("list", 0, 0, 400, 400, nullptr, /*listenToDrags=*/true);
  MakeButton("item", 0, 0, 100, 100, &list.gameObject().transform());
  Down({50, 50});
  MoveTo({50, 90});
  Up({50, 90});
  EXPECT_EQ(log, (Log{"item.down", "list.begin", "item.up", "list.end"}));
}

TEST_F(UiEvents, ATargetDestroyedOrHiddenDuringAPressIsForgotten) {
  Button& a = MakeButton("a", 0, 0, 100, 100, nullptr, /*listenToDrags=*/true);
  tokens.push_back(
      a.OnPointerDownEvent.Subscribe([&](const PointerEventData&) { Destroy(a.gameObject()); }));
  Down({50, 50});  // destroyed at the end of this frame
  EXPECT_EQ(events->pressedTarget(), nullptr);
  MoveTo({90, 50});
  Up({90, 50});  // nothing left to tell; must not touch the destroyed button
  EXPECT_EQ(log, (Log{"a.down"}));

  Button& b = MakeButton("b", 0, 0, 100, 100);
  Down({50, 50});
  b.gameObject().SetActive(false);
  Up({50, 50});
  EXPECT_EQ(log, (Log{"a.down", "b.down"}));
}

TEST_F(UiEvents, MaskedChildrenAreHitOnlyInsideTheMask) {
  Image& viewport = Element<Image>("viewport", 0, 0, 100, 100);
  viewport.SetRaycastTarget(false);
  viewport.gameObject().AddComponent<RectMask>();
  MakeButton("row", 0, 50, 100, 100,
             &viewport.gameObject().transform());  // its top half sticks out
  Tap({50, 120});
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(events->IsPointerOverUi());
  Tap({50, 70});
  EXPECT_EQ(log, (Log{"row.down", "row.up", "row.click"}));
}

TEST_F(UiEvents, ButtonsShowPressedAndDisabledLooks) {
  Button& button = MakeButton("b", 0, 0, 100, 100);
  Graphic& image = *button.targetGraphic();
  RectTransform& rect = *button.gameObject().GetComponent<RectTransform>();
  auto settle = [&] {
    for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60);
  };
  engine.input().PointerDown({50, 50});
  settle();
  EXPECT_EQ(image.stateTint(), button.pressedColor());
  EXPECT_FLOAT_EQ(rect.presentationScale(), button.pressedScale());
  // The shrink does not move the hit area out from under a finger near the edge.
  engine.input().PointerMove({98, 50});
  settle();
  EXPECT_TRUE(button.IsPressed());
  engine.input().PointerUp({98, 50});
  settle();
  EXPECT_EQ(log, (Log{"b.down", "b.up", "b.click"}));
  EXPECT_EQ(image.stateTint(), button.normalColor());
  EXPECT_FLOAT_EQ(rect.presentationScale(), 1.0f);

  button.SetInteractable(false);
  settle();
  EXPECT_EQ(image.stateTint(), button.disabledColor());
}

}  // namespace
}  // namespace engine::ui
