// The room records of the game-server client: RoomObject (one room with its turn order,
// its players and the disc positions last received), the insertion-ordered dictionary of
// its players, and DiscPositionAndPotStatus, one body's position in its transport form.
// Dependencies: engine (Vec3, JSON), player_object.h. Threads: main thread only.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "online/player_object.h"
#include "shot/strike_sender.h"

namespace online {

/// JSON that keeps its members in insertion order: what this client sends.
using OrderedJson = nlohmann::ordered_json;

/// One body of a board in body order, in its transport form (shot/strike_sender.h).
using DiscPositionAndPotStatus = shot::DiscPositionAndPotStatus;

/// Players by id, iterated in the order they were first entered. Entering an id again
/// replaces its record in place.
class PlayerDictionary {
 public:
  using Entry = std::pair<std::string, std::shared_ptr<PlayerObject>>;

  /// The record under `playerId`, or nullptr.
  std::shared_ptr<PlayerObject> Find(std::string_view playerId) const;
  bool Contains(std::string_view playerId) const { return Find(playerId) != nullptr; }
  void Set(std::string playerId, std::shared_ptr<PlayerObject> record);
  /// Returns false when nothing was under the id.
  bool Remove(std::string_view playerId);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

struct RoomObject {
  std::string id;                              ///< the room's id
  bool isClosed = false;                       ///< closed to new players
  int turnIndex = 0;                           ///< index into turnIndices: whose turn
  int turnCount = 0;                           ///< turns reported by this client
  std::vector<std::string> turnIndices;        ///< player ids in turn order (2 or 4)
  std::vector<DiscPositionAndPotStatus> data;  ///< disc positions last received
  PlayerDictionary playersDictionary;          ///< the room's players by id

  /// Number of players.
  int userCount() const { return static_cast<int>(playersDictionary.size()); }
  /// The players in the dictionary's order.
  std::vector<std::shared_ptr<PlayerObject>> players() const;
  /// PlayerToJSON of each of players(), in that order.
  OrderedJson playersJSONArr() const;
};

}  // namespace online
