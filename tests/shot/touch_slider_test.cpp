// The power slider: which pulls fire and with what power, what blocks it, the knob's way
// back, the lit part of the track, the tutorial's Value and what switching it on does.
// The canvas matches the screen (720 x 1280), so canvas units are screen pixels; the
// slider's centre is the screen's centre and its 400-unit track spans y 440..840.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui_test_support.h"
#include "shot/slider_script.h"
#include "touch_test_support.h"

namespace shot::testing {
namespace {

using engine::Vec2;
using engine::ui::RectOf;

class PowerSliderTest : public engine::ui::testing::UiScene {
 protected:
  static constexpr float kTrackHeight = 400.0f;
  static constexpr Vec2 kCentre{360, 640};

  PowerSliderTest() {
    engine::ui::RectTransform& root =
        engine::ui::CreateRect("PowerSlider", canvasObject->transform(), {0.5f, 0.5f}, {0, 0}, {120, 500});
    slider = &root.gameObject().AddComponent<SliderScript>(context);
    slider->BGSlider = &engine::ui::CreateImage("Track", root.transform(), {0.5f, 0.5f}, {0, 0},
                                                {40, kTrackHeight}, engine::Color::White());
    engine::ui::RectTransform& mask = engine::ui::CreateRect("Mask", root.transform(), {0.5f, 0.5f},
                                                             {0, kTrackHeight / 2}, {40, 0}, {0.5f, 1.0f});
    mask.gameObject().AddComponent<engine::ui::RectMask>();
    slider->MaskRect = &mask;
    slider->HighlightedSlider = &engine::ui::CreateImage("Lit", root.transform(), {0.5f, 0.5f}, {0, 0},
                                                         {40, kTrackHeight}, engine::Color::Green());
    knob = &engine::ui::CreateImage("Knob", root.transform(), {0.5f, 0.5f}, {0, kTrackHeight / 2},
                                    {80, 80}, engine::Color::White());
    knob->gameObject().AddComponent<engine::ui::Button>();
    slider->PowerButton = knob;
    slider->PowerButtonEnabledSprite = std::make_shared<engine::ui::Sprite>();
    slider->PowerButtonDisabledSprite = std::make_shared<engine::ui::Sprite>();
    engine.Frame(1.0 / 60);  // Start
    slider->SetIsEnabled(true);
    context.resets = 0;
  }

  // Presses the knob where it rests, pulls it to `pull` of the track and lets go.
  void Pull(float pull) {
    const Vec2 top = kCentre + Vec2(0, kTrackHeight / 2);
    Down(top);
    MoveTo(top - Vec2(0, pull * kTrackHeight));
    Up(top - Vec2(0, pull * kTrackHeight));
  }
  float KnobY() const { return RectOf(*knob).anchoredPosition().y; }

  RecordingTouchContext context;
  SliderScript* slider = nullptr;
  engine::ui::Image* knob = nullptr;
};

TEST_F(PowerSliderTest, ReleaseFiresOnlyAPullAboveOneTenthWithThatPower) {
  struct Case {
    float pull;
    bool fires;
    float power;
  };
  const Case cases[] = {
      {0.05f, false, 0},
      {0.1f, false, 0},  // the boundary fires nothing
      {0.11f, true, 0.11f},
      {0.5f, true, 0.5f},
      {1.0f, true, 1.0f},
      {1.6f, true, 1.0f},  // past the bottom of the track: full power at most
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pull);
    context.shots.clear();
    slider->SetIsEnabled(true);
    Pull(c.pull);
    if (c.fires) {
      ASSERT_EQ(context.shots.size(), 1u);
      EXPECT_NEAR(context.shots[0], c.power, 1e-4f);
      EXPECT_FALSE(slider->IsEnabled()) << "one shot per turn";
    } else {
      EXPECT_TRUE(context.shots.empty());
      EXPECT_TRUE(slider->IsEnabled());
    }
    EXPECT_FALSE(slider->IsDragging());
    for (int i = 0; i < 90; ++i) engine.Frame(1.0 / 60);  // back to rest
  }
}

TEST_F(PowerSliderTest, AnOffSliderOrAStrikerOnADiscNeitherMovesNorFires) {
  struct Case {
    const char* name;
    bool enabled;
    bool error;
  };
  const Case cases[] = {{"slider off", false, false}, {"striker overlaps a disc", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slider->SetIsEnabled(c.enabled);
    slider->SetStrikerPositionError(c.error);
    const float rest = KnobY();
    const Vec2 top = kCentre + Vec2(0, kTrackHeight / 2);
    Down(top);
    MoveTo(top - Vec2(0, 300));
    EXPECT_NEAR(KnobY(), rest, 0.01f);
    Up(top - Vec2(0, 300));
    EXPECT_TRUE(context.shots.empty());
    EXPECT_EQ(knob->sprite(), slider->PowerButtonDisabledSprite);
  }
}

TEST_F(PowerSliderTest, ATurnThatEndsWhileTheKnobIsHeldFiresNothing) {
  const Vec2 top = kCentre + Vec2(0, kTrackHeight / 2);
  Down(top);
  MoveTo(top - Vec2(0, 300));
  slider->SetIsEnabled(false);  // the turn timed out
  engine.Frame(1.0 / 60);       // the knob starts back but is still far down
  ASSERT_GT(slider->CurrentPull(), 0.5f);
  Up(top - Vec2(0, 300));
  EXPECT_TRUE(context.shots.empty());
}

TEST_F(PowerSliderTest, KnobEasesBackAndTheLitTrackFollowsIt) {
  const Vec2 top = kCentre + Vec2(0, kTrackHeight / 2);
  Down(top);
  MoveTo(top - Vec2(0, 200));
  EXPECT_NEAR(RectOf(*slider->MaskRect).sizeDelta().y, 200.0f, 0.01f) << "lit from the top to the knob";
  Up(top - Vec2(0, 200));
  engine.Frame(1.0 / 60);
  const float afterOne = KnobY();
  EXPECT_GT(afterOne, 0.0f);
  EXPECT_LT(afterOne, kTrackHeight / 2);
  for (int i = 0; i < 90; ++i) engine.Frame(1.0 / 60);
  EXPECT_NEAR(KnobY(), kTrackHeight / 2, 0.5f);
  EXPECT_NEAR(RectOf(*slider->MaskRect).sizeDelta().y, 0.0f, 1.0f);
}

TEST_F(PowerSliderTest, TutorialValuePlacesTheKnobAndHoldsItThere) {
  slider->SetTutorialAnimationMode(true);
  slider->SetValue(0.25f);
  EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
  // lerp(rest 200, bottom -200, 0.25)
  EXPECT_NEAR(KnobY(), 100.0f, 0.01f);
  EXPECT_NEAR(RectOf(*slider->MaskRect).sizeDelta().y, 100.0f, 0.01f);
  for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60);
  EXPECT_NEAR(KnobY(), 100.0f, 0.01f) << "the tutorial holds the knob";
  // The player's own press hands the knob back.
  Down(kCentre + Vec2(0, 100));
  EXPECT_FALSE(slider->IsTutorialAnimationMode());
}

TEST_F(PowerSliderTest, SwitchingOnClearsTheErrorAndResetsTheStrikerOutsideTheTutorial) {
  slider->SetStrikerPositionError(true);
  slider->SetIsEnabled(true);
  EXPECT_FALSE(slider->StrikerPositionError());
  EXPECT_EQ(knob->sprite(), slider->PowerButtonEnabledSprite);
  EXPECT_EQ(context.resets, 1);
  context.screen = kTutorialScreen;
  slider->SetIsEnabled(true);
  EXPECT_EQ(context.resets, 1);
}

}  // namespace
}  // namespace shot::testing
