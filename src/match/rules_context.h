// RulesContext: what the rule formats need of the match around them, in one small
// interface that the match controller implements and injects when it makes a format:
// the room model, the main board and its queen, returning a pocketed body to the board,
// the rings on pocketed discs, the turn player's seat, and the display services (the
// standard error bar and the line that explains a foul, the queen's blinking and flight
// to a player's view, the results).
// Tests implement it with a fake that records what it was asked.
// Dependencies: physics (bodies, world), online (room model). Threads: main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "physics/collision_script.h"
#include "physics/disc_physics_object_script.h"

namespace online {
class ServerManager;
}

namespace match {

/// The values of the turn player's seat that the computer's disc choice reads.
struct TurnSeat {
  int Score = 0;  ///< the seat's displayed score (score + extraScore with two players)
  physics::DiscType discType = physics::DiscType::White;  ///< the seated player's colour
  bool IsQueenPotted = false;                             ///< the seated player holds the queen
};

class RulesContext {
 public:
  virtual ~RulesContext() = default;

  /// The room model; nullptr when there is none (the rules then do nothing).
  virtual online::ServerManager* Server() const = 0;
  /// The main board's physics world, or nullptr.
  virtual physics::CollisionScript* CollisionsController() const = 0;
  /// The queen's body on the main board, or nullptr.
  virtual physics::DiscPhysicsObjectScript* QueenDisc() const = 0;
  /// Returns a pocketed body to the board near the centre.
  virtual void PutTheDiscBack(physics::DiscPhysicsObjectScript& disc) = 0;
  /// A coloured ring on `disc`: the wrong-colour ring when `isError`, else the right one.
  virtual void AddWave(physics::DiscPhysicsObjectScript& disc,
                       physics::CollisionScript& collisionController, bool isError,
                       float speed) = 0;
  /// The seat of the player whose turn it is, or none.
  virtual std::optional<TurnSeat> TurnPlayerInfo() const = 0;

  /// Sets the standard error bar's message key ("QueenNotAllowed", "QueenOnScreen").
  virtual void ShowError(std::string_view messageKey) = 0;
  /// Shows a line that explains a foul or a returned piece, worded for this device.
  virtual void ShowNotice(const std::string& text) = 0;
  /// Starts or stops the queen icon blinking on the view of `playerId`'s seat; nothing
  /// when the player has no seat.
  virtual void SetQueenBlinking(const std::string& playerId, bool blinking) = 0;
  /// Flies the queen animation towards the view of `playerId`'s seat.
  virtual void AnimateQueen(const std::string& playerId) = 0;
  /// Shows "RESULTS_SCREEN" with the match won or lost from this device's point of view.
  virtual void ShowResults(bool isWinner) = 0;
};

}  // namespace match
