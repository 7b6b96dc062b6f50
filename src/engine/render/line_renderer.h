// LineRenderer: a polyline through world points (or local points of its object), drawn
// as a strip that faces the camera, with a width in world units that may change from the
// first point to the last, and a colour that blends from start to end (multiplied with
// the material). Round caps are optional. Used for the aim arrow and the shot preview.
// Dependencies: engine core. Threads: main thread only.
#pragma once

#include <span>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  int positionCount() const { return static_cast<int>(positions_.size()); }
  /// Grows with copies of the last point (or the origin) or drops points from the end.
  void SetPositionCount(int count);
  Vec3 GetPosition(int index) const;
  /// Ignored for an index outside 0..positionCount-1.
  void SetPosition(int index, Vec3 position);
  void SetPositions(std::span<const Vec3> positions) {
    positions_.assign(positions.begin(), positions.end());
  }

  /// True (default): positions are world points; false: local points of the object.
  bool useWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool value) { useWorldSpace_ = value; }
  float startWidth() const { return startWidth_; }
  float endWidth() const { return endWidth_; }
  void SetWidth(float start, float end) {
    startWidth_ = start;
    endWidth_ = end;
  }
  void SetWidth(float width) { SetWidth(width, width); }
  Color startColor() const { return startColor_; }
  Color endColor() const { return endColor_; }
  void SetColors(Color start, Color end) {
    startColor_ = start;
    endColor_ = end;
  }
  /// Points of the half circle at each end (0: square ends).
  void SetCapVertices(int count) { capVertices_ = count < 0 ? 0 : (count > 16 ? 16 : count); }

  Bounds bounds() const override;
  void Draw(const Projector& projector, DrawList& list) const override;

 private:
  std::vector<Vec3> WorldPoints() const;

  std::vector<Vec3> positions_;
  bool useWorldSpace_ = true;
  float startWidth_ = 0.1f;
  float endWidth_ = 0.1f;
  Color startColor_ = Color::White();
  Color endColor_ = Color::White();
  int capVertices_ = 0;
};

}  // namespace engine
