// BoxCollider: a box on a scene object that pointer rays can hit (touch regions, knobs).
// The box is `size` wide around `center`, both in the object's local space, so it turns
// and scales with the object. Raycast finds the nearest box a ray meets within a length.
// Dependencies: engine core. Threads: main thread only.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/ray.h"

namespace engine {

class Engine;

class BoxCollider : public Component {
 public:
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 c) { center_ = c; }
  Vec3 size() const { return size_; }
  void SetSize(Vec3 s) { size_ = s; }

  /// The ray's hit on this box within `maxDistance` (world units), if any. A ray that
  /// starts inside the box hits where it leaves it.
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;

 private:
  Vec3 center_{0};
  Vec3 size_{1};
};

/// The nearest active, enabled collider of the scene that the ray meets within
/// `maxDistance` world units. Returns false (and leaves `hit` alone) when none is met.
bool Raycast(const Engine& engine, const Ray& ray, float maxDistance, RaycastHit& hit);

}  // namespace engine
