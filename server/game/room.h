// A room's state and the room object that the clients read from it: id, whether it is
// closed, the turn order (player ids) and whose turn it is, the players and the disc list
// last reported. A room is touched only on its own strand (game_server.cpp); this class
// itself holds no lock.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/game/seat.h"

namespace server::game {

class Room {
 public:
  /// Seats the players in a random turn order: in two-player rooms the first shooter plays
  /// white; in four-player rooms the seats facing each other (0 and 2, 1 and 3) are
  /// partners, 0 and 2 play white. `key` is the room key its broadcasts are sealed with.
  Room(std::string id, std::string key, MatchKey match, std::vector<Seat> seats);

  const std::string& Id() const { return id_; }
  const std::string& Key() const { return key_; }
  const MatchKey& Match() const { return match_; }
  /// The seats in turn order.
  const std::vector<Seat>& Seats() const { return seats_; }
  int TurnIndex() const { return turnIndex_; }

  /// The room object: "id", "isClosed", "turnIndex", "turnIndices", "players", "data" and
  /// "gameMode" (the mode as decimal text).
  nlohmann::json Json() const;

  /// The socket data "OnGameStarted" for one seat: {"command", "roomKey", "roomData"}.
  nlohmann::json GameStartedData() const;

 private:
  std::string id_;
  std::string key_;
  MatchKey match_;
  std::vector<Seat> seats_;
  bool isClosed_ = true;  // matchmaking fills a room before it starts; nobody joins later
  int turnIndex_ = 0;
  nlohmann::json data_ = nlohmann::json::array();
};

}  // namespace server::game
