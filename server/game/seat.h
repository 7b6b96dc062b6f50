// A seat of a room: a player's connection (none for a bot) and the record that the room
// object lists for him.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "server/socketio/socket_io_server.h"

namespace server::game {

/// Which queue a join waits in: players per room, table and game mode (0 standard,
/// 1 arcade). Four-player rooms are standard games. Election rooms (two players of any
/// parties, standard rules) have a queue of their own.
struct MatchKey {
  int players = 2;
  int table = 0;
  int gameMode = 0;
  bool election = false;
  bool operator==(const MatchKey&) const = default;
  auto operator<=>(const MatchKey&) const = default;
};

struct Seat {
  socketio::ConnectionId connection = 0;  // 0: a bot seat
  std::string id;                         // the player's id on the server (socket id)
  std::string handshakeKey;               // humans: the key their socket data is sealed with
  std::string token;                      // humans: the access token their requests carry
  std::int64_t account = 0;               // humans: the account, for a rejoin
  bool bd = false;
  std::string fbId;
  std::string fbName;
  std::string strikerId;
  std::string party;
  int roomCategory = 0;
  int discColor = -1;  // 1 white, 0 black
  std::string partnerPlayer;
  bool isConnected = true;
  int score = 0;
  int multiplier = 0;
  int extraScore = 0;
  bool isQueenPotted = false;
};

/// The player entry of the room object, with every field the clients read.
nlohmann::json SeatJson(const Seat& seat);

/// What a join request says of the player: social id and name, striker and party,
/// checked for type and length (the caller fills in the connection and id). Null with
/// `reason` when a field is of the wrong type or too long.
std::optional<Seat> SeatFromJoin(const nlohmann::json& actionData, std::string& reason);

/// A bot seat: "bd", an id that no socket has, and a name of its own from a list (the
/// entry `nameIndex` modulo its length, so consecutive indices give different names).
Seat BotSeat(std::size_t nameIndex);

}  // namespace server::game
