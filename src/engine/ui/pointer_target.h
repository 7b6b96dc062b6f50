// PointerTarget: a UI component that receives pointer events from the EventSystem.
//
// The event system hits the topmost raycast-target graphic under the pointer and hands the
// event to the nearest PointerTarget on that object or above it. A press goes to that
// target; moving the held pointer past the drag threshold starts a drag on the nearest
// target that wants drags (and cancels the click); releasing over the pressed target
// without a drag is a click.
// Threads: main thread only.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine::ui {

/// What a pointer event carries; positions are screen pixels (bottom-left, y up).
struct PointerEventData {
  Vec2 position{0};       // now
  Vec2 pressPosition{0};  // where the press began
  Vec2 delta{0};          // since the previous event of this press
  bool dragging = false;
};

/// Subclasses that override OnDisable must call PointerTarget::OnDisable, so the event
/// system never holds a target that is gone.
class PointerTarget : public Component {
 public:
  /// False while the target must ignore the pointer (a disabled button). The event is
  /// still consumed: a disabled button does not let a press fall through to what is below.
  virtual bool IsInteractable() const { return true; }
  /// True when this target takes drags; otherwise a drag goes to a target further up.
  virtual bool WantsDrag() const { return false; }

  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}

 protected:
  /// Tells the event system to forget this target (it may be destroyed next).
  void OnDisable() override;
};

}  // namespace engine::ui
