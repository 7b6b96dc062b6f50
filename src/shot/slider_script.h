// SliderScript: the vertical power slider of the match display. The player presses the
// knob, pulls it down the track and lets go: the pull, 0 at the top of the track and 1 at
// the bottom, is the shot's power. A pull of 0.1 or less fires nothing. While the knob is
// not held it eases back to its rest place at the top; the part of the track above the
// knob lights up through a mask.
//
// The slider is off until the match controller turns it on for this device's turn, and it
// turns itself off when it fires, so a turn fires one shot. While the striker overlaps a
// disc (StrikerPositionError) the knob shows its disabled look and neither moves nor fires.
//
// Layout: the knob (PowerButton), the track (BGSlider) and the mask (MaskRect) are
// elements whose anchors meet in one point of the same parent, so their anchored y values
// are comparable; "y" below is that value, in canvas units. The lit track
// (HighlightedSlider) is placed under the mask at start.
// Dependencies: engine (Component, Event, Input, Time), engine/ui (Image, RectTransform,
// Button), shot/touch_context.h. Threads: main thread only.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_geometry.h"
#include "shot/touch_context.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace shot {

class SliderScript : public engine::Component {
 public:
  /// Lerp factor per second of the knob's way back to rest.
  static constexpr float kEaseBackRate = 10.0f;

  explicit SliderScript(TouchContext& context) : context_(context) {}

  /// The knob was pressed.
  engine::Event<> OnPowerButtonPressedEvent;

  // Scene references, set when the display is built.
  engine::ui::Image* PowerButton = nullptr;        ///< the knob
  engine::ui::Image* BGSlider = nullptr;           ///< the track
  engine::ui::Image* HighlightedSlider = nullptr;  ///< the lit track, cut by the mask
  engine::ui::RectTransform* MaskRect = nullptr;   ///< pivot at its top, on the track's top
  engine::ui::SpritePtr PowerButtonEnabledSprite;
  engine::ui::SpritePtr PowerButtonDisabledSprite;

  bool IsEnabled() const { return isEnabled; }
  /// Clears the striker-position error, stores the value and shows the knob's look. Turning
  /// the slider on outside the tutorial also puts the striker back on its spot.
  void SetIsEnabled(bool value);
  bool StrikerPositionError() const { return strikerPositionError; }
  void SetStrikerPositionError(bool value);

  /// Bound to the knob's press.
  void OnPowerButtonPressed();

  /// The pull shown by the tutorial, 0..1.
  float Value() const { return dragValue; }
  void SetValue(float v);
  bool IsTutorialAnimationMode() const { return isTutorialAnimationMode; }
  /// While on, the knob stays where the tutorial puts it instead of easing back.
  void SetTutorialAnimationMode(bool value) { isTutorialAnimationMode = value; }

  bool IsDragging() const { return bDrag; }
  /// The pull the knob shows now: 0 at the top of the track, 1 at the bottom.
  float CurrentPull() const;
  /// Track limits (y of the top and the bottom).
  float Top() const;
  float Bottom() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  void EnsureStarted();
  void ShowKnobLook();
  float KnobY() const;
  void SetKnobY(float y);
  float TrackY() const;
  // The finger's height in the knob's anchored units.
  float FingerY() const;
  void UpdateFill(bool force);
  void Release();

  TouchContext& context_;
  engine::ui::Rect bgRect;
  engine::Vec2 powerButtonDefaultPosition{0};
  bool bDrag = false;
  bool isEnabled = false;
  bool strikerPositionError = false;
  bool isTutorialAnimationMode = false;
  bool isStarted = false;
  float prevPosition = 0.0f;
  float dragValue = 0.0f;
  engine::Subscription pressSubscription_;
};

}  // namespace shot
