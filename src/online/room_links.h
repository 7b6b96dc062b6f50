// What the room model reads from the modules above it, reached through two small
// interfaces that the owner injects when it creates the ServerManager:
//   GameModeState: the application root's mode flags (offline play, the rule mode);
//   MatchSeats: the running match's seats and its main board.
// Nothing injected reads as: online play, no rule mode chosen, no seats, no board.
// The application root implements GameModeState from its mode fields; the match
// controller implements MatchSeats from its seat dictionary (the record each seat
// mirrors) and its main board.
// The injected objects are scene services that live for the whole run; they must
// outlive every record that holds a RoomLinks.
// Dependencies: none (forward declarations). Threads: main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace physics {
class CollisionScript;
}

namespace online {

class PlayerObject;

/// The root's game-wide mode state.
class GameModeState {
 public:
  virtual ~GameModeState() = default;
  /// The running match is played on this device against computer players.
  virtual bool IsOfflineGameMode() const = 0;
  /// The player chose to play offline on the login screen.
  virtual bool IsOfflineScreen() const = 0;
  /// "STANDARD_MODE", "ARCADE_MODE" (match::GameManager's mode constants), or "" before
  /// the first choice.
  virtual std::string CurrentGameMode() const = 0;
};

/// The running match as the room model needs it.
class MatchSeats {
 public:
  virtual ~MatchSeats() = default;
  /// The record that the seat entered under `playerId` mirrors; nullptr when there is no
  /// seat dictionary or no seat for the id.
  virtual std::shared_ptr<PlayerObject> SeatRecord(std::string_view playerId) const = 0;
  /// The main board, whose bodies a room report carries; nullptr when none exists.
  virtual const physics::CollisionScript* MainBoard() const = 0;
};

/// The two links every record of a room carries.
struct RoomLinks {
  const GameModeState* mode = nullptr;
  const MatchSeats* seats = nullptr;

  bool IsOfflineGameMode() const { return mode != nullptr && mode->IsOfflineGameMode(); }
  bool IsOfflineScreen() const { return mode != nullptr && mode->IsOfflineScreen(); }
  std::string CurrentGameMode() const { return mode != nullptr ? mode->CurrentGameMode() : ""; }
};

}  // namespace online
