// BoundaryScript: one wall of the board as a scene object. It measures its drawn box in
// its own, unrotated axes at start; the aim preview reads Width and Height from it.
// Dependencies: engine (Component, Transform), renderer.h. Threads: main thread only.
#pragma once

#include "engine/component.h"
#include "physics/renderer.h"

namespace physics {

class BoundaryScript : public engine::Component {
 public:
  /// Full size across the wall's local z, scene units.
  float Width() const { return 2.0f * bounds.extents.z; }
  /// Full size across the wall's local x, scene units.
  float Height() const { return 2.0f * bounds.extents.x; }
  const Bounds& WallBounds() const { return bounds; }

 protected:
  void Awake() override;

 private:
  Bounds bounds;
};

}  // namespace physics
