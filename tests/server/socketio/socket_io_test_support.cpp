/*
 * Gives the socket tests a way to look at work done on other threads. The server's handlers and
 * the log sink write into lists under a mutex, and the accessors return copies, so a test can
 * compare them while the network threads run on. The client side needs no lock, because its events
 * reach `seen` only when the test thread drains them. WaitUntil ties these together by polling a
 * condition until a deadline.
 */
#include "server/socketio/socket_io_test_support.h"

#include <thread>

#include "engine/log.h"

namespace server::socketio::testing {

using online::wire::SocketIoClientEvent;

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               const std::function<void()>& step) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The step runs before each check and the check before the deadline, so even a zero timeout
    // drains and tests once.
    if (step) step();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

SocketIoServerHandlers ServerRecord::Handlers(std::function<void(ConnectionId, const std::string&)> onConnect,
                                              std::function<void(ConnectionId, const Event&)> onEvent) {
  SocketIoServerHandlers handlers;
  handlers.onConnect = [this, onConnect](ConnectionId id, const std::string& sid) {
    {
      std::lock_guard lock(mutex);
      connected.push_back(id);
      sids.push_back(sid);
    }
    if (onConnect) onConnect(id, sid);
  };
  handlers.onEvent = [this, onEvent](ConnectionId id, const std::string& name, const nlohmann::json& args) {
    const Event event{id, name, args};
    {
      std::lock_guard lock(mutex);
      events.push_back(event);
    }
    if (onEvent) onEvent(id, event);
  };
  handlers.onDisconnect = [this](ConnectionId id, const std::string& reason) {
    std::lock_guard lock(mutex);
    disconnected.emplace_back(id, reason);
  };
  return handlers;
}

std::vector<ConnectionId> ServerRecord::Connected() const {
  std::lock_guard lock(mutex);
  return connected;
}

std::vector<std::pair<ConnectionId, std::string>> ServerRecord::Disconnected() const {
  std::lock_guard lock(mutex);
  return disconnected;
}

std::vector<ServerRecord::Event> ServerRecord::Events() const {
  std::lock_guard lock(mutex);
  return events;
}

std::vector<std::string> ServerRecord::Sids() const {
  std::lock_guard lock(mutex);
  return sids;
}

RecordingClient::RecordingClient(online::wire::SocketIoClientOptions options) : client(std::move(options)) {}

void RecordingClient::Drain() {
  client.Poll([this](const SocketIoClientEvent& event) { seen.push_back(event); });
}

std::size_t RecordingClient::Count(SocketIoClientEvent::Kind kind, const std::string& name) const {
  std::size_t count = 0;
  for (const auto& event : seen) {
    // An empty name matches every event of the kind.
    if (event.kind == kind && (name.empty() || event.name == name)) ++count;
  }
  return count;
}

bool RecordingClient::WaitFor(SocketIoClientEvent::Kind kind, std::size_t count, const std::string& name,
                              std::chrono::milliseconds timeout) {
  // Counts everything seen since the client was made, so a second connect is awaited with a count
  // of 2.
  return WaitUntil([&] { return Count(kind, name) >= count; }, timeout, [this] { Drain(); });
}

online::wire::SocketIoClientOptions FastClientOptions() {
  online::wire::SocketIoClientOptions options;
  options.connectTimeoutMs = 2000;
  options.reconnectDelayMs = 20;
  options.reconnectDelayMaxMs = 100;
  return options;
}

LogCapture::LogCapture() {
  engine::log::SetSink([this](engine::LogLevel, std::string_view tag, std::string_view message) {
    std::lock_guard lock(mutex);
    lines.push_back(std::string(tag) + ": " + std::string(message));
  });
}

// The sink holds `this`, so it is removed before the mutex and the lines are destroyed.
LogCapture::~LogCapture() { engine::log::SetSink({}); }

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard lock(mutex);
  return lines;
}

std::size_t LogCapture::CountContaining(const std::string& text) const {
  std::lock_guard lock(mutex);
  std::size_t count = 0;
  for (const auto& line : lines) count += line.find(text) != std::string::npos ? 1 : 0;
  return count;
}

}  // namespace server::socketio::testing
