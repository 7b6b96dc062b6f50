// HitRegionScript: the aiming region of the board. A finger that circles around the
// striker turns the aim arrow in the same sense, in steps of at least 1.5 degrees and
// faster for a faster finger; a quick tap points the arrow straight at the tapped point.
// Lifting the finger tends to jerk it, so when the last turn happened in the frame or
// two before the release, that turn is undone ("flick-back").
// Angles are measured about the striker's place at touch-down, from +x towards +z, the
// arrow's own convention, so circling anticlockwise on the board raises the aim angle.
// Dependencies: engine (Event, Input, Time), shot (TouchRegion, TouchContext).
// Threads: main thread only.
#pragma once

#include "engine/event.h"
#include "engine/math.h"
#include "shot/touch_region.h"

namespace shot {

class HitRegionScript : public TouchRegion {
 public:
  /// Degrees the finger must turn about the pivot before the arrow turns.
  static constexpr float kMinimumTurnDegrees = 1.5f;
  /// A press released sooner than this (game seconds) is a tap.
  static constexpr float kTapSeconds = 0.25f;

  explicit HitRegionScript(TouchContext& context) : TouchRegion(context) {}

  /// Raised after each change of aim that this region causes.
  engine::Event<> OnAngleChangedEvent;

  engine::Vec3 PivotPosition{0};  ///< the striker's scene position at touch-down

  bool IsDragging() const { return isDrag; }
  /// The finger's angle about the pivot at the last fixed step, radians.
  float angle() const { return _angle; }

 protected:
  void FixedUpdate() override;
  void Update() override;

 private:
  // The finger's scene point at the region's screen depth.
  engine::Vec3 FingerPoint() const;
  // The finger's angle about the pivot, degrees in (-180, 180].
  float AngleAbout(engine::Vec3 p) const;
  void Release();

  bool isDrag = false;
  bool isFirstTap = true;
  engine::Vec3 prevPosition{0};
  float prevAngle = 0.0f;  // degrees
  float _angle = 0.0f;     // radians
  float timeStampAtMouseDown = 0.0f;
  float lastDragTime = -1.0f;  // real seconds; far in the past until the first turn
  float lastDragDelta = 0.0f;  // degrees
  float lastDragSpeed = 0.0f;  // scene units per fixed step
};

}  // namespace shot
