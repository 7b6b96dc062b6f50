/*
 * Places items on a ring and turns it by swipes. Dragging moves the yaw directly, a finished swipe
 * picks a whole step as the goal in rotationY, and FixedUpdate eases towards that goal once the
 * pointer is up.
 */
#include "screens/circular_menu_script.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"
#include "shot/swipe_controller.h"

namespace screens {

using engine::Vec3;

void CircularMenuScript::Start() {
  if (swipeController != nullptr) {
    swipe_ = swipeController->OnSwipeEvent.Subscribe([this](int x, int y) { OnSwipe(x, y); });
    movement_ = swipeController->OnSwipeMovementEvent.Subscribe(
        [this](engine::Vec2 d) { OnSwipeMovement(d); });
  }
  const int n = static_cast<int>(MenuItems.size());
  // Whole degrees: five items give 72. Zero items are handled apart to avoid dividing by zero.
  angleStep = n > 0 ? 360 / n : 0;
  const Vec3 centre = transform().position();
  for (int i = 0; i < n; ++i) {
    if (MenuItems[i] == nullptr) continue;
    const float degrees = static_cast<float>(angleStep * i);
    const float radians = degrees * engine::math::kDeg2Rad;
    // Item 0 sits at -Z from the centre. With four items, item 1 is at 90 degrees, which is +X,
    // with a yaw of -90.
    MenuItems[i]->SetPosition(centre +
                              Vec3(Radius * std::sin(radians), 0.0f, -Radius * std::cos(radians)));
    MenuItems[i]->SetEulerAngles(Vec3(0.0f, -degrees, 0.0f));
  }
}

void CircularMenuScript::TurnTo(float yaw) {
  transform().SetEulerAngles(Vec3(0.0f, yaw, 0.0f));
  for (engine::Transform* child : ChildObjects) {
    if (child != nullptr) child->SetEulerAngles(Vec3(0.0f, yaw, 0.0f));
  }
}

void CircularMenuScript::OnSwipeMovement(engine::Vec2 direction) {
  rotationYDragged -= direction.x;
  // The settling turn starts from where the finger left the menu, not from before the drag.
  currentRotationY = rotationYDragged;
  TurnTo(rotationYDragged);
}

void CircularMenuScript::OnSwipe(int xDir, int /*yDir*/) {
  if (xDir == -1) ++angleIndex;
  if (xDir == 1) --angleIndex;
  // The index is not wrapped: with steps of 90, index 5 means 450 degrees, so the menu keeps
  // turning the same way instead of unwinding.
  rotationY = static_cast<float>(angleStep * angleIndex);
  rotationYDragged = rotationY;
}

void CircularMenuScript::FixedUpdate() {
  // While the pointer is down the drag owns the yaw, and settling would pull against it.
  if (swipeController != nullptr && swipeController->IsMouseDown()) return;
  currentRotationY =
      engine::math::Lerp(currentRotationY, rotationY, kSettleRate * engine::Time::fixedDeltaTime());
  TurnTo(currentRotationY);
}

}  // namespace screens
