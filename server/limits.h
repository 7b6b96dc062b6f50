// What a peer may send the servers, in one place. A refusal is one log line with the
// connection id and the reason, never a crash and never a partial change.
// Each service keeps a section of its own.
#pragma once

#include <cstddef>

namespace server::limits {

// ---- Socket.IO transport (server/socketio) ----

/// Longest WebSocket message read, bytes; a longer one is read to its end and dropped.
inline constexpr std::size_t kSocketMaxFrameBytes = 64 * 1024;
/// Longest HTTP upgrade request header, bytes; a longer one closes the connection.
inline constexpr std::size_t kSocketMaxHandshakeBytes = 8 * 1024;
/// From accepting the TCP connection to the namespace CONNECT, milliseconds.
inline constexpr int kSocketHandshakeTimeoutMs = 10000;
/// Messages a connection may send per second on average (aim updates come at most one
/// per 0.02 s physics step), and the burst it may save up; more are dropped. The defaults
/// of SocketIoServerOptions, which a benchmark raises.
inline constexpr double kSocketMessagesPerSecond = 60.0;
inline constexpr double kSocketMessageBurst = 120.0;
/// Frames waiting to be written to one connection. A peer that lets more pile up is too
/// slow to follow the game: its connection is closed (it may reconnect and sync).
inline constexpr std::size_t kSocketMaxQueuedFrames = 1024;
/// Open connections at once; more are closed as they are accepted.
inline constexpr std::size_t kSocketMaxConnections = 10000;

}  // namespace server::limits
