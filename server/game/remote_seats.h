// The seats of this process's rooms whose players are connected to other processes of the
// cluster. Such a seat gets a connection number of its own here, with the top bit set so
// it never meets a socket's; the rooms treat it as any other connection, and the game
// server relays what the room sends it to the player's process. Thread-safe.
#pragma once

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/game/seat.h"

namespace server::game {

/// Where a remote seat's player is connected: his process and its connection number.
struct RemoteEnd {
  std::string process;
  socketio::ConnectionId connection = 0;
};

class RemoteSeats {
 public:
  static constexpr socketio::ConnectionId kRemoteBit = socketio::ConnectionId{1} << 63;
  static bool IsRemote(socketio::ConnectionId id) { return (id & kRemoteBit) != 0; }

  /// The number standing for `end` here (the same one for the same end).
  socketio::ConnectionId Allocate(const RemoteEnd& end);
  std::optional<socketio::ConnectionId> Find(const RemoteEnd& end) const;
  std::optional<RemoteEnd> EndOf(socketio::ConnectionId id) const;
  void Forget(socketio::ConnectionId id);
  /// Every remote seat whose player's process is `process`.
  std::vector<socketio::ConnectionId> Of(const std::string& process) const;
  /// The processes that remote seats are on.
  std::vector<std::string> Processes() const;

 private:
  mutable std::mutex mutex_;
  socketio::ConnectionId next_ = kRemoteBit | 1;
  std::map<socketio::ConnectionId, RemoteEnd> ends_;
  std::map<std::pair<std::string, socketio::ConnectionId>, socketio::ConnectionId> numbers_;
};

/// A seat as it travels between the processes of a cluster: every field, the player's
/// keys included (the room's process seals his socket data with them).
nlohmann::json SeatToCluster(const Seat& seat);
/// Null when `json` is not a seat of ours.
std::optional<Seat> SeatFromCluster(const nlohmann::json& json);

}  // namespace server::game
