// Renderer: what the physics needs of a drawn object, and nothing more: its world-space
// bounds (a body's radius and the board's walls are measured from them) and a switch that
// shows or hides it. The presentation layer adapts its renderers to this interface;
// scenes without a window (tests, carrom-shot) use ShapeRenderer.
// Dependencies: engine/bounds.h. Threads: main thread only.
#pragma once

#include "engine/bounds.h"

namespace physics {

/// An axis-aligned box in scene coordinates: the same box the presentation layer reports.
using Bounds = engine::Bounds;

class Renderer {
 public:
  virtual ~Renderer() = default;
  /// The drawn box in scene coordinates, as it is now.
  virtual Bounds WorldBounds() const = 0;
  /// Whether the object is drawn.
  virtual bool IsShown() const = 0;
  virtual void SetShown(bool shown) = 0;
};

}  // namespace physics
