/*
 * Simulates pairs of players over loopback websockets and collects how long relayed aims and
 * strikes take to arrive. Crowd owns the threads and the clients; each Client runs a chain of
 * asynchronous steps on its own strand, from connecting through login or join to alternating
 * turns. A message carries its send time as the x of a position, so the receiver gets the latency
 * from the clock all clients share. The calls go Start, WaitPlaying, BeginWindow, EndWindow, Stop;
 * the samples live in the clients, which Stop discards.
 */
#include "load_crowd.h"

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <cmath>
#include <deque>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <thread>
#include <utility>  // before Asio (Boost 1.74 with g++ 12)

#include "online/crypto/crypto_utility.h"
#include "online/wire/engine_io_packet.h"
#include "online/wire/socket_io_packet.h"
#include "server/game/referee.h"

namespace bench::load {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using json = nlohmann::json;
using online::CoreUtils::Utilities::CryptoUtility;
using online::wire::EngineIoType;
using Clock = std::chrono::steady_clock;
using Strand = asio::strand<asio::io_context::executor_type>;

/// One board unit as a fixed-point raw value: the vectors on the wire are raw images.
constexpr double kRawUnit = 4294967296.0;
/// The longest frame a client reads (a strike with its room object is a few KiB).
constexpr std::size_t kMaxFrameBytes = 1 << 20;
/// The game's protocol version as the client sends it (a single-precision number).
constexpr double kVersion = static_cast<double>(1.05f);
// As the start of the window this keeps it shut, since no time reaches it; as the end it leaves
// the window open until EndWindow stores a real time.
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

// What every client reads: the clock's origin, the window, the failures.
struct Shared {
  // Send and receipt times are both counted from this one origin, so one client's stamp can be
  // subtracted from another client's clock.
  Clock::time_point origin = Clock::now();
  std::atomic<std::int64_t> windowStartUs{kNever};
  std::atomic<std::int64_t> windowEndUs{kNever};
  std::atomic<int> playing{0};
  std::atomic<int> failed{0};
  std::mutex failureMutex;
  std::string firstFailure;

  std::int64_t NowUs() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - origin).count();
  }
  // Half-open and always asked about the send time: a message sent just before the end still
  // counts when it arrives after it.
  bool InWindow(std::int64_t us) const {
    return us >= windowStartUs.load(std::memory_order_relaxed) &&
           us < windowEndUs.load(std::memory_order_relaxed);
  }
};

json Vector(double x, double y, double z) {
  return {{"x", x}, {"y", y}, {"z", z}};
}

using server::game::Referee;

// Every strike of the crowd: a straight shot up the board.
const json kForce = Vector(0.0, 0.0, 3.0 * kRawUnit);
const json kCollision = Vector(0.0, 0.0, -0.4 * kRawUnit);

// The bodies of a board in play, as a strike and a turn report carry them: nineteen
// discs in their rings and the striker on its baseline.
json DiscList() {
  // Index 3, for example, has ring 0.32 and along 3/12 - 0.5 = -0.25, so x is -0.08 and z is 0.24
  // board units, each scaled to raw and floored to a whole number.
  json discs = json::array();
  for (int i = 0; i < 20; ++i) {
    const double ring = i == 0 ? 0.0 : i <= 6 ? 0.32 : 0.64;
    const double along = static_cast<double>(i % 12) / 12.0 - 0.5;
    discs.push_back({{"position", Vector(std::floor(ring * along * kRawUnit), 0.0,
                                         std::floor(ring * (0.5 - along) * kRawUnit))},
                     {"isPotted", false}});
  }
  // The last entry is the striker. Its computed spot would repeat that of index 7, as 19 % 12 is 7
  // and both use ring 0.64, so it has to be overwritten.
  discs.back()["position"] = Vector(0.0, 0.0, -2.9 * kRawUnit);
  return discs;
}

// The stream and both timers share one strand, so handlers of a client do not overlap and its
// private state needs no lock. Each handler holds a shared pointer to the client, which keeps it
// alive while an operation is pending; it must therefore be created through make_shared.
class Client : public std::enable_shared_from_this<Client> {
 public:
  // Shared, settings and discs are kept by reference and must outlive the client. The seed depends
  // on the index alone, so each client draws the same first-turn length on every run.
  Client(asio::io_context& io, Shared& shared, const CrowdSettings& settings, int index,
         const json& discs, std::shared_ptr<const physics::BoardDefinition> board,
         const json& strikerStart)
      : shared_(shared),
        settings_(settings),
        index_(index),
        discs_(discs),
        board_(std::move(board)),
        strikerStart_(strikerStart),
        ws_(asio::make_strand(io)),
        aimTimer_(ws_.get_executor()),
        turnTimer_(ws_.get_executor()),
        draw_(static_cast<std::uint32_t>(index) * 2654435761u) {
    if (settings_.peer == Peer::kOurs) {
      // Needs one account per client, two for each room; at() throws when the list is shorter.
      account_ = settings_.accounts.at(static_cast<std::size_t>(index));
    } else {
      // The relay knows no accounts: a token of the usual length, and the room's key,
      // which the crowd hands both players of a room.
      account_.token = std::string(43, 't');
      // Clients 6 and 7 both get "roomkey3", so each can open what the other sealed.
      account_.key = "roomkey" + std::to_string(index / 2);
    }
  }

  // Separate from the constructor because shared_from_this works only once a shared pointer owns
  // the object. Posting puts the first step on the strand too.
  void Start() {
    asio::post(ws_.get_executor(), [self = shared_from_this()] { self->Connect(); });
  }

  // closing_ is set before the socket closes, so the read and write errors that the close causes
  // are not counted as failures by Fail.
  void Close() {
    asio::post(ws_.get_executor(), [self = shared_from_this()] {
      self->closing_ = true;
      self->aimTimer_.cancel();
      self->turnTimer_.cancel();
      beast::error_code ignored;
      beast::get_lowest_layer(self->ws_).socket().close(ignored);
    });
  }

  // What the client measured; guarded by `mutex`.
  std::mutex mutex;
  // Latencies are stored by the receiver and the sent counters by the sender, so within one client
  // the two describe different messages; they match up only when summed over the crowd.
  std::vector<double> aimMs;
  std::vector<double> strikeMs;
  std::uint64_t aimsSent = 0;
  std::uint64_t strikesSent = 0;

 private:
  // Counts a client once at most and keeps the text of the crowd's first failure. Afterwards Send
  // drops whatever this client still tries to emit.
  void Fail(const std::string& why) {
    if (closing_ || failed_) return;
    failed_ = true;
    shared_.failed.fetch_add(1);
    std::lock_guard lock(shared_.failureMutex);
    if (shared_.firstFailure.empty())
      shared_.firstFailure = "client " + std::to_string(index_) + ": " + why;
  }

  // Clients are dealt out over the ports in turn: with three ports, clients 0, 1, 2 and 3 use the
  // first, second, third and first, so the two players of a room can sit on different ports.
  std::uint16_t Port() const {
    return settings_.ports.empty()
               ? settings_.port
               : settings_.ports[static_cast<std::size_t>(index_) % settings_.ports.size()];
  }

  void Connect() {
    const tcp::endpoint server(asio::ip::address_v4::loopback(), Port());
    beast::get_lowest_layer(ws_).async_connect(
        server, [self = shared_from_this()](beast::error_code ec) {
          if (ec) return self->Fail("connect: " + ec.message());
          // Without it small back-to-back frames wait for the peer's delayed acknowledgement.
          beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true), ec);
          // The query asks for the websocket transport at once, so no HTTP polling phase precedes
          // it.
          self->ws_.async_handshake("127.0.0.1:" + std::to_string(self->Port()),
                                    "/socket.io/?EIO=4&transport=websocket",
                                    [self](beast::error_code ec2) {
                                      if (ec2)
                                        return self->Fail("websocket handshake: " + ec2.message());
                                      self->Read();
                                    });
        });
  }

  // Keeps one read pending at a time. The frame is copied out and the buffer emptied first, since
  // the next read would otherwise append to the old bytes.
  void Read() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return self->Fail("read: " + ec.message());
      const std::string frame = beast::buffers_to_string(self->buffer_.data());
      self->buffer_.clear();
      self->OnFrame(frame, !self->ws_.got_text());
      self->Read();
    });
  }

  // Must run on the strand. The stream allows one write at a time, so frames queue up: a size of 1
  // after the push means that nothing was in flight and the write has to be started here.
  void Send(std::string frame) {
    if (closing_ || failed_) return;
    outbox_.push_back(std::move(frame));
    if (outbox_.size() == 1) WriteFront();
  }

  void WriteFront() {
    ws_.text(true);
    ws_.async_write(asio::buffer(outbox_.front()),
                    [self = shared_from_this()](beast::error_code ec, std::size_t) {
                      if (ec) return self->Fail("write: " + ec.message());
                      // The write refers to the string without owning it, so the front stays in
                      // the queue until the write is done. Appending to a deque leaves that
                      // reference valid.
                      self->outbox_.pop_front();
                      if (!self->outbox_.empty()) self->WriteFront();
                    });
  }

  void Emit(std::string_view name, const json& args) {
    Send(online::wire::EventFrame(online::wire::kDefaultNamespace, name, args));
  }

  // The request envelope of the command, sealed with the client's key (against the relay:
  // the room's).
  void Action(const std::string& command, json actionData) {
    // Only the command and its data are encrypted; the token stays readable in the outer object.
    const json inner = {{"command", command}, {"actionData", std::move(actionData)}};
    auto sealed = CryptoUtility::Encrypt(inner.dump(), account_.key);
    if (!sealed.ok()) return Fail("cannot seal a request");
    Emit("action", json{{"token", account_.token}, {"data", std::move(sealed.value)}});
  }

  // Reverses the sealing done by Action. Gives nothing when the envelope has the wrong shape, the
  // key does not fit or the text is not a JSON object; the parser is told not to throw, and its
  // discarded result fails the object check.
  static std::optional<json> Open(const json& data, const std::string& key) {
    if (!data.is_object() || !data.contains("data") || !data["data"].is_string())
      return std::nullopt;
    auto plain = CryptoUtility::Decrypt(data["data"].get_ref<const std::string&>(), key);
    if (!plain.ok()) return std::nullopt;
    json inner = json::parse(plain.value, nullptr, false);
    if (!inner.is_object()) return std::nullopt;
    return inner;
  }

  // Peels off the Engine.IO layer, then the Socket.IO layer, and passes events on to OnEvent.
  void OnFrame(std::string_view frame, bool binary) {
    auto packet = online::wire::ParseEngineIoFrame(frame, binary, kMaxFrameBytes);
    if (!packet.ok()) return Fail("frame: " + packet.Message());
    switch (packet.value.type) {
      case EngineIoType::kOpen:
        // The server's open packet must be answered with a connect to the namespace before events
        // can flow.
        return Send(online::wire::ConnectFrame(online::wire::kDefaultNamespace));
      case EngineIoType::kPing:
        // Echoes the ping's data; a client that leaves pings unanswered is dropped by the server
        // after its timeout.
        return Send(online::wire::BuildEngineIoFrame(EngineIoType::kPong, packet.value.data));
      case EngineIoType::kClose:
        return Fail("the server closed the session");
      case EngineIoType::kMessage:
        break;
      default:
        return;
    }
    auto io = online::wire::ParseSocketIoPacket(packet.value.data);
    if (!io.ok()) return Fail("packet: " + io.Message());
    if (io.value.type == online::wire::SocketIoType::kDisconnect)
      return Fail("the server disconnected the socket");
    if (io.value.type != online::wire::SocketIoType::kEvent) return;
    OnEvent(io.value.EventName(), io.value.EventData());
  }

  // Each event triggers the next step. With our server: OnConnected sends the login, OnValidated
  // asks for a room, and OnSocketData brings the sealed game start. With the relay: OnConnected
  // sends the join, and a plain OnGameStarted follows.
  void OnEvent(const std::string& name, const json& data) {
    if (name == "OnConnected") {
      sid_ = data.is_object() && data.contains("id") && data["id"].is_string()
                 ? data["id"].get<std::string>()
                 : std::string();
      if (settings_.peer == Peer::kOfficial)
        return Emit("join", json{{"room", "room" + std::to_string(index_ / 2)}});
      const json login = {
          {"command", ""},
          {"actionData",
           {{"userId", account_.userId}, {"password", account_.password}, {"version", kVersion}}}};
      auto sealed = CryptoUtility::Encrypt(login.dump(), account_.key);
      if (!sealed.ok()) return Fail("cannot seal the login");
      return Emit("onLogin", json{{"token", account_.token}, {"data", std::move(sealed.value)}});
    }
    if (name == "OnValidated") {
      return Action("Join2PlayersRoom", {{"fbId", ""},
                                         {"fbName", "Load " + std::to_string(index_)},
                                         {"gameMode", 0},
                                         {"roomCategory", 0}});
    }
    if (name == "OnSocketData") {
      // The account key opens this one, as the room key arrives inside it.
      std::optional<json> inner = Open(data, account_.key);
      if (!inner || inner->value("command", "") != "OnGameStarted") return;
      const json& room = (*inner)["roomData"];
      roomKey_ = inner->value("roomKey", "");
      roomId_ = room.value("id", "");
      players_.clear();
      for (const json& id : room["turnIndices"]) players_.push_back(id.get<std::string>());
      turnIndex_ = room.value("turnIndex", 0);
      // The index is checked against the list before it is used. With players a and b and
      // turnIndex 1, only the client whose id is b starts.
      return StartPlaying(turnIndex_ >= 0 && turnIndex_ < static_cast<int>(players_.size()) &&
                          players_[static_cast<std::size_t>(turnIndex_)] == sid_);
    }
    if (name == "OnGameStarted") {  // the relay's start: the first to join shoots first
      roomKey_ = account_.key;
      roomId_ = "room" + std::to_string(index_ / 2);
      // With a single entry NextTurn leaves the index at 0, so against the relay the turn index
      // stays constant while the turns still alternate.
      players_ = {sid_};
      turnIndex_ = 0;
      return StartPlaying(data.is_object() && data.value("first", "") == sid_);
    }
    if (name == "OnBroadCastedData") return OnRelayed(data);
    if (name == "OnDisconnected" || name == "RoomDoesntExist" || name == "OnVersionExpired" ||
        name == "OpponentLeft" || name == "AllOpponentsLeft")
      return Fail("the server sent " + name);
  }

  // A relayed aim or strike: ours sends the room's broadcast ("OnAimPositionUpdated",
  // "OnStrike"), the relay the sender's request as it came.
  void OnRelayed(const json& data) {
    std::optional<json> inner = Open(data, roomKey_);
    if (!inner) return;
    const std::string command = inner->value("command", "");
    // A forwarded request still has its fields under actionData; where that is absent they are
    // read from the top level.
    const json& fields = inner->contains("actionData") ? (*inner)["actionData"] : *inner;
    const bool aim = command == "OnAimPositionUpdated" || command == "UpdateAimPosition";
    const bool strike = command == "OnStrike" || command == "Strike";
    if (!aim && !strike) return;
    const char* carrier = aim ? "position" : "strikerPosition";
    if (!fields.contains(carrier) || !fields[carrier].contains("x") ||
        !fields[carrier]["x"].is_number())
      return Fail("a relayed " + command + " without its send time");
    // Microseconds since the shared origin, small enough for a double to hold exactly. Sent at
    // 5,000,000 and read at 5,001,250 gives 1.25 ms.
    const auto sentUs = static_cast<std::int64_t>(fields[carrier]["x"].get<double>());
    if (shared_.InWindow(sentUs)) {
      // Taken before the shot is played on this board, so the simulation of this strike is not
      // part of its sample.
      const double ms = static_cast<double>(shared_.NowUs() - sentUs) / 1000.0;
      std::lock_guard lock(mutex);
      (aim ? aimMs : strikeMs).push_back(ms);
    }
    if (strike) {
      // The other player shot: this board plays the shot, then this player's turn starts.
      if (referee_) {
        const json list = StrikeList();
        if (std::string error = referee_->PlayStrike(list, kForce, kCollision); !error.empty())
          return Fail("the relayed strike cannot be played: " + error);
      }
      NextTurn();
      // Waits for the shot to end, then aims for the rest of the period. With strikeEvery 5000 ms
      // and shotTime 2000 ms, that is 2000 ms of waiting and 3000 ms of aiming, so strikes follow
      // each other about every 5000 ms.
      turnTimer_.expires_after(settings_.shotTime);
      turnTimer_.async_wait([self = shared_from_this()](beast::error_code ec) {
        if (!ec) self->BeginTurn(self->settings_.strikeEvery - self->settings_.shotTime);
      });
    }
  }

  // A repeated start event changes nothing, so each client adds to the playing count once.
  // strikeEvery minus shotTime must be at least aimInterval, as the random distribution needs an
  // ordered range.
  void StartPlaying(bool myTurn) {
    if (playing_) return;
    playing_ = true;
    // Our server referees: this board plays every strike as a device does, so that the
    // strikes start from the room's board and the reports agree with it.
    if (settings_.peer == Peer::kOurs && board_) referee_ = std::make_unique<Referee>(board_);
    shared_.playing.fetch_add(1);
    // The first turn of each room lasts a random part of a turn, so that the rooms'
    // strikes spread over time instead of coming all at once.
    std::uniform_int_distribution<std::int64_t> phase(
        settings_.aimInterval.count(), (settings_.strikeEvery - settings_.shotTime).count());
    // The other player arms no timer and waits for the relayed strike, which starts its turn.
    if (myTurn) BeginTurn(std::chrono::milliseconds(phase(draw_)));
  }

  void BeginTurn(std::chrono::milliseconds length) {
    myTurn_ = true;
    nextAim_ = Clock::now() + settings_.aimInterval;
    ArmAim();
    turnTimer_.expires_after(length);
    turnTimer_.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (!ec) self->Strike();
    });
  }

  // Deadlines advance from the previous deadline, not from the current time, so lateness does not
  // add up: an aim due at 100 ms but handled at 104 ms is still followed by one due at 200 ms.
  void ArmAim() {
    aimTimer_.expires_at(nextAim_);
    aimTimer_.async_wait([self = shared_from_this()](beast::error_code ec) {
      // Cancelling cannot recall a handler that is already queued without an error, so the flag
      // set by Strike stops it as well.
      if (ec || !self->myTurn_) return;
      self->SendAim();
      self->nextAim_ += self->settings_.aimInterval;
      self->ArmAim();
    });
  }

  // sentUs is the same stamp that the message carries, so the sender's count and the receiver's
  // sample are tested on the same value.
  void Count(std::uint64_t& counter, std::int64_t sentUs) {
    if (!shared_.InWindow(sentUs)) return;
    std::lock_guard lock(mutex);
    ++counter;
  }

  void SendAim() {
    const std::int64_t now = shared_.NowUs();
    Action("UpdateAimPosition",
           {{"position", Vector(static_cast<double>(now), 0.0, -2.9 * kRawUnit)},
            {"direction", Vector(0.6 * kRawUnit, 0.0, 0.8 * kRawUnit)},
            {"roomId", roomId_},
            {"roomKey", roomKey_},
            {"isBD", false}});
    Count(aimsSent, now);
  }

  json PlayersJson() const {
    json players = json::array();
    for (const std::string& id : players_)
      players.push_back({{"id", id}, {"score", 0}, {"extraScore", 0}, {"isQueenPotted", false}});
    return players;
  }

  // Both players call this once per strike, which keeps their copies in step: the index goes 0, 1,
  // 0 and the count rises by one.
  void NextTurn() {
    turnIndex_ = players_.size() == 2 ? 1 - turnIndex_ : turnIndex_;
    ++turnCount_;
  }

  // The turn holder shoots, then reports the turn that his board's rules end.
  void Strike() {
    myTurn_ = false;
    aimTimer_.cancel();
    // Stamped before the list is built and sealed, so that work is included in the measured
    // latency.
    const std::int64_t now = shared_.NowUs();
    // Taken once, for the message and for this board's own play, so both start from the same
    // positions. Without a referee the fixed list is sent.
    const json list = referee_ ? StrikeList() : discs_;
    Action("Strike", {{"strikerPosition", Vector(static_cast<double>(now), 0.0, -2.9 * kRawUnit)},
                      {"collisionPoint", kCollision},
                      {"force", kForce},
                      {"turnIndex", turnIndex_},
                      {"players", PlayersJson()},
                      {"isBD", false},
                      {"data", list}});
    Count(strikesSent, now);
    // The strike is handed over for sending before it is simulated here, while the turn report
    // below has to wait, as it carries the board after the shot.
    if (referee_) {
      if (std::string error = referee_->PlayStrike(list, kForce, kCollision); !error.empty())
        return Fail("its own strike cannot be played: " + error);
    }
    // Comes before the report, which names the next turn: after index 0 and count 4 it sends 1 and
    // 5.
    NextTurn();
    Action("UpdateTurnIndex", {{"id", roomId_},
                               {"turnIndex", turnIndex_},
                               {"turnCount", turnCount_},
                               {"data", referee_ ? referee_->DiscList() : discs_},
                               {"players", PlayersJson()}});
  }

  // The room's board with the striker back on its starting spot, as the next shooter
  // places it.
  json StrikeList() const {
    // Call only with a referee. The striker's entry is replaced whole, which also clears its
    // potted state; an index outside the list leaves the list as it is.
    json list = referee_->DiscList();
    const int striker = referee_->StrikerIndex();
    if (striker >= 0 && static_cast<std::size_t>(striker) < list.size())
      list[static_cast<std::size_t>(striker)] = {{"position", strikerStart_}, {"isPotted", false}};
    return list;
  }

  Shared& shared_;
  const CrowdSettings& settings_;
  const int index_;
  const json& discs_;
  std::shared_ptr<const physics::BoardDefinition> board_;
  // Null against the relay or when no board was loaded; strikes are then sent but not played.
  std::unique_ptr<Referee> referee_;
  json strikerStart_;
  // Declared before the timers, because they are built from its executor.
  websocket::stream<beast::tcp_stream> ws_;
  beast::flat_buffer buffer_;
  // While a write is running, the front is the frame being written.
  std::deque<std::string> outbox_;
  asio::steady_timer aimTimer_;
  asio::steady_timer turnTimer_;
  std::mt19937 draw_;
  Account account_;
  // The id given in OnConnected, compared with the room's turn order to tell whose turn it is.
  std::string sid_;
  std::string roomId_;
  std::string roomKey_;
  std::vector<std::string> players_;  // the room's player ids in turn order
  int turnIndex_ = 0;
  std::int64_t turnCount_ = 0;
  bool playing_ = false;
  bool myTurn_ = false;
  Clock::time_point nextAim_;
  bool closing_ = false;
  bool failed_ = false;
};

}  // namespace

// The members are destroyed in reverse order: io goes before shared, settings and discs, so
// handlers still holding a client are released while the objects it refers to exist.
struct Crowd::Impl {
  explicit Impl(CrowdSettings s) : settings(std::move(s)), discs(DiscList()) {
    if (settings.peer != Peer::kOurs) return;
    std::string error;
    board = Referee::LoadBoard("", error);
    if (!board) return;
    Referee start(board);
    const int striker = start.StrikerIndex();
    // Read from a fresh referee before any shot, so it is the striker's starting spot.
    if (striker >= 0) strikerStart = start.DiscList()[static_cast<std::size_t>(striker)]["position"];
  }
  CrowdSettings settings;
  json discs;
  std::shared_ptr<const physics::BoardDefinition> board;  // ours: the referee's board
  json strikerStart;
  Shared shared;
  asio::io_context io;
  // Keeps run() from returning while no operation is pending, as when the threads start before any
  // client has posted work.
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work{
      asio::make_work_guard(io)};
  std::vector<std::thread> threads;
  std::vector<std::shared_ptr<Client>> clients;
};

Crowd::Crowd(CrowdSettings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {}

Crowd::~Crowd() {
  Stop();
}

void Crowd::Start() {
  // Clients 2r and 2r + 1 share a room on the relay; our server decides its own pairs.
  const int count = 2 * impl_->settings.rooms;
  for (int i = 0; i < count; ++i)
    impl_->clients.push_back(
        std::make_shared<Client>(impl_->io, impl_->shared, impl_->settings, i, impl_->discs,
                                 impl_->board, impl_->strikerStart));
  // A setting of zero or less still gives one thread.
  for (int i = 0; i < std::max(1, impl_->settings.threads); ++i)
    impl_->threads.emplace_back([this] { impl_->io.run(); });
  for (auto& client : impl_->clients) client->Start();
}

// Polls until everyone plays, the time is up, or the playing and failed counts together reach the
// crowd's size, so that failures do not cost the full timeout. Returns whole pairs: 1999 playing
// clients give 999.
int Crowd::WaitPlaying(std::chrono::seconds timeout) {
  const int everybody = 2 * impl_->settings.rooms;
  const auto until = Clock::now() + timeout;
  while (impl_->shared.playing.load() < everybody && Clock::now() < until &&
         impl_->shared.playing.load() + impl_->shared.failed.load() < everybody)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return impl_->shared.playing.load() / 2;
}

// Empties the samples before opening the window. On the first call the start is still kNever, so
// nothing can be recorded between the clearing and the last store.
void Crowd::BeginWindow() {
  for (auto& client : impl_->clients) {
    std::lock_guard lock(client->mutex);
    client->aimMs.clear();
    client->strikeMs.clear();
    client->aimsSent = client->strikesSent = 0;
  }
  impl_->shared.windowEndUs.store(kNever);
  impl_->shared.windowStartUs.store(impl_->shared.NowUs());
}

// Closes the window, then sleeps for the grace period so that messages sent in time can still
// arrive. One that takes longer is missing from the latencies but remains in the sent count.
Measured Crowd::EndWindow(std::chrono::milliseconds grace) {
  const std::int64_t end = impl_->shared.NowUs();
  impl_->shared.windowEndUs.store(end);
  std::this_thread::sleep_for(grace);
  Measured measured;
  // Uses the end taken before the sleep, so the grace period does not lower the rates computed
  // from it.
  measured.seconds = static_cast<double>(end - impl_->shared.windowStartUs.load()) / 1e6;
  for (auto& client : impl_->clients) {
    std::lock_guard lock(client->mutex);
    measured.aimMs.insert(measured.aimMs.end(), client->aimMs.begin(), client->aimMs.end());
    measured.strikeMs.insert(measured.strikeMs.end(), client->strikeMs.begin(),
                             client->strikeMs.end());
    measured.aimsSent += client->aimsSent;
    measured.strikesSent += client->strikesSent;
  }
  return measured;
}

int Crowd::Failed() const {
  return impl_->shared.failed.load();
}

// Returns a copy made under the lock, empty when no client has failed; it can be called while the
// clients run.
std::string Crowd::FirstFailure() const {
  std::lock_guard lock(impl_->shared.failureMutex);
  return impl_->shared.firstFailure;
}

// Does nothing when no threads exist, so the destructor may call it after an explicit Stop. A
// stopped crowd cannot be started again, as the io_context is not restarted.
void Crowd::Stop() {
  if (impl_->threads.empty()) return;
  for (auto& client : impl_->clients) client->Close();
  // Lets run() return by itself once the closed clients have no operations left.
  impl_->work.reset();
  // The closes cancel every read, write and timer; what still runs after this is stopped.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  impl_->io.stop();
  // All threads must have ended before the clients are released, since handlers use them.
  for (std::thread& thread : impl_->threads) thread.join();
  impl_->threads.clear();
  impl_->clients.clear();
}

}  // namespace bench::load
