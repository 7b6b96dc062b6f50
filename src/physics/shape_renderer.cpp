#include "physics/shape_renderer.h"

#include "engine/game_object.h"
#include "engine/transform.h"

namespace physics {

Bounds ShapeRenderer::WorldBounds() const {
  const engine::Transform& t = transform();
  const engine::Vec3 half = glm::abs(size_ * 0.5f * t.lossyScale());
  // The axis-aligned box around the turned shape: each world axis gathers the absolute
  // contributions of the three local half-sizes.
  const glm::mat3 r = glm::mat3_cast(t.rotation());
  engine::Vec3 extents{0};
  for (int col = 0; col < 3; ++col) extents += glm::abs(r[col]) * half[col];
  return Bounds{t.position(), extents};
}

}  // namespace physics
