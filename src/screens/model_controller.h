// ModelController: lets the player turn a menu's 3D model (the striker on the shop screen)
// about the vertical axis by dragging it sideways. A press on the model's collider starts
// the drag and releasing the pointer ends it. Each frame a mostly sideways pointer move
// turns the target rotation by up to a degree, and the model eases towards the target.
// Dependencies: engine (Input, Camera, BoxCollider). Threads: main thread only.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Camera;
}

namespace screens {

class ModelController : public engine::Component {
 public:
  /// The camera that shows the model; nullptr uses the scene's main camera.
  engine::Camera* camera = nullptr;

  /// Back to the rotation the model had at creation, at once.
  void Reset();
  bool isDragging() const { return dragging_; }
  engine::Quaternion targetRotation() const { return target_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool PressHitsModel(engine::Vec2 screen) const;

  engine::Quaternion start_{1, 0, 0, 0};
  engine::Quaternion target_{1, 0, 0, 0};
  bool dragging_ = false;
  engine::Vec2 last_{0};
};

}  // namespace screens
