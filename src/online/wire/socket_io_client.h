// The game's Socket.IO client: Engine.IO 4 / Socket.IO 5 over a plain WebSocket
// ("ws://HOST:PORT[/path]"), no polling transport.
//
// Connection, in order: TCP connect (TCP_NODELAY set), WebSocket handshake, the server's
// open packet checked (online/wire/engine_io_packet.h), the namespace CONNECT sent and
// its acknowledgement with a sid awaited; then "connected". Pings are answered with pongs;
// no ping for pingInterval + pingTimeout closes the connection. Any loss of the transport
// (and a failed attempt) is followed by a new attempt after a capped exponential backoff
// with jitter, unless the server disconnected the namespace itself (DISCONNECT), as the
// official clients do.
//
// Threads: one network thread of its own runs every socket operation. Received events
// and the changes of state ("connected", "disconnected") are queued under a lock; the
// main thread takes them out, in arrival order, with Poll() once per frame and never
// waits on the network. Emit() may be called from any thread: it queues a frame for the
// network thread, which keeps one write in flight.
// Dependencies: Boost.Beast, in socket_io_client.cpp only; this header includes none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace online::wire {

/// The client's settings. Times in milliseconds.
struct SocketIoClientOptions {
  std::string nsp = "/";               // the namespace to connect to
  nlohmann::json auth = nullptr;       // CONNECT's auth object; null sends none
  int connectTimeoutMs = 10000;        // TCP connect, handshakes, open packet and ack together
  bool reconnect = true;               // try again after a lost or failed connection
  int reconnectDelayMs = 1000;         // the first wait before trying again
  int reconnectDelayMaxMs = 5000;      // the cap of the doubling wait
  double reconnectJitter = 0.5;        // each wait varies by up to this fraction either way
  int reconnectAttempts = 0;           // attempts after a loss before giving up; 0 = no limit
  std::size_t maxFrameBytes = 1 << 20;  // longer received frames are dropped (and logged)
  std::size_t maxOutgoing = 256;       // frames waiting to be written; Emit() refuses more
  std::size_t maxIncoming = 4096;      // events waiting for Poll(); later ones are dropped
  bool answerPings = true;             // false only in tests: a peer that has gone silent
};

/// What Poll() hands out, one per received event or change of state.
struct SocketIoClientEvent {
  enum class Kind { kConnected, kDisconnected, kEvent };
  Kind kind = Kind::kEvent;
  std::string name;      // kEvent: the event's name; kDisconnected: the reason
  nlohmann::json args;   // kEvent: the arguments after the name (an array, maybe empty)

  /// The event's first argument (the game's data object), or null.
  const nlohmann::json& Data() const;
};

class SocketIoClient {
 public:
  explicit SocketIoClient(SocketIoClientOptions options = {});
  /// Closes the connection and joins the network thread.
  ~SocketIoClient();
  SocketIoClient(const SocketIoClient&) = delete;
  SocketIoClient& operator=(const SocketIoClient&) = delete;

  /// Starts connecting to `url` ("ws://HOST:PORT" or "ws://HOST:PORT/path?query"; without
  /// a path "/socket.io/?EIO=4&transport=websocket" is used). An earlier connection is
  /// closed first. False, with a log line, when the address cannot be used.
  bool Connect(std::string_view url);
  /// Closes the connection (no reconnection) and waits for the network thread to end.
  void Close();

  /// Queues the event `name` with `args` (an array of arguments, one other value as the
  /// single argument, or null for none). False, with a log line, while not connected or
  /// when maxOutgoing frames are already waiting: the event is then lost, and the caller
  /// decides what that means. A frame longer than the server's maxPayload is refused too.
  bool Emit(std::string_view name, const nlohmann::json& args = nullptr);

  /// Queues `frame` exactly as given (no Engine.IO or Socket.IO framing added), under the
  /// same conditions as Emit() but for the server's maxPayload. For tests and tools that check how a server takes frames
  /// no correct client sends.
  bool SendRawFrame(std::string frame);

  /// Hands every queued event to `handler` on the calling thread, in arrival order, and
  /// returns how many. Events queued while it runs wait for the next call.
  std::size_t Poll(const std::function<void(const SocketIoClientEvent&)>& handler);

  /// Whether the namespace is connected at this moment (it may drop at any time).
  bool IsConnected() const;
  /// The Socket.IO sid of the current connection, empty while not connected.
  std::string Sid() const;
  /// How many connections completed since Connect() (the first one and every reconnection).
  int ConnectionCount() const;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl;
};

/// The pieces of a "ws://" address. False when it is not one (no host, a port outside
/// 1-65535, another scheme such as "wss://", which needs TLS that this client lacks).
struct WsAddress {
  std::string host;
  std::string port;
  std::string target;  // path and query, never empty
};
bool ParseWsAddress(std::string_view url, WsAddress& out);

/// The wait before reconnection attempt `attempt` (0 first): delay * 2^attempt, capped,
/// varied by `unit` in [0, 1) across +-jitter, capped again. Exposed for tests.
int ReconnectDelayMs(const SocketIoClientOptions& options, int attempt, double unit);

}  // namespace online::wire
