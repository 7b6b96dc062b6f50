// Projector: one camera's world-to-device mapping frozen for a frame, so renderers can
// project many points without recomputing matrices.
// Device pixels have a top-left origin and y down; `depth` is the distance in front of
// the camera (world units), which the draw list sorts by.
// Threads: main thread only.
#pragma once

#include "engine/math.h"

namespace engine {

class Camera;

struct ProjectedPoint {
  Vec2 device{0};   // device pixels, top-left origin
  float depth = 0;  // world units in front of the camera
  bool visible = false;  // in front of the near plane
};

class Projector {
 public:
  explicit Projector(const Camera& camera);

  ProjectedPoint Project(Vec3 world) const;
  /// Distance of a world point in front of the camera (negative behind it).
  float DepthOf(Vec3 world) const;
  /// Device pixels per world unit at `depth`.
  float PixelsPerUnitAt(float depth) const;
  Vec3 cameraPosition() const { return cameraPosition_; }
  Vec3 cameraForward() const { return cameraForward_; }
  bool orthographic() const { return orthographic_; }
  /// The direction from a world point towards the eye (the forward axis reversed for an
  /// orthographic camera).
  Vec3 ToEye(Vec3 world) const;
  const Camera& camera() const { return camera_; }

 private:
  const Camera& camera_;
  Mat4 viewProjection_;
  Vec3 cameraPosition_;
  Vec3 cameraForward_;
  Vec2 size_;
  float near_;
  float pixelsPerUnitAtOne_;
  bool orthographic_;
};

}  // namespace engine
