/*
 * Tells which players are online, across the cluster when there is one and within this process
 * otherwise. ClusterPresence keeps its own connections in a local presence and mirrors each to
 * Redis through Cluster. Find reads only the local part, while WithSocialId adds the players that
 * other processes have mirrored.
 */
#include "server/game/cluster_presence.h"

#include "server/cluster/cluster.h"

namespace server::game {
namespace {

class ClusterPresence final : public SocialPresence {
 public:
  ClusterPresence(cluster::Cluster& cluster, RemoteSeats& remote)
      : cluster_(cluster), remote_(remote), local_(MakeInMemoryPresence()) {}

  void SetOnline(const PresentPlayer& player) override {
    // Looked up before the local entry is overwritten: a connection that changes its social id
    // would otherwise stay listed under the old one. With the same id, the write below simply
    // replaces the entry.
    if (std::optional<PresentPlayer> before = local_->Find(player.connection);
        before && before->fbId != player.fbId)
      cluster_.DropPresence(before->fbId, Field(player.connection));
    local_->SetOnline(player);
    // The keys go along: the process that announces a friend seals it with them.
    cluster_.PutPresence(player.fbId, Field(player.connection),
                         {{"connection", player.connection},
                          {"socketId", player.socketId},
                          {"fbName", player.fbName},
                          {"handshakeKey", player.handshakeKey},
                          {"token", player.token},
                          {"friends", player.friends}});
  }

  void SetOffline(socketio::ConnectionId connection) override {
    // The social id is needed for the Redis key, so it must be fetched before the local entry is
    // removed.
    std::optional<PresentPlayer> player = local_->Find(connection);
    local_->SetOffline(connection);
    if (player) cluster_.DropPresence(player->fbId, Field(connection));
  }

  std::optional<PresentPlayer> Find(socketio::ConnectionId connection) const override {
    return local_->Find(connection);
  }

  std::vector<PresentPlayer> WithSocialId(std::string_view fbId) const override {
    std::vector<PresentPlayer> found = local_->WithSocialId(fbId);
    for (const nlohmann::json& entry : cluster_.PresenceOf(std::string(fbId))) {
      try {
        const std::string process = entry.at("process").get<std::string>();
        if (process == cluster_.ProcessId()) continue;  // those are in `found` already
        PresentPlayer player;
        // A connection number from another process may equal one in use here, so `remote_`
        // supplies the number for that process and connection.
        player.connection =
            remote_.Allocate({process, entry.at("connection").get<socketio::ConnectionId>()});
        player.socketId = entry.at("socketId").get<std::string>();
        player.fbId = std::string(fbId);
        player.fbName = entry.at("fbName").get<std::string>();
        player.handshakeKey = entry.at("handshakeKey").get<std::string>();
        player.token = entry.at("token").get<std::string>();
        player.friends = entry.at("friends").get<std::vector<std::string>>();
        found.push_back(std::move(player));
      } catch (const nlohmann::json::exception&) {
        // Not an entry of ours: skipped.
      }
    }
    return found;
  }

 private:
  // One entry per connection; connection numbers are unique within their process only.
  std::string Field(socketio::ConnectionId connection) const {
    // Connection 7 on two processes gives two different fields, so neither overwrites the other in
    // the player's hash.
    return cluster_.ProcessId() + ":" + std::to_string(connection);
  }

  cluster::Cluster& cluster_;
  RemoteSeats& remote_;
  std::unique_ptr<SocialPresence> local_;
};

}  // namespace

// A null `cluster` means a process on its own. Otherwise the result keeps references to both
// arguments, which must outlive it.
std::unique_ptr<SocialPresence> MakePresence(cluster::Cluster* cluster, RemoteSeats& remote) {
  if (!cluster) return MakeInMemoryPresence();
  return std::make_unique<ClusterPresence>(*cluster, remote);
}

}  // namespace server::game
