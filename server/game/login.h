// The game server's login ("onLogin"): the envelope's token must be live and bound to the
// account that "userId" names, the password must be that account's, and the version must
// be one the server still serves.
// Threads: any; the password check is a slow hash, so callers keep it off network threads.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "server/store/store.h"

namespace server::game {

struct LoginOutcome {
  enum class Kind { kAccepted, kVersionExpired, kRefused };
  Kind kind = Kind::kRefused;
  std::string reason;  // for the log when refused: no token, key or password in it
  std::string token;
  std::string handshakeKey;
  store::AccountId account = 0;
};

/// Checks the "onLogin" event's arguments.
LoginOutcome CheckLogin(store::Store& store, const nlohmann::json& args, store::TimePoint now,
                        double minimumVersion);

}  // namespace server::game
