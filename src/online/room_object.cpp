/*
 * Keeps a room's players in a list of id and record pairs that is searched from the front, so
 * iteration follows the order of joining the list instead of the order of ids. players() and
 * playersJSONArr() both walk that list and therefore agree on positions.
 */
#include "online/room_object.h"

#include <algorithm>

#include "online/room_json.h"

namespace online {

std::shared_ptr<PlayerObject> PlayerDictionary::Find(std::string_view playerId) const {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.first == playerId; });
  return it != entries_.end() ? it->second : nullptr;
}

void PlayerDictionary::Set(std::string playerId, std::shared_ptr<PlayerObject> record) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.first == playerId; });
  if (it != entries_.end()) {
    // Replacing a record keeps the player's place; only a new id goes to the end.
    it->second = std::move(record);
  } else {
    entries_.emplace_back(std::move(playerId), std::move(record));
  }
}

bool PlayerDictionary::Remove(std::string_view playerId) {
  return std::erase_if(entries_, [&](const Entry& e) { return e.first == playerId; }) > 0;
}

std::vector<std::shared_ptr<PlayerObject>> RoomObject::players() const {
  std::vector<std::shared_ptr<PlayerObject>> list;
  list.reserve(playersDictionary.size());
  // Copies the pointers, not the players: changes made through the result reach the room's own
  // records.
  for (const auto& [key, record] : playersDictionary) list.push_back(record);
  return list;
}

OrderedJson RoomObject::playersJSONArr() const {
  OrderedJson array = OrderedJson::array();
  // Dereferences each record, so a null one must not be stored under an id.
  for (const auto& [key, record] : playersDictionary) array.push_back(PlayerToJSON(*record));
  return array;
}

}  // namespace online
