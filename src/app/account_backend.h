// The account backend's client in the scene: one DBScript on its own object, with what it
// reaches of the game-server client (not built yet: each step is a log line), and the
// root's view of it (OnlineSession): the root's reconnect starts a handshake once the
// player is signed in. A headless run without a window waits for the backend's answers
// before it ends, since its frames run far faster than the network answers.
// Dependencies: engine, online (DBScript), match (root seams). Threads: main thread only.
#pragma once

#include <cstdint>

#include "match/root_seams.h"

namespace engine {
class Backend;
class Engine;
}  // namespace engine

namespace online {
class DBScript;
}

namespace app {

/// The root's online session while only the account backend exists: no socket yet.
class AccountSession : public match::OnlineSession {
 public:
  explicit AccountSession(online::DBScript& db) : db_(db) {}
  bool IsSocketConnected() const override { return false; }
  void CloseSocket() override {}
  bool IsLoggedIn() const override;
  void StartHandshake() override;

 private:
  online::DBScript& db_;
};

/// Adds the scene's DBScript (object "DBScript"). It starts its handshake with the scene.
online::DBScript& AddAccountBackend();

/// Seconds a headless run waits at most for the backend's answers before it ends.
inline constexpr double kBackendWaitSeconds = 20.0;

/// Runs further frames of `engine`, in real time, while `db` waits for answers (the
/// handshake's answer leads to a sign-in, so the chain is followed to its end), for at most
/// `maxSeconds`. Returns the frames run.
std::int64_t FinishBackendRequests(engine::Engine& engine, engine::Backend& backend,
                                   const online::DBScript& db,
                                   double maxSeconds = kBackendWaitSeconds);

}  // namespace app
