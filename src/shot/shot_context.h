// ShotContext: what the striker and the aim arrow need from the match around them: the
// match controller (seat of the current player, the seat anchors, the main board, whose
// turn it is, the shot-running flags, the spare body of the preview), the match display
// (the power control and its striker-position error), the screen navigation (the current
// screen's name), the replay recorder and the game-server client. The match controller
// implements it and hands it to both at creation, so the shot module depends on nothing
// above it. LocalShotContext is a complete stand-alone implementation for tests, tools
// and the sandbox.
// Dependencies: engine (Event, math), physics (forward declarations only).
// Threads: every call is made on the main thread.
#pragma once

#include <string>

#include "engine/event.h"
#include "engine/math.h"
#include "shot/strike_sender.h"

namespace physics {
class CollisionScript;
class DiscPhysicsObjectScript;
}  // namespace physics

namespace shot {

/// The four striker spots of the seats, scene coordinates, named after the seat objects.
/// Seat 90 plays at the anchor named 270 and seat 270 at the one named 90.
struct StrikerAnchors {
  engine::Vec3 StrikerDefaultPosition0{0};
  engine::Vec3 StrikerDefaultPosition90{0};
  engine::Vec3 StrikerDefaultPosition180{0};
  engine::Vec3 StrikerDefaultPosition270{0};
};

/// Screen names the shot code compares with.
inline constexpr const char* kGameScreen = "GAME_SCREEN";
inline constexpr const char* kWaitScreen = "WAIT_SCREEN";
inline constexpr const char* kTutorialScreen = "TUTORIAL_SCREEN";

class ShotContext {
 public:
  virtual ~ShotContext() = default;

  // The match controller.
  /// The board the player shoots on (its scene mapping, bodies and walls).
  virtual physics::CollisionScript* MainWorld() = 0;
  /// Seat angle (0, 90, 180 or 270) of the player whose turn it is (CurrentPlayerInfo).
  virtual int CurrentPlayerAngle() const = 0;
  /// The seat spots, read from the controller's four seat points at start.
  virtual StrikerAnchors StrikerDefaultPositions() const = 0;
  /// True while the turn belongs to this device's player (isMyTurn).
  virtual bool IsMyTurn() const = 0;
  /// A shot has started on `world`: bForceApplied for the main board,
  /// bArcadeOpponentForceApplied for the opponent's.
  virtual void SetForceApplied(const physics::CollisionScript& world) = 0;
  /// A body outside every world that the preview may move freely (EmptyStriker); null
  /// when the match has none, and the preview then draws no after-contact lines.
  virtual physics::DiscPhysicsObjectScript* EmptyStriker() = 0;

  // The match display.
  /// The power control accepts a shot (SliderEnabled).
  virtual bool SliderEnabled() const = 0;
  virtual bool StrikerPositionError() const = 0;
  /// The power control refuses to start a shot while this is set.
  virtual void SetStrikerPositionError(bool value) = 0;
  /// Raised when the game screen's entry animation ends; null when there is none.
  virtual engine::Event<>* OnGameScreenAnimationCompleteEvent() { return nullptr; }

  // Screen navigation: the name of the screen shown now ("GAME_SCREEN", ...).
  virtual std::string CurrentScreen() const = 0;

  // The replay recorder: a force is about to be applied (OnForceApplied).
  virtual void OnForceApplied() {}

  // The game-server client. The default sends nothing.
  virtual StrikeSender& Server() { return nullSender_; }

 private:
  NullStrikeSender nullSender_;
};

}  // namespace shot
