// SwipeController: tells swipes from taps on the whole screen (the chat menu slides with
// it). While the finger is held it reports each small movement as a fraction of 15% of
// the screen height; when the finger lifts after a move of more than 15% of the screen
// height it reports one swipe along the main axis of the move.
// Positions are screen pixels from the bottom-left corner, y up.
// Dependencies: engine (Component, Event, Input). Threads: main thread only.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"

namespace shot {

class SwipeController : public engine::Component {
 public:
  /// A swipe: (1, 0) right, (-1, 0) left, (0, 1) up, (0, -1) down.
  engine::Event<int, int> OnSwipeEvent;
  /// A movement of the held finger, in units of 15% of the screen height.
  engine::Event<engine::Vec2> OnSwipeMovementEvent;

  bool IsMouseDown() const { return isMouseDown; }
  float DragDistance() const { return dragDistance; }
  float FastDragDistance() const { return fastDragDistance; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Vec2 fp{0};  // first finger position of the press
  engine::Vec2 lp{0};  // last finger position
  engine::Vec2 pp{0};  // position of the last reported movement
  float dragDistance = 0.0f;      // 15% of the screen height, pixels
  float fastDragDistance = 0.0f;  // 0.1% of the screen height, pixels
  float screenHeight = 0.0f;
  bool isMouseDown = false;
};

}  // namespace shot
