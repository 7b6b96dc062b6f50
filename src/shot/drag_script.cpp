#include "shot/drag_script.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/transform.h"

namespace shot {

using engine::Vec2;
using engine::Vec3;

void DragScript::Update() {
  const engine::Input& input = gameObject().engine().input();
  const Vec2 finger = input.pointerPosition();
  if (input.pointerDown() && !isDrag) TryStart(finger);
  if (!isDrag) return;
  if (input.pointerUp() || !input.pointerHeld()) {
    isDrag = false;
    OnDragOverEvent.Raise();
    return;
  }
  if (engine::math::Distance(finger, lastPosition) < kMinimumMovePixels) return;
  lastPosition = finger;
  // The offsets kept at touch-down are deliberately not applied: the striker follows the
  // finger's own point, and its placement keeps it on the baseline.
  OnDragEvent.Raise(ScenePointAtDepth(finger, screenPoint.z));
}

void DragScript::TryStart(Vec2 finger) {
  const std::string screen = context_.CurrentScreen();
  if (screen != kGameScreen && screen != kTutorialScreen) return;
  if (!context_.SliderEnabled() || !Ready()) return;
  screenPoint = RegionScreenPoint();
  const Vec3 fingerPoint = ScenePointAtDepth(finger, screenPoint.z);
  offset = transform().position() - fingerPoint;
  if (!IsOwnPress(finger)) return;
  // Measured on the board plane: the finger's point lies at the region's depth, which
  // need not be the striker's height.
  const Vec3 striker = context_.StrikerPosition();
  const float reach = kGrabRadiusInExtents * context_.StrikerExtentX();
  if (engine::math::Distance(Vec2(fingerPoint.x, fingerPoint.z), Vec2(striker.x, striker.z)) >= reach) {
    return;
  }
  isDrag = true;
  dragOffset = striker - fingerPoint;
  lastPosition = finger;
}

}  // namespace shot
