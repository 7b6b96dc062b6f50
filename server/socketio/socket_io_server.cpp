// The server's network side: the listener and one Session per connection. Everything a
// Session does runs on its strand (the executor of its socket and timers).
#include <utility>  // before Asio (Boost 1.74 with g++ 12)

#include "server/socketio/socket_io_server.h"

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <mutex>
#include <random>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/log.h"
#include "online/wire/engine_io_packet.h"
#include "online/wire/socket_io_packet.h"
#include "server/limits.h"

namespace server::socketio {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace wire = online::wire;
using tcp = asio::ip::tcp;
using boost::system::error_code;
using Clock = std::chrono::steady_clock;
using Frame = std::shared_ptr<const std::string>;

namespace {

constexpr std::string_view kTag = "socketio";
// The most that one read adds to the buffer. As the size is checked after each read, the buffer
// can pass the frame limit by at most this much.
constexpr std::size_t kReadChunk = 16 * 1024;
// How long a closed connection gets to finish its close handshake before its socket is shut.
constexpr auto kCloseGrace = std::chrono::milliseconds(500);

// A Socket.IO id: 20 characters from a 64-letter alphabet, drawn from the system's
// random source, since ids name players to other players and must not be guessable.
std::string NewSid() {
  // 64 divides the range of the random source, so the remainder favours no letter, and 20 letters
  // of 6 bits make 120 random bits. The array's closing zero has index 64, which the remainder
  // cannot reach.
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::random_device source;
  std::string sid(20, '\0');
  for (char& c : sid) c = kAlphabet[source() % 64];
  return sid;
}

// The upgrade request must name our path, Engine.IO 4 and the websocket transport.
bool IsEngineIoWebSocketTarget(std::string_view target) {
  if (target.substr(0, 11) != "/socket.io/") return false;
  const auto query = target.find('?');
  if (query == std::string_view::npos) return false;
  bool eio4 = false;
  bool websocketTransport = false;
  std::string_view rest = target.substr(query + 1);
  while (!rest.empty()) {
    const auto amp = rest.find('&');
    // For the last pair amp is npos, and substr then takes all that is left.
    const std::string_view pair = rest.substr(0, amp);
    if (pair == "EIO=4") eio4 = true;
    if (pair == "transport=websocket") websocketTransport = true;
    rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
  }
  return eio4 && websocketTransport;
}

}  // namespace

struct Session;

// State shared by the io threads and the callers of the server. The mutex guards the session map;
// the port, the id counter and the stop flag are atomic.
struct SocketIoServer::Impl {
  Impl(SocketIoServerOptions o, SocketIoServerHandlers h) : options(std::move(o)), handlers(std::move(h)) {}

  SocketIoServerOptions options;
  SocketIoServerHandlers handlers;
  asio::io_context ioc;
  // Keeps run() from returning while nothing is pending. Stop drops it, so the threads leave once
  // the last handler has finished.
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  std::optional<tcp::acceptor> acceptor;
  std::vector<std::thread> threads;
  std::atomic<std::uint16_t> port{0};
  std::atomic<ConnectionId> nextId{1};
  std::atomic<bool> stopping{false};

  mutable std::mutex mutex;
  // Holds a session until End calls Forget. After that, the handlers still pending keep it alive
  // through their own shared pointers.
  std::unordered_map<ConnectionId, std::shared_ptr<Session>> sessions;

  void Accept();
  std::shared_ptr<Session> Find(ConnectionId id) const;
  void Forget(ConnectionId id);
};

// One connection, moving from the HTTP upgrade through the namespace CONNECT to open and then
// closed. Reading, writing and the ping timer each run as a chain in which a completion starts the
// next operation, and each completion captures self so the object outlives it.
struct Session : std::enable_shared_from_this<Session> {
  // The order matters: the handshake deadline tests for a stage below kConnected.
  enum class Stage { kHttp, kAwaitConnect, kConnected, kClosed };

  Session(SocketIoServer::Impl& s, tcp::socket socket, ConnectionId i)
      : server(s),
        id(i),
        ws(std::move(socket)),
        pingTimer(ws.get_executor()),
        pongTimer(ws.get_executor()),
        handshakeTimer(ws.get_executor()) {}

  SocketIoServer::Impl& server;
  const ConnectionId id;
  // Declared before the timers, which take their executor from it when they are constructed.
  websocket::stream<beast::tcp_stream> ws;
  asio::steady_timer pingTimer;       // the next ping
  asio::steady_timer pongTimer;       // the deadline of the pong
  asio::steady_timer handshakeTimer;  // accept to namespace CONNECT; later the close grace
  beast::flat_buffer buffer;
  std::optional<http::request_parser<http::empty_body>> parser;
  // The current message has passed the size limit; its remaining pieces are read and thrown away.
  bool oversized = false;
  std::deque<Frame> queue;
  // Owns the bytes of the running write, since an Asio buffer merely points at them.
  Frame inFlight;
  bool writing = false;
  bool accepted = false;  // the WebSocket handshake is done
  Stage stage = Stage::kHttp;
  // Mirrors the stage for threads outside the strand, which must not read stage itself.
  std::atomic<bool> connected{false};  // read by Send() on other threads
  std::string sid;
  // Starts full, so a new connection may send a whole burst at once.
  double tokens = server.options.messageBurst;
  Clock::time_point lastRefill = Clock::now();
  std::size_t droppedForRate = 0;

  void Run();
  void OnUpgradeRequest();
  void ReadNext();
  void OnMessage(std::string_view frame, bool binary);
  void OnPacket(std::string_view payload);
  bool TakeToken();
  void SchedulePing();
  void Enqueue(Frame frame);
  void WriteNext();
  void End(const std::string& reason);
  template <typename F>
  void Dispatch(F&& f) {
    // Callable from any thread: f runs later on the strand, and the captured pointer keeps the
    // session alive until then.
    asio::post(ws.get_executor(), [self = shared_from_this(), f = std::forward<F>(f)]() mutable { f(*self); });
  }
};

void Session::Run() {
  // Accepted while Stop() was collecting the open connections: it would never be closed.
  if (server.stopping) return End("server stopping");
  // One deadline for both the upgrade and the namespace CONNECT; it is not restarted in between.
  handshakeTimer.expires_after(std::chrono::milliseconds(limits::kSocketHandshakeTimeoutMs));
  handshakeTimer.async_wait([self = shared_from_this()](error_code ec) {
    // Cancelling sets ec, but a timer that has just expired can still report success, so the stage
    // is tested too.
    if (!ec && self->stage < Stage::kConnected) self->End("no namespace connect in time");
  });
  parser.emplace();
  parser->header_limit(static_cast<std::uint32_t>(limits::kSocketMaxHandshakeBytes));
  // Reads from the layer below, because the stream does not speak WebSocket yet.
  http::async_read(ws.next_layer(), buffer, *parser, [self = shared_from_this()](error_code ec, std::size_t) {
    if (ec) return self->End("upgrade request: " + ec.message());
    self->OnUpgradeRequest();
  });
}

void Session::OnUpgradeRequest() {
  const auto& request = parser->get();
  if (!websocket::is_upgrade(request) || !IsEngineIoWebSocketTarget(std::string_view(request.target().data(), request.target().size()))) {
    engine::log::Warning(kTag, "connection {}: not an Engine.IO 4 websocket request, refused", id);
    // The write keeps a reference to the response, so the handler holds it until the write is
    // done.
    auto response = std::make_shared<http::response<http::string_body>>(http::status::bad_request, request.version());
    response->set(http::field::content_type, "text/plain");
    response->body() = "Bad request: Engine.IO 4 over websocket only\n";
    response->prepare_payload();
    http::async_write(ws.next_layer(), *response, [self = shared_from_this(), response](error_code, std::size_t) {
      self->End("refused upgrade request");
    });
    return;
  }
  // Beast limits its handshakes by this time but has no idle timeout and sends no pings; the
  // Engine.IO pings below find dead peers instead.
  ws.set_option(websocket::stream_base::timeout{std::chrono::milliseconds(limits::kSocketHandshakeTimeoutMs),
                                                websocket::stream_base::none(), false});
  // Messages are bounded by our own reading, which drops long ones and keeps the connection.
  ws.read_message_max(0);
  ws.async_accept(request, [self = shared_from_this()](error_code ec) {
    if (ec) return self->End("websocket handshake: " + ec.message());
    // Has to be set before the first Enqueue, which drops frames while it is false.
    self->accepted = true;
    self->stage = Stage::kAwaitConnect;
    self->buffer.clear();
    wire::EngineIoOpen open;
    open.sid = NewSid();
    open.pingIntervalMs = self->server.options.pingIntervalMs;
    open.pingTimeoutMs = self->server.options.pingTimeoutMs;
    open.maxPayload = static_cast<std::int64_t>(limits::kSocketMaxFrameBytes);
    // Queued before the ping timer and the reading start, so that the open packet is the first
    // frame the client gets.
    self->Enqueue(std::make_shared<const std::string>(wire::BuildEngineIoOpenFrame(open)));
    self->SchedulePing();
    self->ReadNext();
  });
}

// One read is under way at a time and its completion starts the next. Pieces of a message collect
// in the buffer until the message is done; a closed stage or an error ends the chain.
void Session::ReadNext() {
  ws.async_read_some(buffer, kReadChunk, [self = shared_from_this()](error_code ec, std::size_t) {
    if (self->stage == Stage::kClosed) return;
    if (ec) return self->End(ec == websocket::error::closed ? "closed by the client" : "read: " + ec.message());
    // Clearing in the middle of a message bounds the memory a long one can use. The flag has to
    // outlast the clearing, or the tail would be taken for a short message. A message of exactly
    // the limit still passes.
    if (self->buffer.size() > limits::kSocketMaxFrameBytes) {
      self->oversized = true;
      self->buffer.clear();
    }
    if (self->ws.is_message_done()) {
      if (self->oversized) {
        engine::log::Warning(kTag, "connection {}: frame longer than {} bytes dropped", self->id,
                             limits::kSocketMaxFrameBytes);
      } else if (self->TakeToken()) {
        // A copy, so the frame stays valid once the buffer is cleared. An oversized message does
        // not get this far and costs no token.
        const std::string frame = beast::buffers_to_string(self->buffer.data());
        self->buffer.clear();
        self->OnMessage(frame, !self->ws.got_text());
        // The packet may have ended the session, and then no further read may start.
        if (self->stage == Stage::kClosed) return;
      }
      self->oversized = false;
      self->buffer.clear();
    }
    self->ReadNext();
  });
}

// A token bucket. With a burst of 20 and 10 messages a second, an empty bucket gains 2.5 tokens in
// a quarter of a second: two frames pass, the third is dropped and 0.5 stays for later. The min
// keeps a long silence from saving up more than one burst.
bool Session::TakeToken() {
  const auto now = Clock::now();
  const double seconds = std::chrono::duration<double>(now - lastRefill).count();
  lastRefill = now;
  tokens = std::min(server.options.messageBurst, tokens + seconds * server.options.messagesPerSecond);
  if (tokens >= 1.0) {
    tokens -= 1.0;
    if (droppedForRate > 0) {
      engine::log::Warning(kTag, "connection {}: {} frames were dropped over the message rate", id, droppedForRate);
      droppedForRate = 0;
    }
    return true;
  }
  // One line when a flood starts, one with its count when it ends.
  if (droppedForRate++ == 0) {
    engine::log::Warning(kTag, "connection {}: over {} messages a second, frames dropped", id,
                         server.options.messagesPerSecond);
  }
  return false;
}

// The Engine.IO layer: it handles pongs and closing itself and passes messages on to OnPacket. A
// frame that cannot be parsed is dropped while the connection stays open.
void Session::OnMessage(std::string_view frame, bool binary) {
  const auto packet = wire::ParseEngineIoFrame(frame, binary, limits::kSocketMaxFrameBytes);
  if (!packet.ok()) {
    engine::log::Warning(kTag, "connection {}: frame dropped: {}", id, packet.Message());
    return;
  }
  switch (packet.value.type) {
    case wire::EngineIoType::kPong:
      // The answer lifts the deadline and starts the wait for the next ping, so the interval
      // counts from the pong. A pong without a ping restarts that wait in the same way.
      pongTimer.cancel();
      SchedulePing();
      return;
    case wire::EngineIoType::kClose:
      return End("closed by the client");
    case wire::EngineIoType::kMessage:
      return OnPacket(packet.value.data);
    case wire::EngineIoType::kNoop:
      return;
    default:
      engine::log::Warning(kTag, "connection {}: Engine.IO packet type {} dropped", id,
                           static_cast<char>(packet.value.type));
  }
}

// The Socket.IO layer: it checks the packet against the stage and calls the handlers, on this
// session's strand. A slow handler therefore holds up this connection's reads and writes.
void Session::OnPacket(std::string_view payload) {
  const std::string& nsp = server.options.nsp;
  auto parsed = wire::ParseSocketIoPacket(payload, nsp);
  // Tested before the general error, because this client gets an answer. The stage does not
  // change, so it may still connect to the right namespace before the handshake deadline.
  if (parsed.error == wire::WireError::kWrongNamespace && parsed.value.type == wire::SocketIoType::kConnect) {
    engine::log::Warning(kTag, "connection {}: connect to an unknown namespace refused", id);
    Enqueue(std::make_shared<const std::string>(wire::ConnectErrorFrame(parsed.value.nsp, "Invalid namespace")));
    return;
  }
  if (!parsed.ok()) {
    engine::log::Warning(kTag, "connection {}: packet dropped: {}", id, parsed.Message());
    return;
  }
  wire::SocketIoPacket& packet = parsed.value;
  switch (packet.type) {
    case wire::SocketIoType::kConnect:
      // Keeps the id stable and onConnect from being called twice for one connection.
      if (stage != Stage::kAwaitConnect) {
        engine::log::Warning(kTag, "connection {}: second namespace connect ignored", id);
        return;
      }
      handshakeTimer.cancel();
      // A second id, separate from the one in the open packet; this is the one handed to
      // onConnect.
      sid = NewSid();
      stage = Stage::kConnected;
      // Queued before connected is set, since from then on other threads may send events, and the
      // client must see the acknowledgement first.
      Enqueue(std::make_shared<const std::string>(wire::ConnectAckFrame(nsp, sid)));
      connected = true;
      if (server.handlers.onConnect) server.handlers.onConnect(id, sid);
      return;
    case wire::SocketIoType::kEvent: {
      if (stage != Stage::kConnected) {
        engine::log::Warning(kTag, "connection {}: event before the namespace connect dropped", id);
        return;
      }
      const std::string name = packet.EventName();
      nlohmann::json args = nlohmann::json::array();
      // Element 0 is the event name and is left out: ["shot", 3, true] gives the arguments [3,
      // true]. The name is read above, before any element is moved.
      for (std::size_t i = 1; i < packet.data.size(); ++i) args.push_back(std::move(packet.data[i]));
      if (server.handlers.onEvent) server.handlers.onEvent(id, name, args);
      return;
    }
    case wire::SocketIoType::kDisconnect:
      return End("the client left the namespace");
    default:
      engine::log::Warning(kTag, "connection {}: Socket.IO packet type {} dropped", id, static_cast<char>(packet.type));
  }
}

// Waits for one ping; the next is scheduled when its pong arrives. With an interval of 25 s and a
// timeout of 20 s, a client that falls silent is dropped 45 s after its last pong. Without
// sendPings no pong is demanded either.
void Session::SchedulePing() {
  pingTimer.expires_after(std::chrono::milliseconds(server.options.pingIntervalMs));
  pingTimer.async_wait([self = shared_from_this()](error_code ec) {
    if (ec || self->stage == Stage::kClosed || !self->server.options.sendPings) return;
    self->Enqueue(std::make_shared<const std::string>(wire::BuildEngineIoFrame(wire::EngineIoType::kPing)));
    // Enqueue can end the session when the queue is full; the stage test in the handler then makes
    // this timer do nothing.
    self->pongTimer.expires_after(std::chrono::milliseconds(self->server.options.pingTimeoutMs));
    self->pongTimer.async_wait([self](error_code ec2) {
      if (!ec2 && self->stage != Stage::kClosed) self->End("ping timeout");
    });
  });
}

// Must run on the strand, as it touches the queue and the stage. Frames are shared and constant,
// so one broadcast string can wait in many queues.
void Session::Enqueue(Frame frame) {
  if (stage == Stage::kClosed || !accepted) return;
  // Counts the waiting frames, without the one being written.
  if (queue.size() >= limits::kSocketMaxQueuedFrames) {
    engine::log::Warning(kTag, "connection {}: {} frames waiting, closed as too slow", id, queue.size());
    return End("send queue full");
  }
  queue.push_back(std::move(frame));
  WriteNext();
}

void Session::WriteNext() {
  // The stream allows one write at a time. A call during a write just returns, and that write's
  // completion takes the next frame, which keeps the frames in order.
  if (writing || queue.empty() || stage == Stage::kClosed) return;
  inFlight = std::move(queue.front());
  queue.pop_front();
  writing = true;
  ws.text(true);
  ws.async_write(asio::buffer(*inFlight), [self = shared_from_this()](error_code ec, std::size_t) {
    self->writing = false;
    self->inFlight.reset();
    if (self->stage == Stage::kClosed) return;
    if (ec) return self->End("write: " + ec.message());
    self->WriteNext();
  });
}

// Every way of closing comes through here, on the strand. The first call wins, so its reason is
// the one reported, and later calls do nothing.
void Session::End(const std::string& reason) {
  if (stage == Stage::kClosed) return;
  // Read before the stage is overwritten: onDisconnect is owed to those sessions that reached
  // kConnected.
  const bool wasConnected = stage == Stage::kConnected;
  stage = Stage::kClosed;
  connected = false;
  queue.clear();
  pingTimer.cancel();
  pongTimer.cancel();
  // Gives the slot back to new connections. The caller's own shared pointer keeps this object
  // alive for the rest of the method.
  server.Forget(id);
  engine::log::Info(kTag, "connection {}: closed ({})", id, reason);
  // A close frame when the stream is free for it; the socket closes after a short grace
  // either way.
  if (accepted && !writing) {
    // A close frame is itself a write, so it cannot be sent during another one; in that case the
    // grace timer alone closes the socket.
    ws.async_close(websocket::close_code::normal, [self = shared_from_this()](error_code) {
      error_code ignored;
      self->ws.next_layer().socket().close(ignored);
      // Cancelling runs the timer's handler early, which lets go of its hold on the session.
      self->handshakeTimer.cancel();
    });
  }
  // Setting a new expiry also cancels the handshake deadline still waiting on this timer. Before
  // the WebSocket handshake there is no one to say goodbye to, so the grace is zero.
  handshakeTimer.expires_after(accepted ? kCloseGrace : std::chrono::milliseconds(0));
  // The error is ignored on purpose: expired or cancelled, the socket gets closed.
  handshakeTimer.async_wait([self = shared_from_this()](error_code) {
    error_code ignored;
    self->ws.next_layer().socket().close(ignored);
  });
  // Comes last, when the session is out of the map: a Send to this id from the handler finds
  // nothing and returns false.
  if (wasConnected && server.handlers.onDisconnect) server.handlers.onDisconnect(id, reason);
}

// Keeps one accept pending; its completion starts the next. Each socket gets a strand of its own,
// so sessions run in parallel while the handlers of one session do not overlap.
void SocketIoServer::Impl::Accept() {
  acceptor->async_accept(asio::make_strand(ioc), [this](error_code ec, tcp::socket socket) {
    // Ends the chain without a new accept, so run() can return.
    if (stopping) return;
    if (ec) {
      engine::log::Warning(kTag, "accept: {}", ec.message());
    } else {
      error_code ignored;
      // Without it small back-to-back frames wait for the peer's delayed acknowledgement.
      socket.set_option(tcp::no_delay(true), ignored);
      const ConnectionId id = nextId.fetch_add(1);
      std::shared_ptr<Session> session;
      {
        std::lock_guard lock(mutex);
        // The socket is moved just when there is room, so the refusal below still owns it and can
        // close it.
        if (sessions.size() < limits::kSocketMaxConnections) {
          session = std::make_shared<Session>(*this, std::move(socket), id);
          sessions.emplace(id, session);
        }
      }
      if (session) {
        // This handler does not run on the new socket's strand, so Run is posted there.
        session->Dispatch([](Session& s) { s.Run(); });
      } else {
        engine::log::Warning(kTag, "connection {}: refused, {} connections open", id, limits::kSocketMaxConnections);
        socket.close(ignored);
      }
    }
    Accept();
  });
}

// Returns a shared pointer, so the session stays usable after the lock is released, even if it
// ends meanwhile.
std::shared_ptr<Session> SocketIoServer::Impl::Find(ConnectionId id) const {
  std::lock_guard lock(mutex);
  const auto it = sessions.find(id);
  return it == sessions.end() ? nullptr : it->second;
}

void SocketIoServer::Impl::Forget(ConnectionId id) {
  // The mutex is not recursive, so End must not be called by a thread that holds it.
  std::lock_guard lock(mutex);
  sessions.erase(id);
}

SocketIoServer::SocketIoServer(SocketIoServerOptions options, SocketIoServerHandlers handlers)
    : impl(std::make_unique<Impl>(std::move(options), std::move(handlers))) {}

SocketIoServer::~SocketIoServer() { Stop(); }

// Returns true if already running. On failure the reason is logged and the acceptor removed, so
// Start can be tried again; it also works after Stop.
bool SocketIoServer::Start() {
  if (!impl->threads.empty()) return true;
  error_code ec;
  const auto address = asio::ip::make_address(impl->options.address, ec);
  if (ec) {
    engine::log::Error(kTag, "listen address {}: {}", impl->options.address, ec.message());
    return false;
  }
  impl->acceptor.emplace(impl->ioc);
  const tcp::endpoint endpoint(address, impl->options.port);
  impl->acceptor->open(endpoint.protocol(), ec);
  // Lets a restarted server bind while old connections on the port are still in TIME_WAIT. Each
  // step runs only if the one before succeeded, so the logged error is the first.
  if (!ec) impl->acceptor->set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) impl->acceptor->bind(endpoint, ec);
  if (!ec) impl->acceptor->listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    engine::log::Error(kTag, "listen on {}:{}: {}", impl->options.address, impl->options.port, ec.message());
    impl->acceptor.reset();
    return false;
  }
  // With port 0 in the options, this is the port the system picked.
  impl->port = impl->acceptor->local_endpoint().port();
  impl->stopping = false;
  impl->work.emplace(impl->ioc.get_executor());
  // The accept and the work guard are in place before the first thread calls run().
  impl->Accept();
  for (int i = 0; i < std::max(1, impl->options.threads); ++i) {
    impl->threads.emplace_back([this] { impl->ioc.run(); });
  }
  engine::log::Info(kTag, "listening on {}:{}", impl->options.address, impl->port.load());
  return true;
}

std::uint16_t SocketIoServer::Port() const { return impl->port; }

// Waits for the io threads, so it must not be called from a handler: the thread would be joining
// itself.
void SocketIoServer::Stop() {
  if (impl->threads.empty()) return;
  // Set before the sessions are collected. A connection that arrives meanwhile is either in the
  // list below or sees the flag in Run.
  impl->stopping = true;
  asio::post(impl->ioc, [impl = impl.get()] {
    error_code ignored;
    // Closing aborts the pending accept, whose handler then finds stopping set.
    impl->acceptor->close(ignored);
  });
  std::vector<std::shared_ptr<Session>> open;
  {
    std::lock_guard lock(impl->mutex);
    for (auto& [id, session] : impl->sessions) open.push_back(session);
  }
  for (auto& session : open) session->Dispatch([](Session& s) { s.End("server stopping"); });
  // Dropped after the End calls are queued, so the threads leave when those and their timers are
  // done. A peer that does not answer the close frame holds the join for about the 500 ms of
  // grace.
  impl->work.reset();
  for (auto& thread : impl->threads) thread.join();
  impl->threads.clear();
  impl->acceptor.reset();
  // Clears the stopped state; without it, run() would return at once after another Start.
  impl->ioc.restart();
}

// True means that the session was open and the frame was handed to its strand, not that the client
// has it.
bool SocketIoServer::Send(ConnectionId id, std::string_view name, const nlohmann::json& args) {
  const ConnectionId ids[] = {id};
  return SendToSet(ids, name, args) == 1;
}

std::size_t SocketIoServer::SendToSet(std::span<const ConnectionId> ids, std::string_view name,
                                      const nlohmann::json& args) {
  // Built once and shared by every receiver, however many ids there are.
  const auto frame = std::make_shared<const std::string>(wire::EventFrame(impl->options.nsp, name, args));
  std::size_t sent = 0;
  for (const ConnectionId id : ids) {
    const auto session = impl->Find(id);
    // Unknown ids and those not yet through the namespace CONNECT are skipped and not counted.
    if (!session || !session->connected) continue;
    session->Dispatch([frame](Session& s) {
      // Tested again, because the session may close between the post and this moment.
      if (s.stage == Session::Stage::kConnected) s.Enqueue(frame);
    });
    ++sent;
  }
  return sent;
}

void SocketIoServer::Close(ConnectionId id) {
  // An unknown id is ignored. Otherwise the session ends later on its strand, with this text as
  // the reason for onDisconnect.
  if (const auto session = impl->Find(id)) session->Dispatch([](Session& s) { s.End("closed by the server"); });
}

std::size_t SocketIoServer::ConnectedCount() const {
  std::lock_guard lock(impl->mutex);
  std::size_t count = 0;
  // The map also holds connections still in their handshake, so its size would be too high.
  for (const auto& [id, session] : impl->sessions) count += session->connected ? 1 : 0;
  return count;
}

}  // namespace server::socketio
