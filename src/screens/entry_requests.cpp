/*
 * Resolves optional links to the live objects behind them, and turns a typed host into a socket
 * address after checking it character by character.
 */
#include "screens/entry_requests.h"

#include <algorithm>
#include <cctype>

#include "engine/log.h"
#include "profile/player_stats.h"
#include "screens/root_access.h"

namespace screens {

match::GameManager* EntryLinks::Root() const {
  return RootOr(root);
}

profile::PlayerStats* EntryLinks::Stats() const {
  if (stats != nullptr) return stats;
  return profile::PlayerStats::HasInstance() ? &profile::PlayerStats::Instance() : nullptr;
}

std::string ManualServerAddress(std::string_view host) {
  const bool plain =
      !host.empty() && host.size() <= 253 && std::all_of(host.begin(), host.end(), [](char c) {
        // isalnum is undefined for negative values, which a plain char may hold for non-ASCII
        // bytes, hence the cast. A colon fails the test, so "host:80" yields "".
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-';
      });
  if (!plain) return "";
  return "ws://" + std::string(host) + ":3000/socket.io/?EIO=4&transport=websocket";
}

void DropRequest(std::string_view request) {
  engine::log::Info("screens", "no game-server connection: \"{}\" dropped", request);
}

}  // namespace screens
