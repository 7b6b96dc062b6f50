/*
 * Converts room, player and disc records to and from JSON, and takes disc snapshots from a physics
 * board. Reading is all or nothing: ParseRoomObject checks the top-level fields, then reads the
 * turn order, the players through ReadPlayer and the discs through JsonToDiscPositions, and the
 * first failure discards the partly filled entry. Writing builds ordered objects, so the sequence
 * of assignments is the sequence of members sent. The functions keep no state between calls.
 */
#include "online/room_json.h"

#include <fmt/format.h>

#include "physics/collision_script.h"
#include "physics/disc_physics_object_script.h"

namespace online {

namespace json = engine::json;

std::optional<engine::Vec3> JsonToVector3(const json::Json& value) {
  std::optional<float> x = json::GetFloat(value, "x");
  std::optional<float> y = json::GetFloat(value, "y");
  std::optional<float> z = json::GetFloat(value, "z");
  // Tests whether each component is present, not its value, so a coordinate of 0 is accepted.
  if (!x || !y || !z) return std::nullopt;
  return engine::Vec3(*x, *y, *z);
}

OrderedJson Vector3ToJson(engine::Vec3 v) {
  OrderedJson out = OrderedJson::object();
  out["x"] = v.x;
  out["y"] = v.y;
  out["z"] = v.z;
  return out;
}

// One bad entry rejects the whole list rather than being skipped, because skipping would shift
// every later disc to a lower index. An empty array is valid and gives an empty list, which
// callers must tell apart from nullopt.
std::optional<std::vector<DiscPositionAndPotStatus>> JsonToDiscPositions(
    const json::Json& positionData) {
  if (!positionData.is_array()) return std::nullopt;
  std::vector<DiscPositionAndPotStatus> discs;
  discs.reserve(positionData.size());
  for (const json::Json& entry : positionData) {
    const json::Json* position = json::Find(entry, "position");
    if (position == nullptr) return std::nullopt;
    std::optional<engine::Vec3> p = JsonToVector3(*position);
    std::optional<bool> potted = json::GetBool(entry, "isPotted");
    if (!p.has_value() || !potted.has_value()) return std::nullopt;
    discs.emplace_back(p.value(), potted.value());
  }
  return discs;
}

// Entries carry no disc id, so a disc is known only by its place in the array; keep the order of
// `discs`.
OrderedJson DiscPositionsToJson(const std::vector<DiscPositionAndPotStatus>& discs) {
  OrderedJson array = OrderedJson::array();
  for (const DiscPositionAndPotStatus& disc : discs) {
    OrderedJson entry = OrderedJson::object();
    entry["position"] = Vector3ToJson(disc.Position);
    entry["isPotted"] = disc.isPotted;
    array.push_back(std::move(entry));
  }
  return array;
}

std::vector<DiscPositionAndPotStatus> DiscPositions(const physics::CollisionScript& board) {
  // One lock for the whole list, so a step on the worker cannot interleave.
  auto lock = board.LockBodies();
  std::vector<DiscPositionAndPotStatus> discs;
  discs.reserve(board.Discs.size());
  for (const physics::DiscPhysicsObjectScript* body : board.Discs) {
    // The raw vector is stored unscaled, so these numbers are in the board's fixed-point units and
    // must not be mixed with world coordinates.
    discs.emplace_back(body->Position().ToVector3Raw(), body->IsPotted());
  }
  return discs;
}

// Not a mirror of ReadPlayer: roomCategory is written but not read there, while bd, isConnected
// and party are read but not written here. FBName is sent as stored, and the record's own name is
// left out.
OrderedJson PlayerToJSON(const PlayerObject& player) {
  OrderedJson out = OrderedJson::object();
  out["id"] = player.id;
  out["partnerPlayer"] = player.PartnerPlayerId;
  out["roomCategory"] = player.roomCategory;
  out["fbId"] = player.FBId();
  out["fbName"] = player.FBName();
  out["isQueenPotted"] = player.IsQueenPotted();
  out["discColor"] = player.DiscColorIndex();
  out["score"] = player.Score();
  out["multiplier"] = player.Multiplier();
  out["extraScore"] = player.ExtraScore();
  out["strikerId"] = player.StrikerId();
  return out;
}

namespace {

// Always returns false, so a bool function can fail in one return statement; callers returning an
// optional ignore the result. A null `error` drops the message.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Only the id can make a player fail. The other fields stay optional so that the caller can tell
// an absent value from a sent false, 0 or "". `index` serves the message alone.
bool ReadPlayer(const json::Json& value, std::size_t index, PlayerEntry& out, std::string* error) {
  std::optional<std::string> id = json::GetString(value, "id");
  if (!id) return Fail(error, fmt::format("players[{}].id is missing or not a string", index));
  out.id = std::move(*id);
  out.bd = json::GetBool(value, "bd");
  out.partnerPlayer = json::GetString(value, "partnerPlayer");
  out.fbId = json::GetString(value, "fbId");
  out.fbName = json::GetString(value, "fbName");
  out.discColor = json::GetInt(value, "discColor");
  out.isConnected = json::GetBool(value, "isConnected");
  out.party = json::GetString(value, "party");
  out.score = json::GetInt(value, "score");
  out.multiplier = json::GetInt(value, "multiplier");
  out.extraScore = json::GetInt(value, "extraScore");
  out.isQueenPotted = json::GetBool(value, "isQueenPotted");
  out.strikerId = json::GetString(value, "strikerId");
  return true;
}

}  // namespace

std::optional<RoomEntry> ParseRoomObject(const json::Json& room, std::string* error) {
  if (!room.is_object()) {
    Fail(error, "the room is not an object");
    return std::nullopt;
  }
  RoomEntry entry;
  std::optional<std::string> id = json::GetString(room, "id");
  std::optional<bool> isClosed = json::GetBool(room, "isClosed");
  std::optional<int> turnIndex = json::GetInt(room, "turnIndex");
  const json::Json* turnIndices = json::Find(room, "turnIndices");
  const json::Json* players = json::Find(room, "players");
  const json::Json* data = json::Find(room, "data");
  // Picks the first bad field in this fixed order: with both isClosed and players missing, the
  // error names isClosed. The null tests come before is_array(), since Find gives a null pointer
  // for an absent member. For data only presence is tested here; JsonToDiscPositions checks its
  // type further down.
  const char* bad = !id                                        ? "id"
                    : !isClosed                                ? "isClosed"
                    : !turnIndex                               ? "turnIndex"
                    : !turnIndices || !turnIndices->is_array() ? "turnIndices"
                    : !players || !players->is_array()         ? "players"
                    : !data                                    ? "data"
                                                               : nullptr;
  if (bad) {
    Fail(error, fmt::format("{} is missing or of the wrong type", bad));
    return std::nullopt;
  }
  // From here the required optionals and pointers are known to be set, so they are dereferenced
  // without another test.
  entry.id = std::move(*id);
  entry.isClosed = *isClosed;
  entry.turnIndex = *turnIndex;
  // Left out of the check above: a room without a usable turnCount is still accepted, with the
  // field empty.
  entry.turnCount = json::GetInt(room, "turnCount");

  for (const json::Json& value : *turnIndices) {
    std::optional<std::string> playerId = json::AsString(value);
    if (!playerId) {
      Fail(error, "turnIndices holds a value that is not a string");
      return std::nullopt;
    }
    entry.turnIndices.push_back(std::move(*playerId));
  }
  for (std::size_t i = 0; i < players->size(); ++i) {
    PlayerEntry player;
    // ReadPlayer has already written the error with the player's index, so it is passed on
    // unchanged.
    if (!ReadPlayer((*players)[i], i, player, error)) return std::nullopt;
    entry.players.push_back(std::move(player));
  }
  std::optional<std::vector<DiscPositionAndPotStatus>> discs = JsonToDiscPositions(*data);
  if (!discs) {
    Fail(error, "data is not a list of disc positions");
    return std::nullopt;
  }
  entry.data = std::move(*discs);
  return entry;
}

}  // namespace online
