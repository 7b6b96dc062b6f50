// The second power knob: the pull it fires with, its lit track, and the arrow it switches off.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui_test_support.h"
#include "shot/power_button_script.h"
#include "touch_test_support.h"

namespace shot::testing {
namespace {

using engine::Vec2;

// The knob hangs from a 120 x 500 root centred at pixel (360, 640), so its 400-unit track spans y
// 440 to 840 and canvas units equal screen pixels.
class PowerKnobTest : public engine::ui::testing::UiScene {
 protected:
  PowerKnobTest() {
    engine::ui::RectTransform& root =
        engine::ui::CreateRect("Knob", canvasObject->transform(), {0.5f, 0.5f}, {0, 0}, {120, 500});
    track = &engine::ui::CreateImage("Track", root.transform(), {0.5f, 0.5f}, {0, 0}, {40, 400},
                                     engine::Color::White());
    engine::GameObject& fillObject = engine::GameObject::Create("Fill", &root.transform());
    // The pivot sits on the top edge, at the track's top, so a growing height extends the fill
    // downwards, following the knob from its rest position.
    engine::ui::RectOf(fillObject.AddComponent<engine::ui::RawImage>())
        .Place({0.5f, 0.5f}, {0, 200}, {40, 0}, {0.5f, 1.0f});
    fill = fillObject.GetComponent<engine::ui::RawImage>();
    engine::GameObject& knobObject = engine::GameObject::Create("Handle", &root.transform());
    engine::ui::RectOf(knobObject.AddComponent<engine::ui::RawImage>()).Place({0.5f, 0.5f}, {0, 200}, {80, 80});
    knob = &knobObject.AddComponent<PowerButtonScript>(context);
    knob->SliderBGImage = track;
    knob->SliderFrontImage = fill;
    // The images are assigned before this first frame, so they are in place when the knob first
    // runs.
    engine.Frame(1.0 / 60);
  }

  RecordingTouchContext context;
  engine::ui::Image* track = nullptr;
  engine::ui::RawImage* fill = nullptr;
  PowerButtonScript* knob = nullptr;
};

TEST_F(PowerKnobTest, PullFiresWithItsFractionAndSwitchesTheArrowOff) {
  // The knob rests 200 above the centre: 640 + 200 = 840.
  Down({360, 840});
  MoveTo({360, 680});  // 160 of 400 down
  EXPECT_NEAR(knob->Pull(), 0.4f, 1e-4f);
  EXPECT_NEAR(engine::ui::RectOf(*fill).sizeDelta().y, 160.0f, 1e-3f);
  // The texture window shrinks with the height, so the fill shows 0.4 of its texture instead of
  // squeezing all of it into 160 units.
  EXPECT_NEAR(fill->uvRect().height, 0.4f, 1e-4f);
  Up({360, 680});
  ASSERT_EQ(context.shots.size(), 1u);
  EXPECT_NEAR(context.shots[0], 0.4f, 1e-4f);
  EXPECT_FALSE(knob->IsEnabled());
  EXPECT_FALSE(context.arrowEnabled);
  // One simulated second lets the knob return.
  for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
  EXPECT_NEAR(knob->Pull(), 0.0f, 1e-3f) << "eased back to the top";
}

// The release lands where the press did, so the pull stays 0 and the arrow remains on.
TEST_F(PowerKnobTest, APressWithoutAPullFiresNothing) {
  Tap({360, 840});
  EXPECT_TRUE(context.shots.empty());
  EXPECT_TRUE(context.arrowEnabled);
}

}  // namespace
}  // namespace shot::testing
