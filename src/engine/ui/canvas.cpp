/*
 * Turns a window size in pixels into a scale factor, and divides by that factor to get the canvas
 * rect centred on the origin.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float Canvas::ScaleFactor(Vec2 screenSize) const {
  // Negating the whole test also catches NaN sizes, which fail each comparison.
  if (!(screenSize.x > 0 && screenSize.y > 0 && referenceResolution_.x > 0 &&
        referenceResolution_.y > 0)) {
    return 1.0f;
  }
  const float ratioW = screenSize.x / referenceResolution_.x;
  const float ratioH = screenSize.y / referenceResolution_.y;
  if (scaleMode_ == ScaleMode::Expand) return std::min(ratioW, ratioH);
  const float logW = std::log2(ratioW);
  const float logH = std::log2(ratioH);
  const float m = math::Clamp01(match_);
  // Ratios 4 and 1 at match 0.5 have logs 2 and 0, whose midpoint 1 gives a scale of 2.
  return std::exp2(logW + (logH - logW) * m);
}

Rect Canvas::CanvasRect(Vec2 screenSize) const {
  const Vec2 size = screenSize / ScaleFactor(screenSize);
  return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

}  // namespace engine::ui
