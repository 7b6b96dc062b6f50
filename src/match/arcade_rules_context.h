// ArcadeRulesContext: what the arcade rules need of the match around them: the two boards,
// the seat of each board's player and the room's records (the multiplier lives there, so
// the display and the server see it), the arcade ring and the points popups over pocketed
// bodies, and the arcade status line. The match controller implements it; tests use a
// fake that records what it was asked.
// Dependencies: physics (bodies, world), online (PlayerObject), player_info_script.h.
// Threads: main thread only.
#pragma once

#include <memory>
#include <string>

#include "physics/collision_script.h"
#include "physics/disc_physics_object_script.h"

namespace online {
class PlayerObject;
}

namespace match {

class PlayerInfoScript;

class ArcadeRulesContext {
 public:
  using Body = physics::DiscPhysicsObjectScript;

  virtual ~ArcadeRulesContext() = default;

  /// This device's board, or nullptr.
  virtual physics::CollisionScript* CollisionsController() const = 0;
  /// The opponent's smaller board, or nullptr.
  virtual physics::CollisionScript* OpponentCollisionController() const = 0;
  /// The seat of the player who shoots on the main board (true) or on the opponent's.
  virtual PlayerInfoScript& ArcadeSeat(bool mainBoard) = 0;
  /// The room's record of `playerId`, or nullptr.
  virtual std::shared_ptr<online::PlayerObject> RoomRecord(const std::string& playerId) const = 0;
  /// A ring in the arcade colour over a pocketed body.
  virtual void AddArcadeWave(Body& disc, physics::CollisionScript& board) = 0;
  /// A points popup over `disc` (see CarromManager::AddPointsTextPopup).
  virtual void AddPointsTextPopup(Body& disc, const std::string& text,
                                  physics::CollisionScript& board, int BGIndex, bool showMultiplier,
                                  bool showMultiplierReset, float speed) = 0;
  /// One line of the arcade status line, on background `bgId`.
  virtual void SetArcadeStatusMessage(const std::string& message, int bgId, bool clearAll) = 0;
};

}  // namespace match
