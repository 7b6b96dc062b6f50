/*
 * Turns the points into a strip of screen-space triangles. Draw takes world points from
 * WorldPoints, projects them, and gives each one it keeps a left and a right vertex, offset along
 * the normal of the line there. Width and colour follow the share of world length walked, so
 * perspective does not shift the blend. Strip and caps go into one item and sort as a unit.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh.h"
#include "engine/transform.h"

namespace engine {

namespace {
// Width in pixels below which a line would flicker in and out; thinner lines are drawn
// this wide so that they stay visible.
constexpr float kMinimumPixelWidth = 1.0f;
// Miter joins are capped at this multiple of the half width so sharp turns do not spike.
constexpr float kMiterLimit = 2.0f;

// A quarter turn that keeps the length: (1, 0) becomes (0, 1).
Vec2 Perpendicular(Vec2 d) { return Vec2(-d.y, d.x); }
}  // namespace

// A negative count empties the line.
void LineRenderer::SetPositionCount(int count) {
  if (count < 0) count = 0;
  const Vec3 fill = positions_.empty() ? Vec3(0) : positions_.back();
  positions_.resize(static_cast<size_t>(count), fill);
}

// An index out of range yields the origin, which a caller cannot tell from a point that really
// lies there.
Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3(0);
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vec3 position) {
  if (index < 0 || index >= positionCount()) return;
  positions_[static_cast<size_t>(index)] = position;
}

std::vector<Vec3> LineRenderer::WorldPoints() const {
  if (useWorldSpace_) return positions_;
  std::vector<Vec3> out;
  out.reserve(positions_.size());
  const Mat4 m = transform().localToWorldMatrix();
  for (Vec3 p : positions_) out.push_back(Vec3(m * Vec4(p, 1.0f)));
  return out;
}

Bounds LineRenderer::bounds() const {
  std::vector<Vec3> points = WorldPoints();
  if (points.empty()) return {transform().position(), Vec3(0)};
  // Starts at the first point, as an empty box at the origin would stretch the bounds to include
  // it.
  Bounds b{points[0], Vec3(0)};
  for (Vec3 p : points) b.Encapsulate(p);
  // Padded on every axis, because the strip turns with the camera and its width may lie along any
  // of them.
  b.extents += Vec3(std::max(startWidth_, endWidth_) * 0.5f);
  return b;
}

void LineRenderer::Draw(const Projector& projector, DrawList& list) const {
  const std::vector<Vec3> world = WorldPoints();
  // Project, dropping points that repeat the previous one on screen.
  struct Point {
    Vec2 p;
    float depth;
    float along;  // 0..1 along the world length
  };
  std::vector<Point> pts;
  float total = 0;
  for (size_t i = 1; i < world.size(); ++i) total += glm::length(world[i] - world[i - 1]);
  float walked = 0, depthSum = 0;
  for (size_t i = 0; i < world.size(); ++i) {
    // Counted before the tests below, so dropped points still add their length. Points at
    // distances 0, 1 and 4 get 0, 0.25 and 1 whether or not the middle one is kept.
    if (i > 0) walked += glm::length(world[i] - world[i - 1]);
    ProjectedPoint pp = projector.Project(world[i]);
    if (!pp.visible) continue;  // the camera's near side: that part is not drawn
    // A repeated point would make a segment of zero length, and normalizing it below would divide
    // by zero.
    if (!pts.empty() && glm::length(pp.device - pts.back().p) < 1e-3f) continue;
    pts.push_back({pp.device, pp.depth, total > 0 ? walked / total : 0.0f});
    depthSum += pp.depth;
  }
  if (pts.size() < 2) return;

  const Material& m = material();
  list.BeginItem(sortingOrder(), depthSum / static_cast<float>(pts.size()), m.texture.get());
  auto colorAt = [&](float t) { return mesh::Multiply(math::Lerp(startColor_, endColor_, t), m.color); };
  auto halfWidthAt = [&](const Point& p) {
    // Converts world width to pixels at this point's depth: 0.1 units at 5 pixels per unit is 0.5,
    // which is raised to 1.
    const float w = math::Lerp(startWidth_, endWidth_, p.along) * projector.PixelsPerUnitAt(p.depth);
    return std::max(w, kMinimumPixelWidth) * 0.5f;
  };

  int previousLeft = -1, previousRight = -1;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vec2 in = i > 0 ? glm::normalize(pts[i].p - pts[i - 1].p) : Vec2(0);
    const Vec2 out = i + 1 < pts.size() ? glm::normalize(pts[i + 1].p - pts[i].p) : Vec2(0);
    Vec2 normal;
    float scale = 1.0f;
    if (i == 0) {
      normal = Perpendicular(out);
    } else if (i + 1 == pts.size()) {
      normal = Perpendicular(in);
    } else {
      // The sum of the two unit normals bisects the turn. It vanishes when the line doubles back
      // on itself, and the incoming normal is used instead.
      const Vec2 sum = Perpendicular(in) + Perpendicular(out);
      normal = glm::length(sum) > 1e-4f ? glm::normalize(sum) : Perpendicular(in);
      const float cosHalf = glm::dot(normal, Perpendicular(in));
      // Lengthening the offset by 1 / cosHalf keeps the strip's width through the bend: a 90
      // degree turn gives 1 / 0.707, about 1.41. From 120 degrees on, the cap of 2 applies.
      scale = cosHalf > 1.0f / kMiterLimit ? 1.0f / cosHalf : kMiterLimit;
    }
    const float hw = halfWidthAt(pts[i]) * scale;
    const Color c = colorAt(pts[i].along);
    const int left = list.AddVertex(Vertex{pts[i].p + normal * hw, c, Vec2(pts[i].along, 0)});
    const int right = list.AddVertex(Vertex{pts[i].p - normal * hw, c, Vec2(pts[i].along, 1)});
    // Neighbouring segments share the vertex pair at their join, so no gap opens there; the first
    // point only stores its pair.
    if (previousLeft >= 0) {
      list.AddTriangle(previousLeft, previousRight, right);
      list.AddTriangle(previousLeft, right, left);
    }
    previousLeft = left;
    previousRight = right;
  }

  if (capVertices_ == 0) return;
  // Half circles around both ends, bulging away from the line.
  auto cap = [&](const Point& p, Vec2 outward) {
    const float hw = halfWidthAt(p);
    const Color c = colorAt(p.along);
    const Vec2 side = Perpendicular(outward);
    const int center = list.AddVertex(Vertex{p.p, c, Vec2(p.along, 0.5f)});
    int previous = list.AddVertex(Vertex{p.p + side * hw, c, Vec2(p.along, 0)});
    // Sweeps from one side through outward to the other. With capVertices_ 3 the angles are 45,
    // 90, 135 and 180 degrees: three points between, then the strip's other edge.
    for (int k = 1; k <= capVertices_ + 1; ++k) {
      const float a = math::kPi * static_cast<float>(k) / static_cast<float>(capVertices_ + 1);
      const Vec2 dir = side * std::cos(a) + outward * std::sin(a);
      const int next = list.AddVertex(Vertex{p.p + dir * hw, c, Vec2(p.along, 0.5f)});
      list.AddTriangle(center, previous, next);
      previous = next;
    }
  };
  // Both calls rely on the early return above, which guarantees two distinct points.
  cap(pts.front(), glm::normalize(pts[0].p - pts[1].p));
  cap(pts.back(), glm::normalize(pts.back().p - pts[pts.size() - 2].p));
}

}  // namespace engine
