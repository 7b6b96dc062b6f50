// Which connection holds which social id: the players who are online under a social-network
// account that the store has confirmed is attached to their game account, with the friend
// ids each one listed at his social login. Behind a small interface so that several
// game-server processes can share it (an implementation on a shared store), while one
// process keeps it in memory.
//
// Threads: every call is safe from any thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/socketio/socket_io_server.h"

namespace server::game {

/// A player online under a confirmed social id.
struct PresentPlayer {
  socketio::ConnectionId connection = 0;
  std::string socketId;              // the connection's player id, as announcements name it
  std::string fbId;                  // the confirmed social id
  std::string fbName;                // the name friends see
  std::string handshakeKey;          // seals his direct data; a secret, never logged
  std::string token;                 // the access token that his socket data carries
  std::vector<std::string> friends;  // the social ids he listed as friends
  /// Whether `fbId` is among his friends.
  bool Lists(std::string_view fbId) const;
};

class SocialPresence {
 public:
  virtual ~SocialPresence() = default;
  /// Records `player` as online, replacing what his connection had.
  virtual void SetOnline(const PresentPlayer& player) = 0;
  /// Forgets the connection (it ended); nothing when it was not online.
  virtual void SetOffline(socketio::ConnectionId connection) = 0;
  /// The connection's entry, if it is online under a confirmed social id.
  virtual std::optional<PresentPlayer> Find(socketio::ConnectionId connection) const = 0;
  /// Every connection online under `fbId` (one player may run the game on two devices).
  virtual std::vector<PresentPlayer> WithSocialId(std::string_view fbId) const = 0;
};

/// The presence of one process, in memory.
std::unique_ptr<SocialPresence> MakeInMemoryPresence();

}  // namespace server::game
