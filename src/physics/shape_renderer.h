// ShapeRenderer: a Renderer with an authored size and no drawing of its own. It stands for
// the drawn form of a body or of the board where no presentation layer is attached (the
// physics tests, carrom-shot), and tells the presentation layer how big to draw it.
// Its bounds follow the object's world position and scale; rotation is ignored, as the
// shapes are discs and the square board.
// Dependencies: engine (Component, Transform), renderer.h. Threads: main thread only.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "physics/renderer.h"

namespace physics {

class ShapeRenderer : public engine::Component, public Renderer {
 public:
  /// `size`: full width, height and depth at scale 1, in scene units.
  explicit ShapeRenderer(engine::Vec3 size) : size_(size) {}

  Bounds WorldBounds() const override;
  bool IsShown() const override { return enabled(); }
  void SetShown(bool shown) override { SetEnabled(shown); }

  engine::Vec3 size() const { return size_; }

 private:
  engine::Vec3 size_;
};

}  // namespace physics
