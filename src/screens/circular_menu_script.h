// CircularMenuScript: menu items standing on a circle around the menu, turned to face
// outward, that the finger turns like a carousel: the held finger turns it freely, a
// sideways swipe moves it on by one item (a left swipe to the next), and once the finger
// lets go it settles on the chosen item.
// Positions are scene units; angles are degrees of yaw (about the y axis).
// Dependencies: engine (Component, Transform, Time), shot (SwipeController).
// Threads: main thread only.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"

namespace shot {
class SwipeController;
}

namespace screens {

class CircularMenuScript : public engine::Component {
 public:
  /// Lerp factor per second of the settling turn.
  static constexpr float kSettleRate = 4.0f;

  // Scene content.
  std::vector<engine::Transform*> MenuItems;
  float Radius = 10.0f;
  /// Objects that turn with the menu.
  std::vector<engine::Transform*> ChildObjects;
  shot::SwipeController* swipeController = nullptr;

  /// Degrees between two items: 360 / item count in whole degrees (7 items: 51).
  int AngleStep() const { return angleStep; }
  int AngleIndex() const { return angleIndex; }
  /// The yaw the menu settles on, and the yaw it shows now.
  float RotationY() const { return rotationY; }
  float CurrentRotationY() const { return currentRotationY; }

  void OnSwipe(int xDir, int yDir);
  void OnSwipeMovement(engine::Vec2 direction);

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void TurnTo(float yaw);

  int angleStep = 0;
  int angleIndex = 0;
  float currentRotationY = 0.0f;
  float rotationY = 0.0f;
  float rotationYDragged = 0.0f;
  engine::Subscription swipe_;
  engine::Subscription movement_;
};

}  // namespace screens
