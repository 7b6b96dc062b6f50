// Sprite: a region of a texture as a UI image shows it, with the borders that a sliced
// image keeps unscaled (nine-slice) and the texture pixels that make one canvas unit.
// Threads: main thread only.
#pragma once

#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/ui_geometry.h"

namespace engine::ui {

struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;  // texture pixels
};

struct Sprite {
  TexturePtr texture;
  /// The region of the texture, in texture pixels from the bottom-left (whole texture when empty).
  Rect region;
  SpriteBorder border;
  /// Texture pixels per canvas unit: 2 keeps a generated shape sharp on a 2x screen.
  float pixelsPerUnit = 1.0f;

  Rect Region() const {
    if (region.width > 0 && region.height > 0) return region;
    if (!texture) return {};
    return {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  }
  /// The region as uv fractions (bottom-left origin, y up).
  Rect UvRect() const;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine::ui
