/*
 * Keeps the online players in a hash map keyed by connection, guarded by one mutex. A second
 * record for a connection replaces the first, while one social id may appear under several
 * connections. Lookups hand out copies, which outlast the lock but don't follow later changes.
 */
#include "server/game/social_presence.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace server::game {

bool PresentPlayer::Lists(std::string_view id) const {
  return std::find(friends.begin(), friends.end(), id) != friends.end();
}

namespace {

class InMemoryPresence final : public SocialPresence {
 public:
  void SetOnline(const PresentPlayer& player) override {
    std::lock_guard lock(mutex_);
    players_[player.connection] = player;
  }

  void SetOffline(socketio::ConnectionId connection) override {
    std::lock_guard lock(mutex_);
    // Erasing an absent key does nothing, so a connection that was never recorded may end here
    // too.
    players_.erase(connection);
  }

  std::optional<PresentPlayer> Find(socketio::ConnectionId connection) const override {
    std::lock_guard lock(mutex_);
    auto it = players_.find(connection);
    if (it == players_.end()) return std::nullopt;
    return it->second;
  }

  std::vector<PresentPlayer> WithSocialId(std::string_view fbId) const override {
    std::vector<PresentPlayer> out;
    std::lock_guard lock(mutex_);
    // The map has no index by social id, so this visits each entry under the lock.
    for (const auto& [connection, player] : players_)
      if (player.fbId == fbId) out.push_back(player);
    // Connections in the order they were made, so repeated calls agree.
    std::sort(out.begin(), out.end(), [](const PresentPlayer& a, const PresentPlayer& b) {
      return a.connection < b.connection;
    });
    return out;
  }

 private:
  // Mutable because the const lookups must lock it too.
  mutable std::mutex mutex_;
  std::unordered_map<socketio::ConnectionId, PresentPlayer> players_;
};

}  // namespace

std::unique_ptr<SocialPresence> MakeInMemoryPresence() {
  return std::make_unique<InMemoryPresence>();
}

}  // namespace server::game
