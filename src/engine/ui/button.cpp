/*
 * Tracks whether a button is pressed and eases its tint and scale toward the matching look. The
 * pointer callbacks set held_ and over_ and pass events on to subscribers; Update re-tests the
 * pointer while held, then ApplyLook chooses targets from those flags, moves tint_ and scale_
 * toward them and writes both to the graphic and the RectTransform.
 */
#include "engine/ui/button.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tree.h"

namespace engine::ui {

namespace {
// The look eases over about a tenth of a second: fast enough to feel immediate, slow
// enough not to flicker.
constexpr float kLookSpeed = 20.0f;
}  // namespace

Graphic* Button::targetGraphic() const {
  return targetGraphic_ != nullptr ? targetGraphic_ : gameObject().GetComponent<Graphic>();
}

bool Button::WantsDrag() const {
  return OnBeginDragEvent.HasSubscribers() || OnDragEvent.HasSubscribers() ||
         OnEndDragEvent.HasSubscribers();
}

void Button::OnPointerDown(const PointerEventData& e) {
  held_ = true;
  over_ = true;
  if (OnPointerDownEvent.HasSubscribers()) OnPointerDownEvent.Raise(e);
}

void Button::OnPointerUp(const PointerEventData& e) {
  held_ = false;
  if (OnPointerUpEvent.HasSubscribers()) OnPointerUpEvent.Raise(e);
}

void Button::OnPointerClick(const PointerEventData&) {
  if (OnClickEvent.HasSubscribers()) OnClickEvent.Raise();
}

void Button::OnBeginDrag(const PointerEventData& e) {
  if (OnBeginDragEvent.HasSubscribers()) OnBeginDragEvent.Raise(e);
}

void Button::OnDrag(const PointerEventData& e) {
  if (OnDragEvent.HasSubscribers()) OnDragEvent.Raise(e);
}

void Button::OnEndDrag(const PointerEventData& e) {
  if (OnEndDragEvent.HasSubscribers()) OnEndDragEvent.Raise(e);
}

void Button::Start() {
  ApplyLook(1.0f);
}

void Button::Update() {
  if (held_) {
    // Sliding off a held button releases the pressed look; sliding back restores it.
    Engine& engine = gameObject().engine();
    std::optional<UiNode> node = ResolveNode(gameObject());
    // If no node can be resolved, the pointer counts as off the button.
    over_ = node && node->ContainsScreenPoint(engine.input().pointerPosition());
    // Drops a hold whose OnPointerUp never arrived. The frame of the release itself is excluded,
    // leaving that one to OnPointerUp.
    if (!engine.input().pointerHeld() && !engine.input().pointerUp()) held_ = false;
  }
  // At 60 frames per second each step closes a third of the remaining gap; a frame of 0.05 s or
  // longer closes it all, and the clamp prevents overshoot. Unscaled time keeps the look moving
  // when the time scale is 0.
  ApplyLook(math::Clamp01(kLookSpeed * Time::unscaledDeltaTime()));
}

void Button::OnDisable() {
  held_ = false;
  over_ = false;
  // The flags are cleared first so that this full step lands on the unpressed look.
  ApplyLook(1.0f);
  // The base class makes the event system drop its pointers to this button.
  PointerTarget::OnDisable();
}

void Button::ApplyLook(float t) {
  // Disabled outranks pressed, for the tint here and for the scale below.
  const Color target =
      !interactable_ ? disabledColor_ : (IsPressed() ? pressedColor_ : normalColor_);
  const float targetScale = interactable_ && IsPressed() ? pressedScale_ : 1.0f;
  tint_ = math::Lerp(tint_, target, t);
  scale_ = math::Lerp(scale_, targetScale, t);
  // The ease would only approach its target: land on it once the rest is invisible.
  const float rest = std::max({std::abs(tint_.r - target.r), std::abs(tint_.g - target.g),
                               std::abs(tint_.b - target.b), std::abs(tint_.a - target.a),
                               std::abs(scale_ - targetScale)});
  // Tests the largest difference, so tint and scale snap together.
  if (rest < 2e-3f) {
    tint_ = target;
    scale_ = targetScale;
  }
  if (Graphic* g = targetGraphic()) g->SetStateTint(tint_);
  if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->SetPresentationScale(scale_);
}

}  // namespace engine::ui
