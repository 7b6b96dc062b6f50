#include "engine/sdl/quad_as_rect.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Corners closer than this (pixels, or texels) count as the same: projection leaves a
// little rounding even on a quad that faces the camera squarely.
constexpr float kPixelTolerance = 0.01f;

bool Near(float a, float b, float tolerance = kPixelTolerance) { return std::fabs(a - b) <= tolerance; }
}  // namespace

bool QuadAsRect(std::span<const Vertex> vertices, std::span<const int> six, int textureWidth,
                int textureHeight, ScreenRect& rect) {
  if (six.size() != 6) return false;
  // The second triangle must share exactly two corners with the first: the diagonal.
  int unique[4], count = 0, shared = 0;
  for (int k = 0; k < 6; ++k) {
    const int v = six[static_cast<size_t>(k)];
    if (v < 0 || static_cast<size_t>(v) >= vertices.size()) return false;
    const bool seen = std::find(unique, unique + count, v) != unique + count;
    if (seen) {
      if (k < 3) return false;  // a degenerate first triangle
      ++shared;
    } else {
      if (count == 4) return false;
      unique[count++] = v;
    }
  }
  if (count != 4 || shared != 2) return false;

  const Vertex& first = vertices[static_cast<size_t>(unique[0])];
  float x0 = first.position.x, x1 = x0, y0 = first.position.y, y1 = y0;
  for (int v : unique) {
    const Vertex& p = vertices[static_cast<size_t>(v)];
    if (!(p.color == first.color)) return false;
    x0 = std::min(x0, p.position.x);
    x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y);
    y1 = std::max(y1, p.position.y);
  }
  if (x1 - x0 < 1.0f || y1 - y0 < 1.0f) return false;

  // Every corner sits on a corner of the box, each box corner is taken once, and the
  // texture runs left to right and top to bottom with the box.
  bool taken[4] = {false, false, false, false};
  Vec2 uvTopLeft(0), uvBottomRight(0);
  Vec2 uvAt[4];
  for (int v : unique) {
    const Vertex& p = vertices[static_cast<size_t>(v)];
    const bool left = Near(p.position.x, x0), right = Near(p.position.x, x1);
    const bool top = Near(p.position.y, y0), bottom = Near(p.position.y, y1);
    if (!(left || right) || !(top || bottom)) return false;
    const int corner = (right ? 1 : 0) + (bottom ? 2 : 0);
    if (taken[corner]) return false;
    taken[corner] = true;
    uvAt[corner] = p.uv;
  }
  // The shared corners must be opposite (0 and 3, or 1 and 2), else the triangles overlap.
  auto cornerOf = [&](int v) {
    const Vertex& p = vertices[static_cast<size_t>(v)];
    return (Near(p.position.x, x1) ? 1 : 0) + (Near(p.position.y, y1) ? 2 : 0);
  };
  int sharedCorners = 0;
  for (int k = 3; k < 6; ++k) {
    const int v = six[static_cast<size_t>(k)];
    if (std::find(six.begin(), six.begin() + 3, v) != six.begin() + 3) sharedCorners += cornerOf(v);
  }
  if (sharedCorners != 3) return false;

  rect = ScreenRect{x0, y0, x1 - x0, y1 - y0, 0, 0, 0, 0, first.color};
  if (textureWidth <= 0 || textureHeight <= 0) return true;
  uvTopLeft = uvAt[0];
  uvBottomRight = uvAt[3];
  const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
  if (!Near(uvAt[1].x, uvBottomRight.x, 1e-4f) || !Near(uvAt[1].y, uvTopLeft.y, 1e-4f) ||
      !Near(uvAt[2].x, uvTopLeft.x, 1e-4f) || !Near(uvAt[2].y, uvBottomRight.y, 1e-4f)) {
    return false;
  }
  const float sx0 = uvTopLeft.x * tw, sy0 = uvTopLeft.y * th;
  const float sx1 = uvBottomRight.x * tw, sy1 = uvBottomRight.y * th;
  // A rectangle copy reads whole texels; a quad that shows part of one keeps its triangles.
  for (float s : {sx0, sy0, sx1, sy1}) {
    if (!Near(s, std::round(s))) return false;
  }
  rect.srcX = static_cast<int>(std::lround(sx0));
  rect.srcY = static_cast<int>(std::lround(sy0));
  rect.srcW = static_cast<int>(std::lround(sx1)) - rect.srcX;
  rect.srcH = static_cast<int>(std::lround(sy1)) - rect.srcY;
  return rect.srcX >= 0 && rect.srcY >= 0 && rect.srcW > 0 && rect.srcH > 0 &&
         rect.srcX + rect.srcW <= textureWidth && rect.srcY + rect.srcH <= textureHeight;
}

namespace {
// One axis of ClipRect: the destination span [pos, pos + size) against [0, limit), with
// the source span [src, src + srcSize) following it.
bool ClipAxis(float& pos, float& size, int& src, int& srcSize, float limit, bool textured) {
  const float lo = std::max(pos, 0.0f), hi = std::min(pos + size, limit);
  if (hi <= lo) return false;
  if (!textured) {
    pos = lo;
    size = hi - lo;
    return true;
  }
  const float texelsPerPixel = static_cast<float>(srcSize) / size;
  const int first = static_cast<int>(std::floor(static_cast<float>(src) + (lo - pos) * texelsPerPixel));
  const int last = static_cast<int>(std::ceil(static_cast<float>(src) + (hi - pos) * texelsPerPixel));
  const int newFirst = std::max(first, src), newLast = std::min(last, src + srcSize);
  const float newPos = pos + static_cast<float>(newFirst - src) / texelsPerPixel;
  size = static_cast<float>(newLast - newFirst) / texelsPerPixel;
  pos = newPos;
  src = newFirst;
  srcSize = newLast - newFirst;
  return srcSize > 0;
}
}  // namespace

bool ClipRect(ScreenRect& rect, float width, float height) {
  const bool textured = rect.srcW > 0 && rect.srcH > 0;
  return ClipAxis(rect.x, rect.w, rect.srcX, rect.srcW, width, textured) &&
         ClipAxis(rect.y, rect.h, rect.srcY, rect.srcH, height, textured);
}

}  // namespace engine
