// The client's network side. Everything below the public methods runs on the network
// thread; the only state shared with other threads is behind `mutex` or atomic.
#include <utility>  // before Asio (Boost 1.74 with g++ 12)

#include "online/wire/socket_io_client.h"

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <mutex>
#include <random>
#include <thread>

#include "engine/log.h"
#include "online/wire/engine_io_packet.h"
#include "online/wire/socket_io_packet.h"

namespace online::wire {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {
constexpr std::string_view kTag = "socket";
constexpr std::size_t kReadChunk = 16 * 1024;
constexpr auto kCloseGrace = std::chrono::milliseconds(500);
}  // namespace

// One try at a connection: its socket, its timers and its write in flight. Handlers hold
// it alive and compare it with the current one, so a late handler of an earlier attempt
// does nothing.
struct Attempt {
  // The order counts: WriteNext compares stages with <, so a stage placed before kAwaitAck cannot
  // write.
  enum class Stage { kConnecting, kAwaitOpen, kAwaitAck, kConnected, kDone };

  explicit Attempt(asio::io_context& ioc) : resolver(ioc), ws(ioc), watchdog(ioc) {}

  tcp::resolver resolver;
  websocket::stream<beast::tcp_stream> ws;
  asio::steady_timer watchdog;  // the missing-ping deadline
  beast::flat_buffer buffer;    // the message being read
  bool oversized = false;       // the message passed maxFrameBytes: read to its end, drop it
  std::string inFlight;         // the frame being written
  bool writing = false;
  bool closing = false;
  Stage stage = Stage::kConnecting;
  std::chrono::milliseconds pingDeadline{45000};
};

struct SocketIoClient::Impl {
  explicit Impl(SocketIoClientOptions o) : options(std::move(o)), retryTimer(ioc), connectTimer(ioc) {}

  SocketIoClientOptions options;
  asio::io_context ioc;
  // Keeps ioc.run() from returning while nothing is pending, as after the last failed try;
  // Shutdown drops it so that the thread can end.
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  std::thread thread;

  // Shared with the main thread, under `mutex`.
  mutable std::mutex mutex;
  std::deque<SocketIoClientEvent> incoming;
  std::deque<std::string> outgoing;  // frames waiting for the write in flight to end
  bool connected = false;
  std::string sid;
  // Fail leaves this as it is: Send reads it only while connected, and by then the open packet of
  // the current attempt has overwritten it.
  std::size_t serverMaxPayload = 0;  // bytes the server reads in one frame; 0 when it did not say
  std::atomic<int> connections{0};

  // Network thread only.
  WsAddress address;
  std::shared_ptr<Attempt> current;
  asio::steady_timer retryTimer;
  asio::steady_timer connectTimer;
  int retry = 0;
  bool stopping = false;
  std::mt19937 random{std::random_device{}()};

  void Start();
  void Fail(const std::shared_ptr<Attempt>& a, const std::string& reason, bool mayReconnect = true);
  void ReadNext(const std::shared_ptr<Attempt>& a);
  void OnFrame(const std::shared_ptr<Attempt>& a, std::string_view frame, bool binary);
  void OnPacket(const std::shared_ptr<Attempt>& a, std::string_view payload);
  void ArmWatchdog(const std::shared_ptr<Attempt>& a);
  void Queue(std::string frame);
  void WriteNext(const std::shared_ptr<Attempt>& a);
  void Shutdown();
  void PushEvent(SocketIoClientEvent event, bool bounded);
  bool Send(std::string frame, std::string_view name, bool withinMaxPayload);  // any thread
};

// Server events come with `bounded` set and are dropped once maxIncoming events wait for Poll.
// Connected and disconnected notices come without it, so a full queue cannot hide a change of
// state.
void SocketIoClient::Impl::PushEvent(SocketIoClientEvent event, bool bounded) {
  std::lock_guard lock(mutex);
  if (bounded && incoming.size() >= options.maxIncoming) {
    engine::log::Warning(kTag, "event queue full ({} waiting): event dropped", incoming.size());
    return;
  }
  incoming.push_back(std::move(event));
}

// Starts one attempt as a chain of handlers: resolve, connect, WebSocket handshake, first read. A
// cancelled operation still runs its handler, with an error that must not count as a new failure,
// hence the comparison with `current` in each. connectTimer spans the chain up to the namespace
// acknowledgement, where OnPacket cancels it.
void SocketIoClient::Impl::Start() {
  auto a = std::make_shared<Attempt>(ioc);
  current = a;
  connectTimer.expires_after(std::chrono::milliseconds(options.connectTimeoutMs));
  connectTimer.async_wait([this, a](error_code ec) {
    if (!ec && a == current && a->stage != Attempt::Stage::kConnected) Fail(a, "connection timed out");
  });
  a->resolver.async_resolve(address.host, address.port, [this, a](error_code ec, tcp::resolver::results_type results) {
    if (a != current) return;
    if (ec) return Fail(a, "resolve: " + ec.message());
    beast::get_lowest_layer(a->ws).async_connect(results, [this, a](error_code ec2, const tcp::endpoint&) {
      if (a != current) return;
      if (ec2) return Fail(a, "connect: " + ec2.message());
      // Without it small back-to-back frames wait for the peer's delayed acknowledgement.
      beast::get_lowest_layer(a->ws).socket().set_option(tcp::no_delay(true), ec2);
      // Beast times only the handshakes here. Its idle timeout and keep-alive pings are off; a
      // silent server is noticed by the watchdog instead.
      a->ws.set_option(websocket::stream_base::timeout{
          std::chrono::milliseconds(options.connectTimeoutMs), websocket::stream_base::none(), false});
      // Received messages are bounded by our own reading, which drops long ones and keeps the connection.
      a->ws.read_message_max(0);
      a->ws.async_handshake(address.host + ":" + address.port, address.target, [this, a](error_code ec3) {
        if (a != current) return;
        if (ec3) return Fail(a, "websocket handshake: " + ec3.message());
        a->stage = Attempt::Stage::kAwaitOpen;
        ReadNext(a);
      });
    });
  });
}

// Reads one chunk and calls itself from the handler, so a single read is pending at a time, as
// Beast requires. Parts of a message gather in the buffer until is_message_done().
void SocketIoClient::Impl::ReadNext(const std::shared_ptr<Attempt>& a) {
  a->ws.async_read_some(a->buffer, kReadChunk, [this, a](error_code ec, std::size_t) {
    if (a != current) return;
    if (ec) return Fail(a, ec == websocket::error::closed ? "closed by the server" : "read: " + ec.message());
    // Clearing here keeps the buffer within maxFrameBytes plus one chunk. With a limit of 40000
    // and full chunks of 16384, the third brings 49152 bytes: they are thrown away, and the flag
    // stays set until the message ends.
    if (a->buffer.size() > options.maxFrameBytes) {
      a->oversized = true;
      a->buffer.clear();
    }
    if (a->ws.is_message_done()) {
      if (a->oversized) {
        engine::log::Warning(kTag, "frame longer than {} bytes dropped", options.maxFrameBytes);
      } else {
        const std::string frame = beast::buffers_to_string(a->buffer.data());
        a->buffer.clear();
        OnFrame(a, frame, !a->ws.got_text());
        // OnFrame may have ended the attempt, and its closed socket must not be read again.
        if (a != current) return;
      }
      a->oversized = false;
      a->buffer.clear();
    }
    ReadNext(a);
  });
}

void SocketIoClient::Impl::OnFrame(const std::shared_ptr<Attempt>& a, std::string_view frame, bool binary) {
  const auto packet = ParseEngineIoFrame(frame, binary, options.maxFrameBytes);
  if (!packet.ok()) {
    if (a->stage == Attempt::Stage::kAwaitOpen) return Fail(a, "first frame: " + packet.Message());
    engine::log::Warning(kTag, "frame dropped: {}", packet.Message());
    return;
  }
  const EngineIoPacket& p = packet.value;
  if (a->stage == Attempt::Stage::kAwaitOpen) {
    if (p.type != EngineIoType::kOpen) return Fail(a, "the server did not start with an open packet");
    const auto open = ParseEngineIoOpen(p.data);
    if (!open.ok()) return Fail(a, open.Message());
    // For example, 25000 + 20000 gives 45000 ms. The parser caps each time at kMaxPingMs, so the
    // sum cannot overflow.
    a->pingDeadline = std::chrono::milliseconds(open.value.pingIntervalMs + open.value.pingTimeoutMs);
    {
      std::lock_guard lock(mutex);
      serverMaxPayload = static_cast<std::size_t>(open.value.maxPayload);
    }
    ArmWatchdog(a);
    // The stage must advance before WriteNext, which refuses to write in kAwaitOpen. The queue is
    // empty here, because a finished attempt clears it and Send adds nothing until connected, so
    // the connect frame goes out first.
    a->stage = Attempt::Stage::kAwaitAck;
    Queue(ConnectFrame(options.nsp, options.auth));
    WriteNext(a);
    return;
  }
  switch (p.type) {
    case EngineIoType::kPing:
      // Only a ping extends the deadline; other traffic does not. This happens even when
      // answerPings is off and no pong follows.
      ArmWatchdog(a);
      if (!options.answerPings) return;
      Queue(BuildEngineIoFrame(EngineIoType::kPong, p.data));
      WriteNext(a);
      return;
    case EngineIoType::kClose:
      return Fail(a, "closed by the server");
    case EngineIoType::kMessage:
      return OnPacket(a, p.data);
    case EngineIoType::kNoop:
      return;
    default:
      engine::log::Warning(kTag, "unexpected Engine.IO packet type {} dropped", static_cast<char>(p.type));
  }
}

// Acts on one Socket.IO packet by stage. While the acknowledgement is awaited, a connect error
// fails the attempt with a retry still allowed, and other early packets are dropped. Once
// connected, events go to the queue that Poll empties.
void SocketIoClient::Impl::OnPacket(const std::shared_ptr<Attempt>& a, std::string_view payload) {
  auto parsed = ParseSocketIoPacket(payload, options.nsp);
  if (!parsed.ok()) {
    engine::log::Warning(kTag, "packet dropped: {}", parsed.Message());
    return;
  }
  SocketIoPacket& packet = parsed.value;
  if (a->stage == Attempt::Stage::kAwaitAck) {
    if (packet.type == SocketIoType::kConnectError) {
      const auto& data = packet.data;
      const std::string message = data.is_object() && data.contains("message") && data["message"].is_string()
                                      ? data["message"].get<std::string>()
                                      : "no reason given";
      return Fail(a, "the server refused the namespace: " + message);
    }
    if (packet.type != SocketIoType::kConnect) {
      engine::log::Warning(kTag, "packet before the connect acknowledgement dropped");
      return;
    }
    const auto it = packet.data.find("sid");
    if (!packet.data.is_object() || it == packet.data.end() || !it->is_string() ||
        it->get_ref<const std::string&>().empty()) {
      return Fail(a, "connect acknowledgement without a sid");
    }
    connectTimer.cancel();
    a->stage = Attempt::Stage::kConnected;
    // Reset only on the acknowledgement, so a server that takes the socket but refuses the
    // namespace still uses up attempts.
    retry = 0;
    {
      std::lock_guard lock(mutex);
      // Set before the event is queued, so a handler that gets kConnected from Poll can emit at
      // once.
      connected = true;
      sid = it->get<std::string>();
    }
    connections.fetch_add(1);
    engine::log::Info(kTag, "connected to {}:{}", address.host, address.port);
    PushEvent({SocketIoClientEvent::Kind::kConnected, {}, nlohmann::json::array()}, false);
    WriteNext(a);  // events emitted from now on may already be waiting
    return;
  }
  switch (packet.type) {
    case SocketIoType::kEvent: {
      // Element 0 is the event name, the rest its arguments: ["move",3,5] gives "move" and [3,5].
      std::string name = packet.EventName();
      nlohmann::json args = nlohmann::json::array();
      for (std::size_t i = 1; i < packet.data.size(); ++i) args.push_back(std::move(packet.data[i]));
      PushEvent({SocketIoClientEvent::Kind::kEvent, std::move(name), std::move(args)}, true);
      return;
    }
    // Passing false rules out a retry: after this packet the client stays offline until Connect is
    // called again.
    case SocketIoType::kDisconnect:
      return Fail(a, "disconnected by the server", false);
    default:
      engine::log::Debug(kTag, "Socket.IO packet type {} ignored", static_cast<char>(packet.type));
  }
}

// Setting a new expiry cancels the previous wait, whose handler then sees an error and does
// nothing.
void SocketIoClient::Impl::ArmWatchdog(const std::shared_ptr<Attempt>& a) {
  a->watchdog.expires_after(a->pingDeadline);
  a->watchdog.async_wait([this, a](error_code ec) {
    if (!ec && a == current) Fail(a, "no ping from the server in time");
  });
}

// Adds a protocol frame without the checks of Send, since the connect frame must go out before
// `connected` is set and a pong even when the queue is full. The caller must follow with
// WriteNext.
void SocketIoClient::Impl::Queue(std::string frame) {
  std::lock_guard lock(mutex);
  outgoing.push_back(std::move(frame));
}

// Starts the next write if none is in flight; its handler calls this again until the queue is
// empty. Beast allows one write at a time, which `writing` ensures.
void SocketIoClient::Impl::WriteNext(const std::shared_ptr<Attempt>& a) {
  if (a->writing || a->closing || a->stage < Attempt::Stage::kAwaitAck || a->stage == Attempt::Stage::kDone) return;
  {
    std::lock_guard lock(mutex);
    if (outgoing.empty()) return;
    // async_write keeps only a view of the bytes, so the frame moves into the attempt, which the
    // handler keeps alive until the write ends.
    a->inFlight = std::move(outgoing.front());
    outgoing.pop_front();
  }
  a->writing = true;
  a->ws.text(true);
  a->ws.async_write(asio::buffer(a->inFlight), [this, a](error_code ec, std::size_t) {
    a->writing = false;
    if (a != current) return;
    if (ec) return Fail(a, "write: " + ec.message());
    WriteNext(a);
  });
}

// Ends the current attempt, then plans the next or gives up. `a` must be the caller's own copy,
// not a reference to `current`, which is reset while `a` is still in use. Handlers woken by the
// cancels and the closed socket then find their attempt no longer current.
void SocketIoClient::Impl::Fail(const std::shared_ptr<Attempt>& a, const std::string& reason, bool mayReconnect) {
  if (a != current) return;
  const bool wasConnected = a->stage == Attempt::Stage::kConnected;
  a->stage = Attempt::Stage::kDone;
  current.reset();
  connectTimer.cancel();
  a->watchdog.cancel();
  a->resolver.cancel();
  error_code ignored;
  beast::get_lowest_layer(a->ws).socket().close(ignored);
  {
    std::lock_guard lock(mutex);
    connected = false;
    sid.clear();
    outgoing.clear();  // requests are not kept for a later connection
  }
  if (wasConnected) {
    engine::log::Warning(kTag, "disconnected: {}", reason);
    PushEvent({SocketIoClientEvent::Kind::kDisconnected, reason, nlohmann::json::array()}, false);
  } else {
    engine::log::Warning(kTag, "connection attempt failed: {}", reason);
  }
  // With reconnectAttempts at 3, `retry` is 0, 1 and 2 at the first three failures, and each plans
  // a new try; at the fourth it is 3 and the client gives up. Zero or less means no limit.
  const bool again = mayReconnect && options.reconnect && !stopping &&
                     (options.reconnectAttempts <= 0 || retry < options.reconnectAttempts);
  if (!again) {
    if (!wasConnected && !stopping) {
      PushEvent({SocketIoClientEvent::Kind::kDisconnected, reason, nlohmann::json::array()}, false);
    }
    return;
  }
  const int delay = ReconnectDelayMs(options, retry++, std::uniform_real_distribution<double>(0.0, 1.0)(random));
  retryTimer.expires_after(std::chrono::milliseconds(delay));
  retryTimer.async_wait([this](error_code ec) {
    if (!ec && !stopping) Start();
  });
}

// Runs on the network thread, posted by Close, and takes away the io_context's work so that run()
// returns. With no current attempt, cancelling the timers and dropping the work guard is enough.
void SocketIoClient::Impl::Shutdown() {
  stopping = true;
  retryTimer.cancel();
  connectTimer.cancel();
  work.reset();
  auto a = current;
  if (!a) return;
  const bool wasConnected = a->stage == Attempt::Stage::kConnected;
  a->stage = Attempt::Stage::kDone;
  a->watchdog.cancel();
  a->resolver.cancel();
  {
    std::lock_guard lock(mutex);
    connected = false;
    sid.clear();
    outgoing.clear();
  }
  if (wasConnected) {
    PushEvent({SocketIoClientEvent::Kind::kDisconnected, "closed by the client", nlohmann::json::array()}, false);
  }
  // A polite close frame when the stream is free for it; the socket closes after a short
  // grace either way, so shutting down never waits on the server.
  a->closing = true;
  if (wasConnected && !a->writing) {
    a->ws.async_close(websocket::close_code::normal, [a](error_code) {
      error_code ignored;
      beast::get_lowest_layer(a->ws).socket().close(ignored);
      a->watchdog.cancel();
    });
  }
  // The watchdog now serves as the grace timer. The close handler cancels it, so an early answer
  // from the server ends the wait. Its own handler ignores the error and closes the socket either
  // way, which also ends a pending read.
  a->watchdog.expires_after(kCloseGrace);
  a->watchdog.async_wait([a](error_code) {
    error_code ignored;
    beast::get_lowest_layer(a->ws).socket().close(ignored);
  });
  current.reset();
}

SocketIoClient::SocketIoClient(SocketIoClientOptions options)
    : impl(std::make_shared<Impl>(std::move(options))) {}

SocketIoClient::~SocketIoClient() { Close(); }

// True means only that the first attempt is under way; success or giving up arrives as an event
// through Poll. A bad address is refused before Close, so an existing connection survives it.
bool SocketIoClient::Connect(std::string_view url) {
  WsAddress address;
  if (!ParseWsAddress(url, address)) {
    engine::log::Error(kTag, "not a usable ws:// address (host:port, port 1-65535, no TLS)");
    return false;
  }
  Close();
  // Once run() has ended for lack of work, it would return at once without restart(). The old
  // thread is joined by now, so the fields below can be set without the lock.
  impl->ioc.restart();
  impl->address = std::move(address);
  impl->stopping = false;
  impl->retry = 0;
  impl->connections = 0;
  impl->work.emplace(impl->ioc.get_executor());
  asio::post(impl->ioc, [impl = impl.get()] { impl->Start(); });
  impl->thread = std::thread([impl = impl.get()] { impl->ioc.run(); });
  return true;
}

// Joins the network thread, so it must not be called from that thread. The disconnected event it
// causes can still be polled afterwards.
void SocketIoClient::Close() {
  if (!impl->thread.joinable()) return;
  asio::post(impl->ioc, [impl = impl.get()] { impl->Shutdown(); });
  impl->thread.join();
}

// True means queued, not delivered: a connection lost before the write discards the frame.
bool SocketIoClient::Emit(std::string_view name, const nlohmann::json& args) {
  return impl->Send(EventFrame(impl->options.nsp, name, args), name, true);
}

bool SocketIoClient::SendRawFrame(std::string frame) { return impl->Send(std::move(frame), "raw frame", false); }

// The test of `connected` and the push share one lock, so Fail cannot clear the queue in between
// and leave an old frame for the next connection.
bool SocketIoClient::Impl::Send(std::string frame, std::string_view name, bool withinMaxPayload) {
  {
    std::lock_guard lock(mutex);
    if (!connected) {
      engine::log::Warning(kTag, "\"{}\" not sent: not connected", name);
      return false;
    }
    if (withinMaxPayload && serverMaxPayload > 0 && frame.size() > serverMaxPayload) {
      // The server would close the connection over it.
      engine::log::Warning(kTag, "\"{}\" not sent: {} bytes, the server takes at most {}", name, frame.size(),
                           serverMaxPayload);
      return false;
    }
    if (outgoing.size() >= options.maxOutgoing) {
      engine::log::Warning(kTag, "\"{}\" not sent: {} frames already waiting", name, outgoing.size());
      return false;
    }
    outgoing.push_back(std::move(frame));
  }
  // The stream belongs to the network thread, so the write starts there. If one is already in
  // flight, its handler picks up the frame.
  asio::post(ioc, [this] {
    if (current) WriteNext(current);
  });
  return true;
}

// Runs the handler on the calling thread. The queue is swapped out first, so the handler runs
// without the lock and may call Emit; events arriving meanwhile wait for the next call.
std::size_t SocketIoClient::Poll(const std::function<void(const SocketIoClientEvent&)>& handler) {
  std::deque<SocketIoClientEvent> taken;
  {
    std::lock_guard lock(impl->mutex);
    taken.swap(impl->incoming);
  }
  for (const auto& event : taken) handler(event);
  return taken.size();
}

bool SocketIoClient::IsConnected() const {
  std::lock_guard lock(impl->mutex);
  return impl->connected;
}

// The id from the namespace acknowledgement, not the Engine.IO one; empty while not connected.
std::string SocketIoClient::Sid() const {
  std::lock_guard lock(impl->mutex);
  return impl->sid;
}

// Gives 1 after the first acknowledgement since Connect and 2 after one reconnection.
int SocketIoClient::ConnectionCount() const { return impl->connections.load(); }

}  // namespace online::wire
