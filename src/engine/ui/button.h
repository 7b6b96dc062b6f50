// Button: a pressable UI element. It raises its pointer events for game code, shows a
// pressed look while held under the pointer (a darker tint and a slight shrink, eased over
// a few frames) and a disabled look when not interactable (greyed, and it ignores the
// pointer). It takes drags only while something listens to its drag events, so a button
// inside a scrolling list lets the list scroll.
// The look is applied to `targetGraphic` (by default the first graphic on the object).
// Threads: main thread only.
#pragma once

#include "engine/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_target.h"

namespace engine::ui {

class Button : public PointerTarget {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  /// The graphic that shows the look; nullptr picks the first graphic on this object.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }

  Color normalColor() const { return normalColor_; }
  void SetNormalColor(Color c) { normalColor_ = c; }
  Color pressedColor() const { return pressedColor_; }
  void SetPressedColor(Color c) { pressedColor_ = c; }
  Color disabledColor() const { return disabledColor_; }
  void SetDisabledColor(Color c) { disabledColor_ = c; }
  /// Scale of the element while pressed (1 turns the shrink off).
  float pressedScale() const { return pressedScale_; }
  void SetPressedScale(float s) { pressedScale_ = s; }

  /// True while pressed and the pointer is over the button.
  bool IsPressed() const { return held_ && over_; }

  Event<> OnClickEvent;
  Event<const PointerEventData&> OnPointerDownEvent;
  Event<const PointerEventData&> OnPointerUpEvent;
  Event<const PointerEventData&> OnBeginDragEvent;
  Event<const PointerEventData&> OnDragEvent;
  Event<const PointerEventData&> OnEndDragEvent;

  bool IsInteractable() const override { return interactable_; }
  bool WantsDrag() const override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  // Applies the look for the current state, eased by `t` (1 = at once).
  void ApplyLook(float t);

  bool interactable_ = true;
  Graphic* targetGraphic_ = nullptr;
  Color normalColor_ = Color::White();
  Color pressedColor_ = Color::Rgba8(200, 200, 200);
  Color disabledColor_ = Color::Rgba8(160, 160, 160, 128);
  float pressedScale_ = 0.95f;
  bool held_ = false;
  bool over_ = false;
  Color tint_ = Color::White();
  float scale_ = 1.0f;
};

}  // namespace engine::ui
