// QuadRenderer: a textured rectangle lying in its object's local x-z plane, facing local
// +y (the board, the table, rings and shadows on the board). Large quads are cut into a
// grid so that textures keep their perspective. With faceCamera the rectangle turns to
// the camera instead (markers and labels that must read the same from any angle).
// SpriteRenderer is the same rectangle with no subdivision, for small pictures.
// Dependencies: engine core. Threads: main thread only.
#pragma once

#include "engine/render/renderer.h"

namespace engine {

class QuadRenderer : public Renderer {
 public:
  /// Width along local x and length along local z, world units before scaling.
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size) { size_ = size; }
  /// Grid cells along each side (1 draws two triangles).
  int subdivisions() const { return subdivisions_; }
  void SetSubdivisions(int n) { subdivisions_ = n < 1 ? 1 : (n > 32 ? 32 : n); }
  bool faceCamera() const { return faceCamera_; }
  void SetFaceCamera(bool value) { faceCamera_ = value; }
  /// The part of the texture shown, 0..1 with (0, 0) at the texture's top-left.
  void SetUvRect(Vec2 uvMin, Vec2 uvMax) {
    uvMin_ = uvMin;
    uvMax_ = uvMax;
  }

  Bounds bounds() const override;
  void Draw(const Projector& projector, DrawList& list) const override;

 private:
  Vec2 size_{1, 1};
  Vec2 uvMin_{0, 0};
  Vec2 uvMax_{1, 1};
  int subdivisions_ = 8;
  bool faceCamera_ = false;
};

class SpriteRenderer : public QuadRenderer {
 public:
  SpriteRenderer() { SetSubdivisions(1); }
};

}  // namespace engine
