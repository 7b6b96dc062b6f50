// Renderer: the base of everything drawn in the world. A renderer has a material, a
// sorting order (lower draws first; within one order farther surfaces draw first), a
// layer that cameras select through their culling mask, and world-space bounds that the
// game reads for radii and board walls. Switching the component off hides it.
// Dependencies: engine core. Threads: main thread only.
#pragma once

#include "engine/component.h"
#include "engine/bounds.h"
#include "engine/render/material.h"

namespace engine {

class DrawList;
class Projector;
class Transform;

class Renderer : public Component {
 public:
  const Material& material() const { return material_; }
  Material& material() { return material_; }
  void SetMaterial(Material m) { material_ = std::move(m); }

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  /// 0..31; drawn by cameras whose culling mask has this bit.
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

  /// The world-space box around what this renderer draws.
  virtual Bounds bounds() const = 0;
  /// Adds this renderer's triangles, projected through `projector`, to `list`.
  virtual void Draw(const Projector& projector, DrawList& list) const = 0;

 protected:
  /// World bounds of a local box (centre, half-size) carried through `t`.
  static Bounds LocalBoxToWorld(const Transform& t, Vec3 localCenter, Vec3 localExtents);

 private:
  Material material_;
  int sortingOrder_ = 0;
  int layer_ = 0;
};

}  // namespace engine
