// DiscRenderer: a flat cylinder standing on its local y axis, centred on its object
// (discs, the queen, the striker). The top face shows the top material (its texture, or
// its colour alone); the rim is drawn in the side material's colour, shaded by a fixed
// light so the disc reads as solid when the camera is angled. Only the rim faces that
// turn towards the camera are drawn; the top paints over them.
// The soft shadow is a separate renderer (a SpriteRenderer on the board) so that the
// game can show and hide it on its own.
// Dependencies: engine core. Threads: main thread only.
#pragma once

#include "engine/render/renderer.h"

namespace engine {

class DiscRenderer : public Renderer {
 public:
  /// Radius and thickness in local units (world units before scaling).
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; }
  float height() const { return height_; }
  void SetHeight(float h) { height_ = h; }
  /// Facets around the rim (and of an untextured top).
  int segments() const { return segments_; }
  void SetSegments(int n) { segments_ = n < 8 ? 8 : (n > 128 ? 128 : n); }

  /// The top face: the renderer's own material.
  const Material& topMaterial() const { return material(); }
  Material& topMaterial() { return material(); }
  const Material& sideMaterial() const { return side_; }
  Material& sideMaterial() { return side_; }

  Bounds bounds() const override;
  void Draw(const Projector& projector, DrawList& list) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 0.1f;
  int segments_ = 32;
  Material side_;
};

}  // namespace engine
