/*
 * Keeps two maps that are inverses of each other, from a remote end to its local number and back,
 * and changes both under one mutex so that no caller sees them disagree. The two free functions
 * turn a seat into JSON and back for the trip between processes.
 */
#include "server/game/remote_seats.h"

#include <set>

namespace server::game {

// Lookup and insertion share one lock, so two threads asking for the same end get the same number.
// Numbers only count up: an end that was forgotten gets a new one.
socketio::ConnectionId RemoteSeats::Allocate(const RemoteEnd& end) {
  std::lock_guard lock(mutex_);
  auto key = std::make_pair(end.process, end.connection);
  if (auto it = numbers_.find(key); it != numbers_.end()) return it->second;
  const socketio::ConnectionId id = next_++;
  numbers_[key] = id;
  ends_[id] = end;
  return id;
}

std::optional<socketio::ConnectionId> RemoteSeats::Find(const RemoteEnd& end) const {
  std::lock_guard lock(mutex_);
  auto it = numbers_.find({end.process, end.connection});
  if (it == numbers_.end()) return std::nullopt;
  return it->second;
}

std::optional<RemoteEnd> RemoteSeats::EndOf(socketio::ConnectionId id) const {
  std::lock_guard lock(mutex_);
  auto it = ends_.find(id);
  if (it == ends_.end()) return std::nullopt;
  return it->second;
}

void RemoteSeats::Forget(socketio::ConnectionId id) {
  std::lock_guard lock(mutex_);
  auto it = ends_.find(id);
  if (it == ends_.end()) return;
  // Erased first, because the key is read from the entry that the next line destroys.
  numbers_.erase({it->second.process, it->second.connection});
  ends_.erase(it);
}

std::vector<socketio::ConnectionId> RemoteSeats::Of(const std::string& process) const {
  std::lock_guard lock(mutex_);
  std::vector<socketio::ConnectionId> ids;
  for (const auto& [id, end] : ends_)
    if (end.process == process) ids.push_back(id);
  return ids;
}

std::vector<std::string> RemoteSeats::Processes() const {
  std::lock_guard lock(mutex_);
  // The set folds several seats on one process into a single name.
  std::set<std::string> processes;
  for (const auto& [id, end] : ends_) processes.insert(end.process);
  return {processes.begin(), processes.end()};
}

nlohmann::json SeatToCluster(const Seat& seat) {
  nlohmann::json json = SeatJson(seat);
  // These are added here and not in SeatJson, whose output the room shows to all its players.
  json["handshakeKey"] = seat.handshakeKey;
  json["token"] = seat.token;
  json["account"] = seat.account;
  return json;
}

std::optional<Seat> SeatFromCluster(const nlohmann::json& json) {
  if (!json.is_object()) return std::nullopt;
  // A missing required field or a value of the wrong type throws and gives null; a missing
  // optional field takes its default.
  try {
    Seat seat;
    seat.id = json.at("id").get<std::string>();
    seat.handshakeKey = json.at("handshakeKey").get<std::string>();
    seat.token = json.at("token").get<std::string>();
    seat.account = json.at("account").get<std::int64_t>();
    seat.bd = json.value("bd", false);
    seat.fbId = json.value("fbId", "");
    seat.fbName = json.value("fbName", "");
    seat.strikerId = json.value("strikerId", "");
    seat.party = json.value("party", "");
    seat.roomCategory = json.value("roomCategory", 0);
    seat.discColor = json.value("discColor", -1);
    seat.partnerPlayer = json.value("partnerPlayer", "");
    return seat;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace server::game
