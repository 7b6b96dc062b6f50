/*
 * Turns a press, pull and release of the knob into one force value for the touch context. A press
 * only sets the drag flag; each Update then moves the knob to the finger or eases it back, checks
 * for the release and resizes the mask from the knob's new height. The knob's anchored y is the
 * working state: pull and fill are both computed from it. The one-time setup must run before any
 * of this, so both Start and SetValue ask for it and Update does nothing until it has succeeded.
 */
#include "shot/slider_script.h"

#include <cmath>
#include <optional>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_tree.h"
#include "shot/knob_finger.h"

namespace shot {

using engine::Vec2;
using engine::ui::RectOf;

void SliderScript::Start() {
  EnsureStarted();
  // Without a knob the next line would dereference null.
  if (!isStarted) return;
  if (auto* button = PowerButton->gameObject().GetComponent<engine::ui::Button>()) {
    pressSubscription_ = button->OnPointerDownEvent.Subscribe(
        [this](const engine::ui::PointerEventData&) { OnPowerButtonPressed(); });
  }
}

// Safe to call repeatedly: after a success it returns at once, and after a missing reference the
// next call tries again.
void SliderScript::EnsureStarted() {
  if (isStarted) return;
  if (PowerButton == nullptr || BGSlider == nullptr) {
    engine::log::Warning("slider", "power slider has no knob or track; it stays inert");
    return;
  }
  isStarted = true;
  engine::ui::RectTransform& track = RectOf(*BGSlider);
  std::optional<engine::ui::UiNode> parent = engine::ui::ResolveNode(track.transform().parent()->gameObject());
  bgRect = track.LocalRect(parent ? parent->rect : engine::ui::Rect{});
  // Read before SetValue can move the knob, so the rest place is where the layout put it.
  powerButtonDefaultPosition = RectOf(*PowerButton).anchoredPosition();
  prevPosition = KnobY();
  if (MaskRect != nullptr && HighlightedSlider != nullptr) {
    // The lit track keeps the track's size and hangs from the mask's top edge, so the
    // mask's height decides how much of it shows and resizing never stretches it.
    engine::ui::RectTransform& lit = RectOf(*HighlightedSlider);
    lit.transform().SetParent(&MaskRect->transform(), false);
    lit.Place({0.5f, 1.0f}, {0.0f, 0.0f}, {bgRect.width, bgRect.height}, {0.5f, 1.0f});
  }
  UpdateFill(true);
  ShowKnobLook();
}

float SliderScript::TrackY() const { return RectOf(*BGSlider).anchoredPosition().y; }
float SliderScript::KnobY() const { return RectOf(*PowerButton).anchoredPosition().y; }

void SliderScript::SetKnobY(float y) {
  engine::ui::RectTransform& knob = RectOf(*PowerButton);
  knob.SetAnchoredPosition(Vec2(knob.anchoredPosition().x, y));
}

// With the track at y 0 and a rect of y -100 and height 200, the top is 100 and the bottom -100.
float SliderScript::Top() const { return TrackY() + bgRect.y + bgRect.height; }
float SliderScript::Bottom() const { return TrackY() - (bgRect.y + bgRect.height); }

float SliderScript::CurrentPull() const {
  // A track without height would make the division below meaningless.
  if (!isStarted || bgRect.height <= 0) return 0.0f;
  // On a track centred at 0 and 200 high, a knob at y 50 gives (0 + 100 - 50) / 200 = 0.25.
  return (TrackY() + bgRect.height * 0.5f - KnobY()) / bgRect.height;
}

// When the finger's position can't be converted, the knob's own height is returned and the knob
// stays put.
float SliderScript::FingerY() const {
  return KnobYUnderFinger(RectOf(*PowerButton), gameObject().engine().input().pointerPosition())
      .value_or(KnobY());
}

void SliderScript::SetIsEnabled(bool value) {
  strikerPositionError = false;
  isEnabled = value;
  ShowKnobLook();
  // The reset comes last, so whatever it triggers sees the new enabled state, and an error
  // reported during it isn't cleared here.
  if (value && context_.CurrentScreen() != kTutorialScreen) context_.ResetStriker();
}

void SliderScript::SetStrikerPositionError(bool value) {
  strikerPositionError = value;
  ShowKnobLook();
}

void SliderScript::ShowKnobLook() {
  if (PowerButton == nullptr) return;
  const bool usable = isEnabled && !strikerPositionError;
  const engine::ui::SpritePtr& sprite = usable ? PowerButtonEnabledSprite : PowerButtonDisabledSprite;
  if (sprite) PowerButton->SetSprite(sprite);
}

void SliderScript::OnPowerButtonPressed() {
  // Set even while the slider is off; Update and Release check whether the knob may move or fire.
  bDrag = true;
  OnPowerButtonPressedEvent.Raise();
  isTutorialAnimationMode = false;
}

void SliderScript::SetValue(float v) {
  EnsureStarted();
  if (!isStarted) return;
  dragValue = v;
  SetKnobY(engine::math::Lerp(powerButtonDefaultPosition.y, Bottom(), v));
  UpdateFill(true);
}

void SliderScript::Update() {
  if (!isStarted) return;
  const engine::Input& input = gameObject().engine().input();
  // A knob held while the slider is off or in error takes the other branch and eases back under
  // the finger.
  if (bDrag && isEnabled && !strikerPositionError) {
    SetKnobY(engine::math::Clamp(FingerY(), Bottom(), Top()));
  } else if (!isTutorialAnimationMode) {
    engine::ui::RectTransform& knob = RectOf(*PowerButton);
    knob.SetAnchoredPosition(engine::math::Lerp(knob.anchoredPosition(), powerButtonDefaultPosition,
                                                kEaseBackRate * engine::Time::deltaTime()));
  }
  // A release that the press arrived too late in the frame to see still ends the drag.
  if (bDrag && (input.pointerUp() || !input.pointerHeld())) Release();
  UpdateFill(false);
}

void SliderScript::Release() {
  const float force = CurrentPull();
  // The turn may have ended while the knob was held (the slider was switched off): a
  // knob still on its way back must not fire a shot for a turn that is over.
  if (force > kMinimumPull && isEnabled && !strikerPositionError) {
    context_.AddForceAndSetToDefault(force);
    SetIsEnabled(false);
  }
  bDrag = false;
}

void SliderScript::UpdateFill(bool force) {
  const float knobY = KnobY();
  // The comparison is with the last applied height, not the last frame's, so slow movement adds up
  // until it reaches one unit.
  if (!force && std::fabs(knobY - prevPosition) < 1.0f) return;
  prevPosition = knobY;
  if (MaskRect == nullptr) return;
  const float lit = engine::math::Clamp(Top() - knobY, 0.0f, bgRect.height);
  MaskRect->SetSizeDelta(Vec2(bgRect.width, lit));
}

}  // namespace shot
