// The game server: logins checked against the account store, matchmaking and rooms, on
// the Socket.IO transport (server/socketio).
//
// Threads: the transport calls in on its network threads; every event is handed to the
// game's own threads at once, in arrival order per connection (a strand per connection),
// so a slow store call (a login's password hash) never holds a network thread. The
// matchmaker is one strand and every room is a strand of its own.
#pragma once

#include <memory>
#include <string>

#include "server/game/game_settings.h"
#include "server/store/store.h"

namespace server::game {

class GameServer {
 public:
  /// Starts listening; null with `error` set when the port cannot be bound.
  static std::unique_ptr<GameServer> Start(store::Store& store, const GameSettings& settings,
                                           std::string& error);
  ~GameServer();  // stops
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  /// The bound port.
  std::uint16_t Port() const;
  /// Players waiting in the matchmaker and rooms open (for tests and the log).
  std::size_t Waiting() const;
  std::size_t Rooms() const;
  /// Friends' challenges waiting for their seats to be taken.
  std::size_t PrivateRoomsWaiting() const;
  /// Closes every connection and waits for the game's threads. Idempotent.
  void Stop();

  struct Impl;

 private:
  explicit GameServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace server::game
