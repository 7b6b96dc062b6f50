/*
 * Pointer events only start and end the drag; Update moves the knob, and the knob's position is
 * itself the stored pull. Pull() turns that position into the fraction used both for the lit track
 * and for the shot at release.
 */
#include "shot/power_button_script.h"


#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_factory.h"
#include "shot/knob_finger.h"

namespace shot {

using engine::Vec2;
using engine::ui::RectOf;

void PowerButtonScript::Start() { defaultImage = gameObject().GetComponent<engine::ui::RawImage>(); }

void PowerButtonScript::OnDisable() {
  // Dropping the drag here means a release that arrives after disabling fires no shot.
  isDrag = false;
  if (defaultImage != nullptr && DisabledTexture) defaultImage->SetTexture(DisabledTexture);
  PointerTarget::OnDisable();
}

void PowerButtonScript::SetIsEnabled(bool value) {
  isEnabled = value;
  context_.SetArrowEnabled(value);
}

float PowerButtonScript::TrackY() const {
  return SliderBGImage != nullptr ? RectOf(*SliderBGImage).anchoredPosition().y : 0.0f;
}
float PowerButtonScript::TrackHeight() const {
  return SliderBGImage != nullptr ? RectOf(*SliderBGImage).sizeDelta().y : 0.0f;
}
float PowerButtonScript::KnobY() const { return RectOf(*this).anchoredPosition().y; }
void PowerButtonScript::SetKnobY(float y) {
  engine::ui::RectTransform& knob = RectOf(*this);
  knob.SetAnchoredPosition(Vec2(knob.anchoredPosition().x, y));
}

float PowerButtonScript::FingerY() const {
  // When the finger cannot be placed on the track, the knob's own height is used, so it stays
  // where it is.
  return KnobYUnderFinger(RectOf(*this), gameObject().engine().input().pointerPosition())
      .value_or(KnobY());
}

float PowerButtonScript::Pull() const {
  const float h = TrackHeight();
  if (h <= 0) return 0.0f;
  // Measured down from the track's top edge: with the track at 0, height 200 and the knob at 50,
  // the pull is (0 + 100 - 50) / 200 = 0.25. The check above avoids dividing by zero.
  return engine::math::Clamp01((TrackY() + h * 0.5f - KnobY()) / h);
}

void PowerButtonScript::OnPointerDown(const engine::ui::PointerEventData&) {
  if (isActiveAndEnabled()) isDrag = true;
}

void PowerButtonScript::OnPointerUp(const engine::ui::PointerEventData&) {
  if (!isDrag) return;
  isDrag = false;
  // This reads the knob as last placed, not the finger's position at release.
  const float pull = Pull();
  // A press without a pull is not a shot: the same rule as the match display's slider.
  if (pull <= kMinimumPull) return;
  context_.AddForceAndSetToDefault(pull);
  SetIsEnabled(false);
}

void PowerButtonScript::Update() {
  if (SliderBGImage == nullptr) return;
  const float half = TrackHeight() * 0.5f;
  if (isDrag) {
    SetKnobY(engine::math::Clamp(FingerY(), TrackY() - half, TrackY() + half));
  } else {
    // Each frame covers a share of the remaining way: at 0.02 s the factor is 0.3, so the knob
    // slows as it nears the top.
    SetKnobY(engine::math::Lerp(KnobY(), TrackY() + half, kEaseBackRate * engine::Time::deltaTime()));
  }
  // Taken after the knob has moved, so the fill matches this frame's position. A pull of 0.25 on a
  // 200 high track gives a fill 50 high.
  const float f = Pull();
  if (SliderFrontImage != nullptr) {
    engine::ui::RectTransform& fill = RectOf(*SliderFrontImage);
    fill.SetSizeDelta(Vec2(fill.sizeDelta().x, f * TrackHeight()));
    // The fill hangs from the track's top, so it shows the top part of its texture.
    SliderFrontImage->SetUvRect({0.0f, 1.0f - f, 1.0f, f});
  }
  if (defaultImage != nullptr) {
    const engine::TexturePtr& texture = enabled() ? EnabledTexture : DisabledTexture;
    if (texture) defaultImage->SetTexture(texture);
  }
}

}  // namespace shot
