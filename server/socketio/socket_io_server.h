// The server end of the Socket.IO transport: Engine.IO 4 / Socket.IO 5 over WebSocket
// (path "/socket.io/", EIO=4, transport=websocket), one namespace.
//
// Each accepted connection is greeted with the open packet (sid, upgrades [],
// pingInterval, pingTimeout, maxPayload), then waits for the namespace CONNECT, answered
// with the acknowledgement {"sid": ...}; only then does it count as connected. The server
// sends ping "2" every pingInterval and closes a connection whose pong "3" does not come
// within pingTimeout. Every read is hostile (server/limits.h): a malformed, binary,
// oversized or over-rate frame is dropped with one log line and the connection goes on;
// a CONNECT to another namespace gets CONNECT_ERROR; a peer too slow to take its frames
// is closed.
//
// Threads: one io_context run by `threads` threads; every connection's work runs on its
// own strand, and the handlers are called there (so calls for one connection never
// overlap, while different connections run in parallel). Send, SendToSet and Close may be
// called from any thread, the handlers included.
// Dependencies: Boost.Beast, in socket_io_server.cpp only; this header includes none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/limits.h"

namespace server::socketio {

/// A connection's number, unique within one server run; never 0.
using ConnectionId = std::uint64_t;

struct SocketIoServerOptions {
  std::string address = "127.0.0.1";  // where to listen
  std::uint16_t port = 0;             // 0: a free port, see Port()
  int threads = 2;                    // network threads
  int pingIntervalMs = 25000;
  int pingTimeoutMs = 20000;
  std::string nsp = "/";
  double messagesPerSecond = limits::kSocketMessagesPerSecond;  // per connection; more are dropped
  double messageBurst = limits::kSocketMessageBurst;
  bool sendPings = true;  // false only in tests: a server that has gone silent
};

/// Called on the connection's strand. Any may be empty.
struct SocketIoServerHandlers {
  /// The namespace CONNECT completed; `sid` is the connection's Socket.IO id.
  std::function<void(ConnectionId, const std::string& sid)> onConnect;
  /// An event: its name and its arguments after the name (an array, maybe empty).
  std::function<void(ConnectionId, const std::string& name, const nlohmann::json& args)> onEvent;
  /// A connected connection ended (by either side); `reason` is for the log.
  std::function<void(ConnectionId, const std::string& reason)> onDisconnect;
};

class SocketIoServer {
 public:
  SocketIoServer(SocketIoServerOptions options, SocketIoServerHandlers handlers);
  /// Stops, if running.
  ~SocketIoServer();
  SocketIoServer(const SocketIoServer&) = delete;
  SocketIoServer& operator=(const SocketIoServer&) = delete;

  /// Binds, listens and starts the threads. False, with a log line, when the address
  /// cannot be bound.
  bool Start();
  /// The bound port, once started.
  std::uint16_t Port() const;
  /// Closes every connection and the listener, and joins the threads.
  void Stop();

  /// Queues the event `name` with `args` (an array of arguments; null for none; another
  /// value as the single argument) for one connected connection. False when it is not
  /// (or no longer) connected.
  bool Send(ConnectionId id, std::string_view name, const nlohmann::json& args);
  /// The same event to each of `ids`, built once; returns how many were connected.
  std::size_t SendToSet(std::span<const ConnectionId> ids, std::string_view name,
                        const nlohmann::json& args);
  /// Ends the connection's transport; the peer may reconnect. onDisconnect follows.
  void Close(ConnectionId id);

  /// Connections whose namespace CONNECT completed and that have not ended.
  std::size_t ConnectedCount() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl;
};

}  // namespace server::socketio
