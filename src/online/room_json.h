// The JSON forms of the room model, both ways.
//
// Received (the game server's room object; hostile input, checked whole before use):
//   room   {"id": string, "isClosed": bool, "turnIndex": number, "turnIndices": [string],
//           "players": [player], "data": [disc], ...}   every listed field required
//   player {"id": string, optional "bd": bool, "partnerPlayer", "fbId", "fbName": string,
//           "discColor": number, "isConnected": bool, "party": string, "score",
//           "multiplier", "extraScore": number, "isQueenPotted": bool, "strikerId": string}
//   disc   {"position": vector, "isPotted": bool}      vector {"x", "y", "z": number}
// An optional player field of the wrong type counts as missing.
// Sent, members in this order:
//   player {"id", "partnerPlayer", "roomCategory", "fbId", "fbName", "isQueenPotted",
//           "discColor", "score", "multiplier", "extraScore", "strikerId"}
//   room   {"id", "turnIndex", "turnCount", "data", "players"}   (ServerManager::RoomToJson)
//   vector {"x", "y", "z"}
// Numbers are single precision; disc positions are raw Fixed values as floats (see
// DiscPositionAndPotStatus).
// Dependencies: engine (json_util), physics (CollisionScript), room_object.h.
// Threads: any for the conversions; DiscPositions takes the board's body lock.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/json_util.h"
#include "online/room_object.h"

namespace physics {
class CollisionScript;
}

namespace online {

/// {"x", "y", "z"} as a vector; nullopt when a component is missing or not a float.
std::optional<engine::Vec3> JsonToVector3(const engine::json::Json& json);
OrderedJson Vector3ToJson(engine::Vec3 v);

/// One record per entry of the disc list, in order; nullopt when `positionData` is not an
/// array or an entry lacks a valid "position" or "isPotted".
std::optional<std::vector<DiscPositionAndPotStatus>> JsonToDiscPositions(
    const engine::json::Json& positionData);
OrderedJson DiscPositionsToJson(const std::vector<DiscPositionAndPotStatus>& discs);
/// Every body of the board's list in order: its raw position as floats and its pot flag.
std::vector<DiscPositionAndPotStatus> DiscPositions(const physics::CollisionScript& board);

/// The player as sent; a string that is not set is written as "".
OrderedJson PlayerToJSON(const PlayerObject& player);

/// One player entry of a received room object.
struct PlayerEntry {
  std::string id;
  std::optional<bool> bd;
  std::optional<std::string> partnerPlayer;
  std::optional<std::string> fbId;
  std::optional<std::string> fbName;
  std::optional<int> discColor;
  std::optional<bool> isConnected;
  std::optional<std::string> party;
  std::optional<int> score;
  std::optional<int> multiplier;
  std::optional<int> extraScore;
  std::optional<bool> isQueenPotted;
  std::optional<std::string> strikerId;
};

/// A received room object whose required fields are all present and well typed.
struct RoomEntry {
  std::string id;
  bool isClosed = false;
  int turnIndex = 0;
  /// The turn reports the server has counted in this room, when it says.
  std::optional<int> turnCount;
  std::vector<std::string> turnIndices;
  std::vector<PlayerEntry> players;
  std::vector<DiscPositionAndPotStatus> data;
};

/// Checks and reads a room object. nullopt with `error` naming the first bad field
/// ("players[1].id is missing or not a string"); the error never quotes values.
std::optional<RoomEntry> ParseRoomObject(const engine::json::Json& room, std::string* error);

}  // namespace online
