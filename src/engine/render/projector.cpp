/*
 * Copies the camera's matrices, position and near distance once in the constructor, so each later
 * call is plain arithmetic on those values. Project takes depth and visibility from DepthOf and
 * the pixel position from the combined matrix.
 */
#include "engine/render/projector.h"

#include "engine/render/camera.h"
#include "engine/transform.h"

namespace engine {

Projector::Projector(const Camera& camera)
    : camera_(camera),
      viewProjection_(camera.projectionMatrix() * camera.worldToCameraMatrix()),
      cameraPosition_(camera.transform().position()),
      cameraForward_(camera.transform().forward()),
      size_(camera.pixelWidth(), camera.pixelHeight()),
      near_(camera.nearClipPlane()),
      pixelsPerUnitAtOne_(camera.PixelsPerUnitAt(1.0f)),
      orthographic_(camera.orthographic()) {}

float Projector::DepthOf(Vec3 world) const { return glm::dot(world - cameraPosition_, cameraForward_); }

ProjectedPoint Projector::Project(Vec3 world) const {
  ProjectedPoint p;
  p.depth = DepthOf(world);
  p.visible = p.depth >= near_;
  Vec4 clip = viewProjection_ * Vec4(world, 1.0f);
  const float w = orthographic_ ? 1.0f : (clip.w != 0.0f ? clip.w : 1e-20f);
  const float vx = clip.x / w * 0.5f + 0.5f;
  const float vy = clip.y / w * 0.5f + 0.5f;
  // Clip y points up but device y points down, so vy = 1 lands on row 0.
  p.device = Vec2(vx * size_.x, (1.0f - vy) * size_.y);
  return p;
}

float Projector::PixelsPerUnitAt(float depth) const {
  if (orthographic_) return pixelsPerUnitAtOne_;
  // Scale falls with depth: 100 pixels per unit at depth 1 become 25 at depth 4.
  return depth > 0.0f ? pixelsPerUnitAtOne_ / depth : 0.0f;
}

Vec3 Projector::ToEye(Vec3 world) const {
  return orthographic_ ? -cameraForward_ : math::Normalized(cameraPosition_ - world);
}

}  // namespace engine
