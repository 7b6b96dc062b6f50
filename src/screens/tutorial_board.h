// TutorialBoard: what the tutorial screen asks of the board it teaches on: starting and
// ending the one-shot game, the striker's baseline and position, the target disc, the aim
// arrow, the power control and the baseline highlight, and where a board point lies on
// the screen (for the hand pointer). The match app answers with the real board; tests
// answer with a small fake.
// Dependencies: engine (math). Threads: main thread only.
#pragma once

#include "engine/math.h"

namespace screens {

class TutorialBoard {
 public:
  virtual ~TutorialBoard() = default;

  /// Starts the offline two-player game in tutorial mode (the computer takes no turn),
  /// shows the board without the menu backdrop, hides both player panels and the power
  /// control.
  virtual void BeginTutorial() = 0;
  /// Clears tutorial mode and gives the match display its panels and power control back.
  virtual void EndTutorial() = 0;
  /// The board can be played: the camera has come down to the seat (its landing puts the
  /// striker back on its spot, so the lesson's first step waits for it).
  virtual bool IsReady() const = 0;
  /// Resets the board and sets the standard rules and layout up, ready for the lobby.
  virtual void ResetForLobby() = 0;

  /// Every body but the striker hidden, the target disc shown beside the second pocket.
  virtual void PlaceTarget() = 0;
  virtual engine::Vec3 TargetPosition() const = 0;
  virtual engine::Vec3 StrikerPosition() const = 0;
  /// The ends of this seat's baseline (the striker moves between them along z).
  virtual engine::Vec3 RangePoint1() const = 0;
  virtual engine::Vec3 RangePoint2() const = 0;
  /// Where a board point is on the screen, in pixels from the bottom-left corner.
  virtual engine::Vec2 ScreenPoint(engine::Vec3 world) const = 0;

  /// It is the player's turn, nothing is being shot, the power control is usable.
  virtual void EnableTurn() = 0;
  /// The aim arrow and the striker's lines on (the aiming and power steps).
  virtual void EnableAim() = 0;
  virtual void SetAimLineShown(bool shown) = 0;
  virtual float AimRotation() const = 0;  ///< degrees
  virtual void SetAimRotation(float degrees) = 0;
  /// Discs the aim line currently runs into.
  virtual int AimHitCount() const = 0;

  virtual void SetPowerEnabled(bool enabled) = 0;
  virtual void SetPowerShown(bool shown) = 0;
  /// The knob's pull, 0..1, and the tutorial's own animation of it.
  virtual float PowerValue() const = 0;
  virtual void AnimatePower(float value) = 0;
  virtual void StopPowerAnimation() = 0;

  virtual void SetBaselineHighlight(bool on) = 0;
  virtual void SetStrikerWave(bool shown) = 0;
};

}  // namespace screens
