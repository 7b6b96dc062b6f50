// Matchmaking: players wait in one queue per match key (players per room, table, game
// mode); a queue that holds a room's worth of players makes a room at once, and a player
// who has waited the bot wait gets a room filled up with bot seats. Time is passed in, and
// the caller runs every call on one strand.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "server/game/game_settings.h"
#include "server/game/seat.h"

namespace server::game {

/// The players of a room to make, in the order they arrived, bots last.
struct RoomToMake {
  MatchKey match;
  std::vector<Seat> seats;
};

class Matchmaker {
 public:
  explicit Matchmaker(std::chrono::milliseconds botWait) : botWait_(botWait) {}

  /// Queues `seat`; returns the room it completes, if it does. A connection waits in one
  /// queue at most: false in `queued` when it already waits.
  std::optional<RoomToMake> Join(const MatchKey& match, Seat seat, SteadyClock::time_point now,
                                 bool& queued);
  /// Takes the connection out of its queue; false when it waited nowhere.
  bool Leave(socketio::ConnectionId connection);
  /// The rooms whose oldest waiter has waited the bot wait by `now`, with bots in the
  /// empty seats.
  std::vector<RoomToMake> TakeDue(SteadyClock::time_point now);
  /// When the next player's bot wait ends; none when nobody waits.
  std::optional<SteadyClock::time_point> NextDeadline() const;
  std::size_t Waiting() const;

 private:
  struct Waiter {
    Seat seat;
    SteadyClock::time_point since;
  };
  std::chrono::milliseconds botWait_;
  std::map<MatchKey, std::deque<Waiter>> queues_;
  std::size_t botNames_ = 0;  // rotates the bots' names from room to room
};

}  // namespace server::game
