/*
 * Turns the rectangle into one sorted draw item, taking its two edge vectors from the transform or
 * from the camera's axes and stepping back half of each to find the corner.
 */
#include "engine/render/quad_renderer.h"

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/transform.h"

namespace engine {

Bounds QuadRenderer::bounds() const {
  return LocalBoxToWorld(transform(), Vec3(0), Vec3(size_.x * 0.5f, 0.0f, size_.y * 0.5f));
}

void QuadRenderer::Draw(const Projector& projector, DrawList& list) const {
  const Material& m = material();
  if (m.color.a <= 0.0f) return;
  const Transform& t = transform();
  const Vec3 center = t.position();
  mesh::Quad quad;
  if (faceCamera_) {
    const Transform& eye = projector.camera().transform();
    const Vec3 scale = t.lossyScale();
    quad.u = eye.right() * (size_.x * scale.x);
    // Height uses the z scale because the rectangle's length runs along local z.
    quad.v = eye.up() * (size_.y * scale.z);
  } else {
    const Mat4 m4 = t.localToWorldMatrix();
    // The zero w drops translation, leaving an edge vector with rotation and scale.
    quad.u = Vec3(m4 * Vec4(size_.x, 0, 0, 0));
    quad.v = Vec3(m4 * Vec4(0, 0, size_.y, 0));
  }
  quad.origin = center - quad.u * 0.5f - quad.v * 0.5f;
  quad.uvMin = uvMin_;
  quad.uvMax = uvMax_;
  quad.subdivisions = subdivisions_;
  list.BeginItem(sortingOrder(), projector.DepthOf(center), m.texture.get());
  mesh::AddQuad(projector, list, quad, m.color);
}

}  // namespace engine
