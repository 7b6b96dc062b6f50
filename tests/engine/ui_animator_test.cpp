// The animator stand-in: triggers start tweens that drive offset, scale and opacity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui_test_support.h"

namespace engine::ui {
namespace {

// Drives an Animator on a 200 by 100 panel and reads the result back from the panel's transform,
// animation offset and CanvasGroup. Each test sets a trigger, steps the engine with Run, then
// compares the pose with the expected one. Clip ends arrive through a subscription that appends
// names to a shared list, so a test can check which clips finished and how often.
class UiAnimator : public testing::UiScene {
 protected:
  UiAnimator() {
    rect = &Element("panel", 100, 100, 200, 100);
    animator = &rect->gameObject().AddComponent<Animator>();
    ends = animator->OnClipEndEvent.Subscribe(
        [this](const std::string& name) { ended.push_back(name); });
  }
  // Steps whole 0.01 s frames. The small margin absorbs float error in the running sum: 0.22 gives
  // 22 frames, not a 23rd.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.01f) engine.Frame(0.01);
  }
  float Scale() const { return rect->transform().localScale().x; }
  // The fixture adds no CanvasGroup itself; -1 lies outside the opacity range, so a missing group
  // fails the checks.
  float Alpha() const {
    const CanvasGroup* group = rect->gameObject().GetComponent<CanvasGroup>();
    return group != nullptr ? group->alpha() : -1.0f;
  }

  RectTransform* rect = nullptr;
  Animator* animator = nullptr;
  std::vector<std::string> ended;
  // Declared after the list its callback writes to, so it is destroyed first.
  Subscription ends;
};

TEST_F(UiAnimator, PlayPopsInAndHoldsItsEndRaisingTheEndOnce) {
  animator->SetTrigger("Play");
  EXPECT_FLOAT_EQ(Scale(), 0.6f);  // the first keys apply at once: no flash of the rest pose
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  Run(0.22f);
  EXPECT_NEAR(Scale(), 1.1f, 0.02f);  // the overshoot
  Run(0.5f);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_FALSE(animator->IsPlaying());
  EXPECT_EQ(ended, (std::vector<std::string>{"Play"}));
  // The authored layout is untouched.
  EXPECT_EQ(rect->anchoredPosition(), Vec2(100, 100));
}

TEST_F(UiAnimator, ExitAndDefaultMoveOffsetAndOpacityAndLoopNeverEnds) {
  animator->SetTrigger("Exit");
  Run(0.4f);
  EXPECT_FLOAT_EQ(rect->animationOffset().x, -80);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  animator->SetTrigger("Default");  // back to rest at once
  EXPECT_EQ(rect->animationOffset(), Vec2(0));
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_FLOAT_EQ(Scale(), 1);

  ended.clear();
  animator->SetTrigger("Loop");
  // Half the 1.2 s period, where the scale must stand clear of 1; otherwise a motionless panel
  // would pass the same-pose check.
  Run(0.6f);
  const float peak = Scale();
  Run(1.2f);  // one whole period later: the same pose
  EXPECT_NEAR(Scale(), peak, 0.01f);
  EXPECT_GT(peak, 1.05f);
  EXPECT_TRUE(animator->IsPlaying());
  EXPECT_TRUE(ended.empty());
}

TEST_F(UiAnimator, TriggersWaitWhileDisabledAndUnknownOnesAreIgnored) {
  animator->SetEnabled(false);
  animator->SetTrigger("Animate");
  EXPECT_EQ(animator->currentClip(), "");
  // No frame runs before the checks, so enabling alone must start the waiting clip.
  animator->SetEnabled(true);
  EXPECT_EQ(animator->currentClip(), "Animate");
  EXPECT_FLOAT_EQ(rect->animationOffset().x, 80);  // starts off to the right

  animator->SetTrigger("NoSuchClip");
  EXPECT_EQ(animator->currentClip(), "Animate");
}

TEST_F(UiAnimator, GameTimeHoldsTheTweenUnlessItRunsUnscaled) {
  animator->SetTrigger("Animate");
  Time::SetTimeScale(0);
  Run(1.0f);
  EXPECT_FLOAT_EQ(rect->animationOffset().x, 80);
  animator->SetUseUnscaledTime(true);
  Run(1.0f);
  EXPECT_FLOAT_EQ(rect->animationOffset().x, 0);
  // The time scale is static, so it would carry over into later tests.
  Time::SetTimeScale(1);
}

}  // namespace
}  // namespace engine::ui
