#include "shot/hit_region_script.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace shot {

using engine::Vec2;
using engine::Vec3;

namespace {
float Sign(float v) {
  return v < 0.0f ? -1.0f : 1.0f;
}
}  // namespace

Vec3 HitRegionScript::FingerPoint() const {
  return ScenePointAtDepth(gameObject().engine().input().pointerPosition(), RegionScreenPoint().z);
}

float HitRegionScript::AngleAbout(Vec3 p) const {
  return std::atan2(p.z - PivotPosition.z, p.x - PivotPosition.x) * engine::math::kRad2Deg;
}

void HitRegionScript::FixedUpdate() {
  if (!isDrag || !Ready()) return;
  const Vec3 p = FingerPoint();
  const float g = AngleAbout(p);
  if (isFirstTap) {
    isFirstTap = false;
    prevPosition = p;
    prevAngle = g;
  }
  _angle = g * engine::math::kDeg2Rad;
  // The shortest signed turn, so that circling across the +-180 degree line keeps its
  // sense and its true size (a small step over the line is small, not 358 degrees).
  const float delta = engine::math::DeltaAngle(prevAngle, g);
  const float speed = engine::math::Distance(p, prevPosition);
  prevPosition = p;
  if (std::fabs(delta) <= kMinimumTurnDegrees) return;  // small changes accumulate
  context_.ArrowRotationIncrement(Sign(delta), speed);
  OnAngleChangedEvent.Raise();
  lastDragTime = engine::Time::realtimeSinceStartup();
  lastDragDelta = delta;
  lastDragSpeed = speed;
  prevAngle = g;
}

void HitRegionScript::Update() {
  const engine::Input& input = gameObject().engine().input();
  if (input.pointerDown() && !isDrag && IsOwnPress(input.pointerPosition())) {
    PivotPosition = context_.StrikerPosition();
    isFirstTap = true;
    isDrag = true;
    timeStampAtMouseDown = engine::Time::time();
  }
  if (isDrag && (input.pointerUp() || !input.pointerHeld())) Release();
}

void HitRegionScript::Release() {
  isDrag = false;
  if (engine::Time::time() - timeStampAtMouseDown < kTapSeconds && context_.ArrowEnabled()) {
    // A tap may be shorter than one fixed step, so the angle is taken at the release point.
    _angle = AngleAbout(FingerPoint()) * engine::math::kDeg2Rad;
    context_.SetArrowRotation(_angle * engine::math::kRad2Deg);
    OnAngleChangedEvent.Raise();
  }
  if (context_.CurrentScreen() != kGameScreen) return;
  const float now = engine::Time::realtimeSinceStartup();
  if (now - lastDragTime < 2.0f * engine::Time::unscaledDeltaTime()) {
    context_.ArrowRotationIncrement(Sign(-lastDragDelta), lastDragSpeed);
    OnAngleChangedEvent.Raise();
    lastDragTime = -1.0f;  // one flick-back per turn made
  }
}

}  // namespace shot
