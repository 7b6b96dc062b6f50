// TouchRegion: the base of the board's touch regions (the striker's drag region and the
// aiming region). A region is a box collider on the board; a press is the region's when
// the pointer ray meets its collider first and no UI element is under the finger, and the
// finger is turned into a scene point at the region's own screen depth.
// Dependencies: engine (Component, Input, Camera, BoxCollider, ui::EventSystem),
// shot/touch_context.h. Threads: main thread only.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "shot/touch_context.h"

namespace engine {
class BoxCollider;
class Camera;
}  // namespace engine

namespace shot {

class TouchRegion : public engine::Component {
 public:
  explicit TouchRegion(TouchContext& context) : context_(context) {}

  /// Length of the pointer ray, scene units (a scene setting).
  float rayLength() const { return rayLength_; }
  void SetRayLength(float length) { rayLength_ = length; }

 protected:
  /// Takes the match's camera and the region's own collider.
  void Start() override;

  /// True when a press at `screen` belongs to this region.
  bool IsOwnPress(engine::Vec2 screen) const;
  /// The region's screen position; its z is the depth the finger is taken at.
  engine::Vec3 RegionScreenPoint() const;
  /// The scene point under `screen` at `depth` in front of the camera.
  engine::Vec3 ScenePointAtDepth(engine::Vec2 screen, float depth) const;
  bool Ready() const { return camera != nullptr && collider_ != nullptr; }

  TouchContext& context_;
  engine::Camera* camera = nullptr;

 private:
  engine::BoxCollider* collider_ = nullptr;
  float rayLength_ = 1000.0f;
};

}  // namespace shot
