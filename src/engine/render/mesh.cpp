#include "engine/render/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::mesh {

namespace {

// The device maps a texture linearly across each triangle, which is exact only where the
// depth does not change across it. A quad is therefore cut only as finely as its depth
// range needs: a face square to the camera stays whole, so its texels meet the pixels
// one to one without seams between cells.
int SubdivisionsFor(const Projector& projector, const Quad& quad) {
  const int limit = std::clamp(quad.subdivisions, 1, kMaxSubdivisions);
  if (limit == 1 || projector.orthographic()) return 1;
  const Vec3 corners[4] = {quad.origin, quad.origin + quad.u, quad.origin + quad.v,
                           quad.origin + quad.u + quad.v};
  float lo = projector.DepthOf(corners[0]), hi = lo;
  for (const Vec3& c : corners) {
    const float d = projector.DepthOf(c);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  if (lo <= 0.0f) return limit;  // reaches behind the camera: cut finely for clipping
  // About one cell per 2.5 % of depth change keeps the texture's drift under a pixel.
  const int wanted = static_cast<int>(std::ceil((hi / lo - 1.0f) * 40.0f));
  return std::clamp(wanted, 1, limit);
}

}  // namespace

void AddQuad(const Projector& projector, DrawList& list, const Quad& quad, Color color) {
  const int n = SubdivisionsFor(projector, quad);
  const int stride = n + 1;
  // On the stack: this runs for every quad of every frame.
  std::array<int, (kMaxSubdivisions + 1) * (kMaxSubdivisions + 1)> index;
  std::array<bool, (kMaxSubdivisions + 1) * (kMaxSubdivisions + 1)> visible;
  for (int j = 0; j <= n; ++j) {
    const float t = static_cast<float>(j) / static_cast<float>(n);
    for (int i = 0; i <= n; ++i) {
      const float s = static_cast<float>(i) / static_cast<float>(n);
      ProjectedPoint p = projector.Project(quad.origin + quad.u * s + quad.v * t);
      const Vec2 uv(quad.uvMin.x + (quad.uvMax.x - quad.uvMin.x) * s,
                    quad.uvMax.y - (quad.uvMax.y - quad.uvMin.y) * t);
      const size_t k = static_cast<size_t>(j * stride + i);
      index[k] = list.AddVertex(Vertex{p.device, color, uv});
      visible[k] = p.visible;
    }
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      const size_t a = static_cast<size_t>(j * stride + i), b = a + 1;
      const size_t c = a + static_cast<size_t>(stride), d = c + 1;
      if (visible[a] && visible[b] && visible[d]) list.AddTriangle(index[a], index[b], index[d]);
      if (visible[a] && visible[d] && visible[c]) list.AddTriangle(index[a], index[d], index[c]);
    }
  }
}

void AddFan(const Projector& projector, DrawList& list, Vec3 center, Color centerColor,
            std::span<const Vec3> rim, std::span<const Color> rimColors) {
  if (rim.size() < 3 || rimColors.size() != rim.size()) return;
  ProjectedPoint c = projector.Project(center);
  if (!c.visible) return;
  const int ci = list.AddVertex(Vertex{c.device, centerColor, Vec2(0.5f)});
  int first = -1, previous = -1;
  bool previousVisible = false, firstVisible = false;
  for (size_t i = 0; i < rim.size(); ++i) {
    ProjectedPoint p = projector.Project(rim[i]);
    const int vi = list.AddVertex(Vertex{p.device, rimColors[i], Vec2(0.5f)});
    if (i == 0) {
      first = vi;
      firstVisible = p.visible;
    } else if (previousVisible && p.visible) {
      list.AddTriangle(ci, previous, vi);
    }
    previous = vi;
    previousVisible = p.visible;
  }
  if (previousVisible && firstVisible) list.AddTriangle(ci, previous, first);
}

}  // namespace engine::mesh
