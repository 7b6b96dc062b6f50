// What the transport's server tests share: a server whose handlers record what they see,
// a client that keeps what Poll() hands out, waiting with a deadline, and log capture.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/wire/socket_io_client.h"
#include "server/socketio/socket_io_server.h"

namespace server::socketio::testing {

/// Polls `step` (which may drain a client) until `done` is true or `timeout` passes.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               const std::function<void()>& step = {});

/// What a server's handlers were called with, in order. Handlers run on network threads.
class ServerRecord {
 public:
  struct Event {
    ConnectionId id;
    std::string name;
    nlohmann::json args;
  };
  SocketIoServerHandlers Handlers(std::function<void(ConnectionId, const std::string&)> onConnect = {},
                                  std::function<void(ConnectionId, const Event&)> onEvent = {});
  std::vector<ConnectionId> Connected() const;
  std::vector<std::pair<ConnectionId, std::string>> Disconnected() const;
  std::vector<Event> Events() const;
  std::vector<std::string> Sids() const;

 private:
  mutable std::mutex mutex;
  std::vector<ConnectionId> connected;
  std::vector<std::string> sids;
  std::vector<std::pair<ConnectionId, std::string>> disconnected;
  std::vector<Event> events;
};

/// A client and everything its Poll() has handed out.
class RecordingClient {
 public:
  explicit RecordingClient(online::wire::SocketIoClientOptions options = {});
  online::wire::SocketIoClient client;
  std::vector<online::wire::SocketIoClientEvent> seen;

  void Drain();
  /// Waits for the kind (and for events, the name) to have been seen `count` times.
  bool WaitFor(online::wire::SocketIoClientEvent::Kind kind, std::size_t count = 1,
               const std::string& name = {}, std::chrono::milliseconds timeout = std::chrono::seconds(5));
  std::size_t Count(online::wire::SocketIoClientEvent::Kind kind, const std::string& name = {}) const;
};

/// Short reconnection waits for tests.
online::wire::SocketIoClientOptions FastClientOptions();

/// Keeps every log line written while it lives (any thread), and hides them from stderr.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::vector<std::string> Lines() const;
  std::size_t CountContaining(const std::string& text) const;

 private:
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

}  // namespace server::socketio::testing
