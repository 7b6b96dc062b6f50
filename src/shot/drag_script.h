// DragScript: the touch region over the striker's baseline. A press that lands on the
// region's own collider close to the striker starts a drag; while the finger moves, the
// region reports the finger's scene point (the striker keeps itself on its baseline), and
// it says when the drag is over. Presses far from the striker start nothing, so a finger
// resting elsewhere on the baseline cannot pull the striker across the board.
// Dependencies: engine (Event, Input), shot (TouchRegion, DragSource, TouchContext).
// Threads: main thread only.
#pragma once

#include "engine/event.h"
#include "engine/math.h"
#include "shot/drag_source.h"
#include "shot/touch_region.h"

namespace shot {

class DragScript : public TouchRegion, public DragSource {
 public:
  /// A press this close to the striker, in multiples of its drawn half-width, drags it.
  static constexpr float kGrabRadiusInExtents = 4.0f;
  /// Finger movements below this many screen pixels are not reported.
  static constexpr float kMinimumMovePixels = 1.0f;

  explicit DragScript(TouchContext& context) : TouchRegion(context) {}

  // OnDragEvent (the finger's scene point) and OnDragOverEvent come from DragSource.

  bool IsDragging() const { return isDrag; }

 protected:
  void Update() override;

 private:
  void TryStart(engine::Vec2 finger);

  engine::Vec3 screenPoint{0};  // the region's own screen position; its z is the depth used
  engine::Vec3 offset{0};       // region minus finger point at touch-down
  engine::Vec3 dragOffset{0};   // striker minus finger point at touch-down
  bool isDrag = false;
  engine::Vec2 lastPosition{0};  // screen pixels of the last reported finger position
};

}  // namespace shot
