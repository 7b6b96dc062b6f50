// ScrollScript: a horizontal carousel of equally wide items (the lobby's games, the
// tables). The items sit side by side from the carousel's x; the one nearest the middle of
// the strip is drawn largest (1.25) and the outer ones shrink down to 0.75. The pointer
// drags it (a press on what lies over its screen, such as a popup, does not); released,
// it glides on and slows down. It never goes so far that the first item passes the right
// edge or the last one leaves the left.
// Positions are canvas units along the strip the carousel lies on (its parent), whose
// width counts as the screen width.
// Dependencies: engine (Component, Input, Time, UI rect transforms, EventSystem),
// base_screen.h. Threads: main thread only.
#pragma once

#include <vector>

#include "engine/component.h"

namespace engine::ui {
class RectTransform;
}

namespace screens {

class ScrollScript : public engine::Component {
 public:
  /// The carousel's items, anchored at the strip's left edge, in order.
  std::vector<engine::ui::RectTransform*> Items;

  float x() const { return x_; }
  float Velocity() const { return velocity; }
  /// Moves the carousel by `dx` canvas units, then keeps it in bounds.
  void MoveBy(float dx);
  /// The first item centred.
  void Reset();
  /// Clamps x to the bounds, lays the items out and scales them by their distance from
  /// the middle.
  void UpdatePosition();

 protected:
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  const engine::ui::RectTransform* Strip() const;
  float ItemWidth() const;
  float ScreenWidth() const;
  void Arrange();
  /// The pointer's x in canvas units of the strip.
  float PointerX() const;
  bool PressIsOnOwnScreen() const;

  float x_ = 0.0f;
  float velocity = 0.0f;
  float lastPointerX = 0.0f;
  bool dragging = false;
  float defaultScale = 1.0f;
};

}  // namespace screens
