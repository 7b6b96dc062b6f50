// ServerManager: the game's client of the game server. This half holds the room model:
// the current room, this client's player record, its partner and its opponents, the room
// update that rebuilds them from the server's room object, the score reset, the report of
// the room and its board, and the two offline rooms that let the same match code run
// without a server. The connection, the login and the dispatch of server events build on
// these (they fill PlayerID and CurrentPlayer at login and call UpdateRoom for every room
// object received).
//
// What the room model reads from the root and the match arrives through RoomLinks
// (room_links.h), injected at creation. UpdateRoom also writes the rejoin keys "RoomId",
// "RoomLastTime" and "LastId" to the preferences.
// One ServerManager exists in the scene (ServerManager::Instance).
// Dependencies: engine (Component, timers, Random, Prefs, Event, Log), room records.
// Threads: main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/json_util.h"
#include "online/player_object.h"
#include "online/room_json.h"
#include "online/room_links.h"
#include "online/room_object.h"
#include "online/room_time.h"

namespace engine {
class Prefs;
}

namespace online {

class ServerManager : public engine::Component {
 public:
  using RoomObject = online::RoomObject;
  using PlayerObject = online::PlayerObject;
  using DiscPositionAndPotStatus = online::DiscPositionAndPotStatus;
  using PlayerRef = std::shared_ptr<PlayerObject>;

  /// What the owner supplies at creation; each may be left empty.
  struct Services {
    const GameModeState* mode = nullptr;         ///< the root's mode flags
    const MatchSeats* seats = nullptr;           ///< the match's seats and main board
    engine::Prefs* prefs = nullptr;              ///< nullptr: the current Prefs, if any
    std::function<WallClock::time_point()> now;  ///< empty: the system clock
  };

  /// Seconds between an offline room's players-list event and its game start.
  static constexpr float kOfflineStartDelay = 0.75f;

  ServerManager();
  explicit ServerManager(Services services);
  ~ServerManager() override;

  /// The scene's ServerManager. Asserts that one exists.
  static ServerManager& Instance();
  static bool HasInstance();

  /// Raised after every room update and offline room: the seats rebind to the records.
  engine::Event<> OnPlayersListUpdatedEvent;
  /// Raised when a match starts in `room` (here: the offline rooms, after a short delay).
  engine::Event<RoomObject&> OnGameStartEvent;

  const PlayerRef& CurrentPlayer() const { return currentPlayer; }
  void SetCurrentPlayer(PlayerRef player) { currentPlayer = std::move(player); }
  /// The partner in four-player rooms, or nullptr.
  const PlayerRef& PartnerPlayer() const { return partnerPlayer; }
  const std::vector<PlayerRef>& OpponentPlayersList() const { return opponentPlayers; }
  /// The first opposing player, or nullptr.
  PlayerRef OpponentPlayer() const {
    return opponentPlayers.empty() ? nullptr : opponentPlayers.front();
  }
  /// This client's id on the server.
  const std::string& PlayerID() const { return playerID; }
  void SetPlayerID(std::string value) { playerID = std::move(value); }
  /// The id of the room this client is in; empty when in none.
  const std::string& RoomId() const { return roomId; }
  void SetRoomId(std::string value) { roomId = std::move(value); }
  RoomObject& Room() { return room; }
  const RoomObject& Room() const { return room; }
  /// The record whose turn it is, or nullptr when the turn index or its id leads nowhere.
  PlayerRef TurnPlayer() const;

  /// A fresh record (plain starting values) carrying this manager's links.
  PlayerRef NewPlayer() const;
  /// A record made with (id, name, social id, colour index) and this manager's links.
  PlayerRef NewPlayer(std::string id, std::string name, std::string fbId, int discColorIndex) const;
  const RoomLinks& links() const { return links_; }

  /// Rebuilds the room and its player records from a room object. A room object that
  /// lacks a required field, or has one of the wrong type, changes nothing (not even the
  /// preferences) and returns false with a log line.
  bool UpdateRoom(const engine::json::Json& data);

  /// The main board's bodies as a disc list; an empty list when there is no board.
  OrderedJson DiscPositionsToJson() const;
  /// The room as this client reports it: {"id": RoomId(), "turnIndex", "turnCount",
  /// "data": DiscPositionsToJson(), "players": playersJSONArr}.
  OrderedJson RoomToJson() const;

  /// index + increment when that is a valid turn position, else 0.
  int turnNextIndex(int index, int increment) const;

  /// Clears scores, extra scores and queen flags of every player of an online room.
  /// Does nothing in offline play, where the scores belong to the running match.
  void Reset();

  /// This client's record before an offline match: a fresh one named "Player_1".
  void InitializeOffline();
  /// The offline rooms against computer players; each raises OnPlayersListUpdatedEvent,
  /// then OnGameStartEvent after kOfflineStartDelay seconds.
  void OfflineRoom2Players();
  void OfflineRoom4Players();

 protected:
  void Start() override;

 private:
  PlayerRef MakeRecord(const PlayerEntry& entry, const std::string& gameMode) const;
  void WriteRejoinPrefs();
  // This client's record for an offline room: white, at angle 0, scores cleared.
  PlayerRef PrepareOfflinePlayer();
  // Striker ids of every player after the first, then the players-list and start events.
  void StartOfflineMatch();

  RoomLinks links_;
  engine::Prefs* prefs_ = nullptr;
  std::function<WallClock::time_point()> now_;

  std::string roomId;
  std::string playerID;
  PlayerRef currentPlayer;
  PlayerRef partnerPlayer;
  std::vector<PlayerRef> opponentPlayers;
  RoomObject room;
};

}  // namespace online
