#include "engine/render/renderer.h"

#include "engine/transform.h"

namespace engine {

Bounds Renderer::LocalBoxToWorld(const Transform& t, Vec3 localCenter, Vec3 localExtents) {
  const Mat4 m = t.localToWorldMatrix();
  const Vec3 c = Vec3(m * Vec4(localCenter, 1.0f));
  // The world half-size of a transformed box is the sum of its axes' absolute parts.
  const glm::mat3 axes = glm::mat3(m);
  const Vec3 e = glm::abs(axes[0]) * localExtents.x + glm::abs(axes[1]) * localExtents.y +
                 glm::abs(axes[2]) * localExtents.z;
  return {c, e};
}

}  // namespace engine
