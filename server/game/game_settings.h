// The game server's settings: where it listens and the times that shape a match. Tests
// shorten the times instead of sleeping through them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "server/limits.h"

namespace server::game {

using SteadyClock = std::chrono::steady_clock;

struct GameSettings {
  std::string address = "127.0.0.1";  // where to listen
  std::uint16_t port = 3000;          // 0: a free port
  int networkThreads = 2;             // the Socket.IO transport's threads
  int gameThreads = 2;                // the rooms', the matchmaker's and the login checks' threads
  /// How long a player waits for opponents before bot seats fill the room.
  std::chrono::milliseconds botWait = std::chrono::seconds(10);
  /// A standard game's turn: when its player has not shot by then, the turn passes.
  std::chrono::milliseconds turnTime = std::chrono::seconds(20);
  /// An arcade match's clock.
  std::chrono::milliseconds arcadeTime = std::chrono::seconds(300);
  /// How long a dropped player's seat waits for him before he counts as gone.
  std::chrono::milliseconds rejoinWindow = std::chrono::minutes(2);
  /// How long a friend's challenge (a private room) waits to be filled before it ends.
  std::chrono::milliseconds privateRoomWait = std::chrono::minutes(2);
  /// The oldest client protocol version served; older ones get "OnVersionExpired".
  double minimumVersion = 1.05;
  /// Where the version notice sends a player whose game is too old.
  std::string updateUrl;
  double messagesPerSecond = limits::kSocketMessagesPerSecond;
  double messageBurst = limits::kSocketMessageBurst;
  int pingIntervalMs = 25000;
  int pingTimeoutMs = 20000;
  /// The board file that the referee plays standard games on; empty: the game's own
  /// (assets/board.json), which is what every device plays on.
  std::string boardPath;
  /// The time that sessions are checked against (the store's expiry).
  std::function<std::chrono::system_clock::time_point()> wallClock = [] {
    return std::chrono::system_clock::now();
  };
};

}  // namespace server::game
