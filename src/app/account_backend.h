// The account backend's client in the scene: one DBScript on its own object, and the
// root's view of it with the game server's socket (OnlineSession): the root's reconnect
// starts a handshake once the player is signed in. A headless run without a window waits for the backend's answers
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
class ServerManager;
}  // namespace online

namespace app {

/// The root's online session: the account backend and the game server's socket.
class AccountSession : public match::OnlineSession {
 public:
  explicit AccountSession(online::DBScript& db) : db_(db) {}
  /// The game-server client, once the scene has one; without it there is no socket.
  void SetServer(online::ServerManager* server) { server_ = server; }
  bool IsSocketConnected() const override;
  void CloseSocket() override;
  bool IsLoggedIn() const override;
  void StartHandshake() override;

 private:
  online::DBScript& db_;
  online::ServerManager* server_ = nullptr;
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
