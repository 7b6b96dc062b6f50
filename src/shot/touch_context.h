// TouchContext: what the touch controls need from the match around them, as one small
// interface so the controls depend on nothing above the shot module. The match controller
// (its camera), the match display (its current screen and whether the power control is
// on), the striker and the aim arrow stand behind it. MatchTouchContext forwards to the
// striker and arrow components and to the ShotContext they share; tests implement it
// directly.
//
// Screen names are the screen manager's identifiers ("GAME_SCREEN", "TUTORIAL_SCREEN", ...).
// Dependencies: engine/math.h, shot/shot_context.h. Threads: main thread only.
#pragma once

#include <string>

#include "engine/math.h"
#include "shot/shot_context.h"  // the screen names

namespace engine {
class Camera;
}

namespace shot {

class TouchContext {
 public:
  virtual ~TouchContext() = default;

  // Match controller and match display.
  /// The screen shown now.
  virtual std::string CurrentScreen() const = 0;
  /// The match display's power control is on (only on this device's own turn).
  virtual bool SliderEnabled() const = 0;
  /// The camera that looks at the main board; nullptr while there is none.
  virtual engine::Camera* camera() const = 0;

  // Striker.
  /// The striker's scene position as last reported by its body.
  virtual engine::Vec3 StrikerPosition() const = 0;
  /// Half the width (x extent) of the striker's drawn bounds, scene units.
  virtual float StrikerExtentX() const = 0;
  /// Puts the striker back on its seat's default spot.
  virtual void ResetStriker() = 0;

  // Aim arrow.
  virtual bool ArrowEnabled() const = 0;
  virtual void SetArrowEnabled(bool enabled) = 0;
  /// Sets the aim angle, degrees: the shot direction is (cos r, 0, sin r).
  virtual void SetArrowRotation(float degrees) = 0;
  /// Turns the aim by a swipe step: `value` is the direction (+1 or -1), `dragSpeed` the
  /// finger's speed in scene units per fixed step.
  virtual void ArrowRotationIncrement(float value, float dragSpeed) = 0;
  /// Starts the shot with `power` (0..1 of full speed).
  virtual void AddForceAndSetToDefault(float power) = 0;
};

/// The pull of the power controls at or below which a release fires nothing.
inline constexpr float kMinimumPull = 0.1f;

}  // namespace shot
