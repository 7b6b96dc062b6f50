// What the game-server processes of one cluster share, on one Redis: which processes are
// alive, the matchmaking queues, the room records (which process holds a room, and the
// room of every seat, for a rejoin on any process), the online players for friend
// presence, and one pub/sub channel per process through which the others relay messages
// to its connections and requests to its rooms.
//
// Keys (all under "carrom:"): "process:<id>" (a heartbeat that expires when the process
// stops beating), "queue:<players>:<table>:<mode>" (a list of waiters, oldest first),
// "room:<id>" (the room's record), "seat:<seat id>" (the room of a seat), "presence:<social id>"
// (a hash with one entry per connection online under that id). Channel:
// "carrom:to:<process id>".
//
// Threads: every call may come from any thread and waits for Redis (a loopback round
// trip); messages arrive on the subscriber's thread.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace server::cluster {

class RedisClient;

struct ClusterSettings {
  std::string url;  // redis://HOST:PORT or unix://PATH
  /// How often the process says it is alive, and how long after its last word it counts as
  /// dead (its rooms' players are then told, its seats elsewhere go offline).
  std::chrono::milliseconds heartbeat = std::chrono::milliseconds(500);
  std::chrono::milliseconds deadAfter = std::chrono::seconds(3);
  /// How long a room's and its seats' records outlive a process that died holding them.
  std::chrono::seconds recordLifetime = std::chrono::hours(6);
};

class Cluster {
 public:
  /// Connects to Redis; null with `error` when it cannot be reached or the URL is bad.
  static std::unique_ptr<Cluster> Connect(const ClusterSettings& settings, std::string& error);
  ~Cluster();  // stops beating and says it has gone
  Cluster(const Cluster&) = delete;
  Cluster& operator=(const Cluster&) = delete;

  /// This process's id in the cluster, random per run.
  const std::string& ProcessId() const { return id_; }
  std::string Describe() const;  // the Redis address, for the log

  /// Subscribes to this process's channel and starts the heartbeat; `onMessage(from,
  /// message)` gets every message another process sent here, on the subscriber's thread.
  /// `describe()` is stored with every heartbeat (for operators: ports, rooms).
  void Start(std::function<void(const std::string&, const nlohmann::json&)> onMessage,
             std::function<nlohmann::json()> describe);

  /// Stops receiving and beating, and takes this process out of the cluster: the others
  /// see it gone at once. Idempotent; the calls below still work after it.
  void Stop();

  /// Publishes `message` to the process `to`; false when Redis did not take it.
  bool SendTo(const std::string& to, const nlohmann::json& message);
  /// The process has beaten within the dead time.
  bool IsAlive(const std::string& process);
  /// Redis answers (for the health check).
  bool Healthy();

  /// Puts the waiter `entry` (a JSON object with "process" and "connection") in `queue`,
  /// unless the queue holds `others` live waiters: then these are taken out, oldest first,
  /// and returned, and `entry` is not stored (its room is complete). Waiters of dead
  /// processes are dropped on the way. Null when Redis failed.
  std::optional<std::vector<nlohmann::json>> Enqueue(const std::string& queue,
                                                     const std::string& entry, int others);
  /// The bot wait of `entry` ended: when it still waits, every live waiter of the queue
  /// (it among them) is taken out and returned; empty when another process seated it.
  std::vector<nlohmann::json> TakeQueueWith(const std::string& queue, const std::string& entry);
  /// Takes `entry` out of `queue` (the player left before his room was made).
  void Dequeue(const std::string& queue, const std::string& entry);

  /// The record of a room held by this process, and the seat ids that rejoin to it.
  void RecordRoom(const std::string& roomId, const nlohmann::json& record,
                  const std::vector<std::string>& seatIds);
  void MoveSeat(const std::string& oldId, const std::string& newId, const std::string& roomId);
  void ForgetRoom(const std::string& roomId, const std::vector<std::string>& seatIds);
  /// The record of the room that has the seat `seatId` ("id", "owner", ...), if any.
  std::optional<nlohmann::json> RoomOfSeat(const std::string& seatId);
  /// The process that holds the room `roomId` (a game room, or a private room waiting
  /// for its invitees), if any.
  std::optional<std::string> OwnerOfRoom(const std::string& roomId);

  /// Friend presence: the entry `field` (one per connection) of the player with social id
  /// `fbId` is `entry`; or is gone (the connection ended).
  void PutPresence(const std::string& fbId, const std::string& field, const nlohmann::json& entry);
  void DropPresence(const std::string& fbId, const std::string& field);
  /// The entries of `fbId` whose process is alive (each has "process").
  std::vector<nlohmann::json> PresenceOf(const std::string& fbId);

 private:
  Cluster(ClusterSettings settings, std::unique_ptr<RedisClient> redis, std::string id);
  void Beat(std::stop_token stop);

  ClusterSettings settings_;
  std::unique_ptr<RedisClient> redis_;
  std::string id_;
  std::function<nlohmann::json()> describe_;
  struct Beater;
  std::unique_ptr<Beater> beater_;
};

}  // namespace server::cluster
