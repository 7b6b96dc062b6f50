// Material: how a renderer's surface looks. The colour multiplies the texture (or is the
// whole look without one); its alpha is the surface's opacity.
// Threads: main thread only.
#pragma once

#include "engine/math.h"
#include "engine/render/texture.h"

namespace engine {

struct Material {
  Color color = Color::White();
  TexturePtr texture;  // may be null: plain colour

  /// Opacity, 0..1 (the colour's alpha).
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
};

}  // namespace engine
