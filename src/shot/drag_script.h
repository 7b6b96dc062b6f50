// DragScript: the touch region over the striker's baseline. A press that lands on the
// region's own collider close to the striker starts a drag; while the finger moves, the
// region reports the finger's scene point (the striker keeps itself on its baseline), and
// it says when the drag is over. Presses far from the striker start nothing, so a finger
// resting elsewhere on the baseline cannot pull the striker across the board.
// Also the two pointer helpers that the board's touch regions share.
// Dependencies: engine (Component, Event, Input, Camera, BoxCollider), shot/touch_context.h.
// Threads: main thread only.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "shot/drag_source.h"
#include "shot/touch_context.h"

namespace engine {
class BoxCollider;
class Camera;
}  // namespace engine

namespace shot {

/// The scene point under the screen point `screen`, `depth` in front of the camera.
engine::Vec3 ScenePointAtDepth(const engine::Camera& camera, engine::Vec2 screen, float depth);
/// True when the first collider that the ray through `screen` meets within `rayLength`
/// scene units is `collider`.
bool FirstHitIs(const engine::Camera& camera, engine::Vec2 screen,
                const engine::BoxCollider& collider, float rayLength);
/// True when the pointer is over a UI element, which takes the press instead of the board.
bool PointerOverUi();

class DragScript : public engine::Component, public DragSource {
 public:
  /// A press this close to the striker, in multiples of its drawn half-width, drags it.
  static constexpr float kGrabRadiusInExtents = 4.0f;
  /// Finger movements below this many screen pixels are not reported.
  static constexpr float kMinimumMovePixels = 1.0f;

  explicit DragScript(TouchContext& context) : context_(context) {}

  // OnDragEvent (the finger's scene point) and OnDragOverEvent come from DragSource.

  bool IsDragging() const { return isDrag; }
  /// Length of the pointer ray, scene units.
  float rayLength() const { return rayLength_; }
  void SetRayLength(float length) { rayLength_ = length; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void TryStart(engine::Vec2 finger);

  TouchContext& context_;
  engine::Camera* camera = nullptr;
  engine::BoxCollider* collider_ = nullptr;
  float rayLength_ = 1000.0f;

  engine::Vec3 screenPoint{0};  // the region's own screen position; its z is the depth used
  engine::Vec3 offset{0};       // region minus finger point at touch-down
  engine::Vec3 dragOffset{0};   // striker minus finger point at touch-down
  bool isDrag = false;
  engine::Vec2 lastPosition{0};  // screen pixels of the last reported finger position
};

}  // namespace shot
