// DragSource: the touch region that moves the striker along its baseline (the striker's
// HitRegion). The touch controls implement it; the striker and the aim arrow subscribe.
// Dependencies: engine (Event, math). Threads: main thread only.
#pragma once

#include "engine/event.h"
#include "engine/math.h"

namespace shot {

class DragSource {
 public:
  virtual ~DragSource() = default;
  /// The finger's scene point while the striker is dragged.
  engine::Event<engine::Vec3> OnDragEvent;
  /// The drag ended.
  engine::Event<> OnDragOverEvent;
};

}  // namespace shot
