/*
 * Builds the disc in local space and sends each point through the object's matrix, with w = 1 for
 * positions and w = 0 for directions, which must not pick up the translation. Draw emits up to two
 * items, rim then top, with the same sorting order and depth. DrawList breaks that tie by order of
 * adding, so the rim must come first for the top to cover it.
 */
#include "engine/render/disc_renderer.h"

#include <cmath>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/transform.h"

namespace engine {

namespace {
// Light for the rim shading: from above, a little from the viewer's lower left.
const Vec3 kLight = glm::normalize(Vec3(-0.4f, 1.0f, -0.6f));
}  // namespace

Bounds DiscRenderer::bounds() const {
  return LocalBoxToWorld(transform(), Vec3(0), Vec3(radius_, height_ * 0.5f, radius_));
}

void DiscRenderer::Draw(const Projector& projector, DrawList& list) const {
  const Material& top = material();
  const Mat4 m = transform().localToWorldMatrix();
  const Vec3 center = Vec3(m * Vec4(0, 0, 0, 1));
  const float depth = projector.DepthOf(center);
  const float halfHeight = height_ * 0.5f;

  // Rim: the facets whose outward normal faces the eye.
  if (side_.color.a > 0.0f && height_ > 0.0f) {
    // Seen from straight above, no facet passes the test below; the next BeginItem then discards
    // this empty item.
    list.BeginItem(sortingOrder(), depth, side_.texture.get());
    const float step = 2.0f * math::kPi / static_cast<float>(segments_);
    for (int i = 0; i < segments_; ++i) {
      const float a0 = step * static_cast<float>(i), a1 = a0 + step, am = a0 + step * 0.5f;
      const Vec3 normal = math::Normalized(Vec3(m * Vec4(std::cos(am), 0, std::sin(am), 0)));
      const Vec3 mid = Vec3(m * Vec4(radius_ * std::cos(am), 0, radius_ * std::sin(am), 1));
      if (glm::dot(normal, projector.ToEye(mid)) <= 0.0f) continue;
      // Runs from 0.55 in shadow to 1 facing the light; an upright disc's horizontal normals reach
      // about 0.81.
      const float shade = 0.55f + 0.45f * std::max(0.0f, glm::dot(normal, kLight));
      Color c = side_.color;
      c.r *= shade;
      c.g *= shade;
      c.b *= shade;
      const Vec3 p0 = Vec3(m * Vec4(radius_ * std::cos(a0), -halfHeight, radius_ * std::sin(a0), 1));
      const Vec3 p1 = Vec3(m * Vec4(radius_ * std::cos(a1), -halfHeight, radius_ * std::sin(a1), 1));
      const Vec3 up = Vec3(m * Vec4(0, height_, 0, 0));
      mesh::Quad facet{p0, p1 - p0, up, Vec2(0), Vec2(1), 1};
      mesh::AddQuad(projector, list, facet, c);
    }
  }

  if (top.color.a <= 0.0f) return;
  list.BeginItem(sortingOrder(), depth, top.texture.get());
  const Vec3 topCenter = Vec3(m * Vec4(0, halfHeight, 0, 1));
  if (top.texture) {
    // The texture carries the round outline (with soft edges), so a square suffices.
    mesh::Quad face;
    face.u = Vec3(m * Vec4(2.0f * radius_, 0, 0, 0));
    face.v = Vec3(m * Vec4(0, 0, 2.0f * radius_, 0));
    face.origin = topCenter - face.u * 0.5f - face.v * 0.5f;
    face.subdivisions = 2;
    mesh::AddQuad(projector, list, face, top.color);
    return;
  }
  // AddFan joins the last point to the first, so the start is not repeated. SetSegments keeps the
  // count at 8 or more, above the 3 a fan needs.
  std::vector<Vec3> rim(static_cast<size_t>(segments_));
  std::vector<Color> colors(rim.size(), top.color);
  for (int i = 0; i < segments_; ++i) {
    const float a = 2.0f * math::kPi * static_cast<float>(i) / static_cast<float>(segments_);
    rim[static_cast<size_t>(i)] =
        Vec3(m * Vec4(radius_ * std::cos(a), halfHeight, radius_ * std::sin(a), 1));
  }
  mesh::AddFan(projector, list, topCenter, top.color, rim, colors);
}

}  // namespace engine
