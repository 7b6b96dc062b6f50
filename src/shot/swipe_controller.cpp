/*
 * Turns the pointer state into step events while the finger is held and one direction event when
 * it lifts, using pixel thresholds that Start takes once from the screen height.
 */
#include "shot/swipe_controller.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"

namespace shot {

using engine::Vec2;

void SwipeController::Start() {
  screenHeight = gameObject().engine().input().screenSize().y;
  dragDistance = screenHeight * 0.15f;
  fastDragDistance = screenHeight * 0.001f;
}

void SwipeController::Update() {
  const engine::Input& input = gameObject().engine().input();
  const Vec2 finger = input.pointerPosition();
  if (input.pointerDown()) {
    fp = lp = pp = finger;
    isMouseDown = true;
  }
  if (!isMouseDown) return;
  if (input.pointerHeld() && !input.pointerUp()) {
    lp = finger;
    // pp moves only when a step is reported, so slow movement adds up until it passes the
    // threshold, 0.25 pixels on a screen 1000 high.
    if (engine::math::Distance(lp, pp) > fastDragDistance * 0.25f) {
      OnSwipeMovementEvent.Raise((lp - pp) / (0.15f * screenHeight));
      pp = lp;
    }
    return;
  }
  isMouseDown = false;
  lp = finger;
  const Vec2 move = lp - fp;
  const Vec2 last = lp - pp;
  // At that height a release is a swipe after 150 pixels on one axis, or after a jump of over 1
  // pixel since the last reported step, so a short flick counts too.
  const bool tap = std::fabs(move.x) <= dragDistance && std::fabs(move.y) <= dragDistance &&
                   std::fabs(last.x) <= fastDragDistance && std::fabs(last.y) <= fastDragDistance;
  if (tap) return;
  if (std::fabs(move.x) > std::fabs(move.y)) {
    OnSwipeEvent.Raise(move.x > 0 ? 1 : -1, 0);
  } else {
    OnSwipeEvent.Raise(0, move.y > 0 ? 1 : -1);
  }
}

}  // namespace shot
