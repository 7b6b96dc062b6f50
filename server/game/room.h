// A room's game: its state, the room object that the clients read from it, and what each
// request of a seated player does to it. Every handler returns the messages to send (an
// outbox) and changes nothing when it refuses, so a test drives a room without sockets.
// A room is touched only on its own strand (game_server.cpp); this class holds no lock.
//
// The room's rules for its senders: only the turn holder's strike, aim and turn report
// count; a bot's turn (or that of a player who left) is played by the devices of the room,
// and of the strikes they all send for it exactly one goes to every player, the senders
// included; a turn report counts once per turn (its "turnCount" must grow).
//
// A standard room given a board has a referee (referee.h): it plays every accepted strike
// itself, refuses a report from any device that disagrees with its board, keeps its board
// as the room's "data" once a turn is reported, and refuses a report whose counters claim
// more discs of a colour than its board has off the surface. The room books its players'
// coins (coin_accounting.h), which the server drains into the store.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/game/coin_accounting.h"
#include "server/game/game_settings.h"
#include "server/game/referee.h"
#include "server/game/seat.h"

namespace server::game {

/// A message for one connection: the event name and its data object.
struct Outgoing {
  socketio::ConnectionId to = 0;
  std::string event;
  nlohmann::json data;
};
using Outbox = std::vector<Outgoing>;

/// What a handler did: the messages, or a refusal (for the log) and nothing changed.
struct Handled {
  Outbox out;
  std::string refusal;  // empty when accepted
  std::string ignored;  // accepted but without effect (a late duplicate), for the log
  bool Refused() const { return !refusal.empty(); }
};

class Room {
 public:
  /// Seats the players in a random turn order: in two-player rooms the first shooter plays
  /// white; in four-player rooms the seats facing each other (0 and 2, 1 and 3) are
  /// partners, 0 and 2 play white. `key` is the room key its broadcasts are sealed with.
  /// With `board`, a standard room referees its strikes on that board's standard layout.
  /// Without `shuffle` the seats keep the given order (a private room's sides).
  Room(std::string id, std::string key, MatchKey match, std::vector<Seat> seats,
       std::shared_ptr<const physics::BoardDefinition> board = nullptr, bool shuffle = true);

  const std::string& Id() const { return id_; }
  const std::string& Key() const { return key_; }
  const MatchKey& Match() const { return match_; }
  /// The seats in turn order.
  const std::vector<Seat>& Seats() const { return seats_; }
  int TurnIndex() const { return turnIndex_; }
  /// Grows whenever the turn clock restarts (a new turn, a strike in flight); a turn
  /// time-out names the value it was armed with, so a stale one does nothing.
  std::uint64_t TurnEpoch() const { return turnEpoch_; }
  /// No human player is left in the room (or the arcade clock ran out): it may go.
  bool IsOver() const;
  /// The referee of a standard room with a board, else null.
  const Referee* RoomReferee() const { return referee_.get(); }
  /// The bookings made since the last call (the fees from the start on), for the store.
  std::vector<CoinEntry> TakeCoinEntries() { return std::exchange(coins_, {}); }
  /// An election room's winning party once its match is decided (once per room; none
  /// when a bot or nobody won), for the store.
  std::optional<std::string> TakePartyWin() { return std::exchange(partyWin_, std::nullopt); }

  /// The room object: "id", "isClosed", "turnIndex", "turnCount" (the last turn report
  /// counted), "turnIndices", "players", "data" and
  /// "gameMode" (the mode as decimal text).
  nlohmann::json Json() const;

  /// Each human player's socket data "OnGameStarted" with the room key and the room.
  Outbox Start() const;

  /// The requests of the player on `from`, by name ("Strike", "UpdateAimPosition",
  /// "ChatMessage", "OnStrikerIdUpdated", "OnJammerAdded", "UpdateTurnIndex").
  Handled Request(socketio::ConnectionId from, const std::string& command,
                  const nlohmann::json& data);

  /// The turn clock of `epoch` ran out: the next seat's turn, announced to everybody.
  Outbox TurnTimedOut(std::uint64_t epoch);
  /// The arcade clock ran out: the match ends for everybody, settled on the scores the
  /// room has counted, which "OnArcadeTimeOut" carries ("scores": [{"id", "score"}]).
  Outbox ArcadeTimedOut();

  /// The player on `from` leaves the room ("LeaveTheRoom"): "RoomLeft" to him, and the
  /// departure to the others.
  Handled Leave(socketio::ConnectionId from);
  /// The connection of a player dropped: "PlayerOffline" to the others. The seat waits for
  /// a rejoin; false when `from` has no seat here.
  bool Offline(socketio::ConnectionId from, Outbox& out);
  /// The rejoin window of the seat `id` ended while it was offline: it has left.
  Outbox RejoinWindowEnded(const std::string& id);
  /// A player whose seat `oldId` is offline comes back on `seat` (its connection, new
  /// socket id, key, token and account): the seat takes the new id, the others hear
  /// "PlayerIDChanged", and he gets the socket data "OnGameRejoined" with the room key,
  /// the room, and the last action and strike as a sync has them. Refused (and nothing changed)
  /// when the seat is not his or not offline.
  Handled Rejoin(const std::string& oldId, const Seat& seat);
  /// "SyncingData" for the player on `from`: the room, the last action and the strike.
  Handled Sync(socketio::ConnectionId from) const;

 private:
  int SeatOf(socketio::ConnectionId from) const;
  bool PlayedByRoom(int seat) const;  // a bot, or a player who left
  bool AnyPlayedByRoom() const;
  /// An arcade game: no turns, both players shoot and aim at any time.
  bool IsArcade() const { return match_.gameMode == 1; }
  void NextTurn(int turnIndex);
  Outbox Broadcast(const nlohmann::json& message, socketio::ConnectionId except = 0) const;
  Outgoing SocketData(const Seat& seat, const nlohmann::json& message) const;
  Outbox Departed(int seat);
  // "lastAction" ("STRIKE" while this turn's strike runs) and "strikeData" (that strike).
  void AddLastAction(nlohmann::json& message) const;
  // Seats on the side of seat `a` (each alone with two players, facing pairs with four).
  bool SameSide(std::size_t a, std::size_t b) const;
  // Books the end of the match for every human not yet booked: seats on `winner`'s side
  // won, the others lost (all of them without a winner).
  void SettleMatch(std::optional<std::size_t> winner);

  Handled Strike(int seat, const nlohmann::json& data);
  Handled Aim(int seat, const nlohmann::json& data);
  Handled TurnReport(int seat, const nlohmann::json& data);

  std::string id_;
  std::string key_;
  MatchKey match_;
  std::vector<Seat> seats_;
  std::vector<bool> left_;  // per seat: the player left the room
  bool isClosed_ = true;    // matchmaking fills a room before it starts; nobody joins later
  bool over_ = false;
  int turnIndex_ = 0;
  std::int64_t turnCount_ = 0;
  std::uint64_t turnEpoch_ = 1;
  bool botStrikeRelayed_ = false;  // this turn's strike for a bot went out
  nlohmann::json data_ = nlohmann::json::array();
  std::string lastAction_ = "START";  // "STRIKE" once a strike went out this turn
  nlohmann::json lastStrike_;
  std::unique_ptr<Referee> referee_;
  std::vector<CoinEntry> coins_;
  std::optional<std::string> partyWin_;  // waiting for TakePartyWin
  bool partyWinDecided_ = false;          // the room's winner was settled once
  std::vector<bool> booked_;             // per seat: the end of the match is booked for him
  std::int64_t refereedTurnCount_ = -1;  // turnCount_ when the referee played the last strike
  // A strike that came before the turn report it waits for (see Strike), then the shots and
  // reports its device sent after it, in order; at most kMostHeld.
  struct Held {
    int seat;
    std::string command;
    nlohmann::json data;
  };
  static constexpr std::size_t kMostHeld = 16;
  std::vector<Held> held_;
  // Plays `held` once the report they waited for has counted; what is refused then (a
  // strike the report did not give the turn) is noted in `ignored`.
  Handled PlayHeld(std::vector<Held> held);
};

}  // namespace server::game
