// Bounds: an axis-aligned box in world space (centre and half-size), as renderers report
// their drawn extent. The game reads radii and board walls from these.
// Threads: any (plain value).
#pragma once

#include <algorithm>

#include "engine/math.h"

namespace engine {

struct Bounds {
  Vec3 center{0};   // world units
  Vec3 extents{0};  // half the size along each world axis, world units

  Vec3 size() const { return extents * 2.0f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }

  /// The smallest box holding both `lo` and `hi` corners.
  static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  /// Grows the box so that it contains `point`.
  void Encapsulate(Vec3 point) {
    *this = FromMinMax(glm::min(min(), point), glm::max(max(), point));
  }
  bool Contains(Vec3 point) const {
    Vec3 d = glm::abs(point - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
};

}  // namespace engine
