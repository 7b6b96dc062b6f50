// CarromFormat: the interface of a rule format, which decides what a shot means once the
// board has come to rest (points, fouls, returned discs, the queen, the next shooter, the
// end of the match), and IAIRule, which tells the computer opponents which disc kinds
// they may aim at.
// Dependencies: physics (bodies, world). Threads: main thread only.
#pragma once

#include <vector>

#include "physics/collision_script.h"
#include "physics/disc_physics_object_script.h"

namespace match {

/// Which disc kinds a computer opponent may aim at now.
class IAIRule {
 public:
  virtual ~IAIRule() = default;
  /// The eligible kinds in order of preference; empty when none.
  virtual std::vector<physics::DiscType> GetEligibleDiscsType() const = 0;
};

class CarromFormat {
 public:
  using Body = physics::DiscPhysicsObjectScript;

  virtual ~CarromFormat() = default;

  /// Decides the shot. `PottedDiscs` are the bodies pocketed during it, in pocketing
  /// order. `isMyTurn` is the match controller's flag; the format overwrites it with
  /// whether the next shooter is this device's player.
  virtual void CheckForTurn(const std::vector<Body*>& PottedDiscs, bool& isMyTurn,
                            physics::CollisionScript& collisionController) = 0;
  /// One body has just dropped into a pocket of `collisionController` during the shot.
  virtual void OnPotted(Body& disc, bool isMyTurn,
                        physics::CollisionScript& collisionController) = 0;
  /// The striker's first contact.
  virtual void FirstHit(Body& disc) = 0;
  virtual bool IsOffline() const = 0;
  virtual bool IsSplitScreen() const = 0;
  /// The shooter's turn timer has run out.
  virtual void OnTimeOut() = 0;
  /// The computer opponents' disc choice, or nullptr.
  virtual IAIRule* AIRule() const = 0;
  /// The board and the room's records were placed from the server (a rejoin): the format
  /// takes up the turn in progress as they show it. Nothing by default.
  virtual void ResumeFromRoom() {}
};

}  // namespace match
