// Geometry shared by the UI module: axis-aligned rectangles, the mapping of an element's
// local space to screen pixels, and the nine text/child alignments.
//
// Units: "canvas units" are the reference-resolution units of the canvas (720 x 1280 for a
// portrait phone); "screen pixels" run from the bottom-left corner of the window, y up.
// Threads: main thread only.
#pragma once

#include <algorithm>

#include "engine/math.h"

namespace engine::ui {

/// An axis-aligned rectangle: `x`, `y` is the minimum (bottom-left) corner, y up.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Edges count as inside on the min side only, so touching rects never both claim a point.
  bool Contains(Vec2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  bool operator==(const Rect&) const = default;

  static Rect FromMinMax(Vec2 lo, Vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
  /// The overlap of two rects (zero-sized when they do not overlap).
  static Rect Intersect(const Rect& a, const Rect& b) {
    Vec2 lo = glm::max(a.min(), b.min());
    Vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
    return FromMinMax(lo, hi);
  }
};

/// Maps a point of an element's local space (canvas units, origin at the element's pivot)
/// to screen pixels: screen = origin + local * scale. UI elements are never rotated, so a
/// per-axis scale and an offset describe the whole chain of parents.
struct UiSpace {
  Vec2 origin{0};
  Vec2 scale{1};

  Vec2 ToScreen(Vec2 local) const { return origin + local * scale; }
  Vec2 ToLocal(Vec2 screen) const {
    return {scale.x != 0 ? (screen.x - origin.x) / scale.x : 0.0f,
            scale.y != 0 ? (screen.y - origin.y) / scale.y : 0.0f};
  }
  /// A local rect in screen pixels (normalised if a scale is negative).
  Rect ToScreen(const Rect& local) const {
    Vec2 a = ToScreen(local.min());
    Vec2 b = ToScreen(local.max());
    return Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
  }
  /// The space of a child whose pivot sits at `pivotLocal` here, scaled by `childScale`.
  UiSpace Child(Vec2 pivotLocal, Vec2 childScale) const {
    return {ToScreen(pivotLocal), scale * childScale};
  }
};

/// Where content sits inside its rect (text lines, a layout group's children).
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// 0 = left, 0.5 = centre, 1 = right.
inline float HorizontalFactor(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
      return 0.0f;
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return 0.5f;
    default:
      return 1.0f;
  }
}

/// 0 = bottom, 0.5 = middle, 1 = top.
inline float VerticalFactor(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight:
      return 1.0f;
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      return 0.5f;
    default:
      return 0.0f;
  }
}

}  // namespace engine::ui
