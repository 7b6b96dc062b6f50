#include "server/game/game_server.h"

#include <algorithm>
#include <boost/asio/bind_executor.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>  // before Asio (Boost 1.74 with g++ 12)
#include <vector>

#include "engine/log.h"
#include "online/crypto/random_key.h"
#include "server/cluster/cluster.h"
#include "server/game/cluster_presence.h"
#include "server/game/friends.h"
#include "server/game/login.h"
#include "server/game/matchmaker.h"
#include "server/game/private_rooms.h"
#include "server/game/remote_seats.h"
#include "server/game/request_envelope.h"
#include "server/game/room.h"
#include "server/game/social_presence.h"
#include "server/game/value_checks.h"
#include "server/limits.h"
#include "server/socketio/socket_io_server.h"
#include "server/store/election_parties.h"

namespace server::game {

namespace asio = boost::asio;
using socketio::ConnectionId;
using Strand = asio::strand<asio::io_context::executor_type>;

namespace {

constexpr std::string_view kTag = "game";
constexpr std::size_t kRoomIdLength = 16;
constexpr std::size_t kRoomKeyLength = 16;
constexpr const char* kVersionMessage =
    "A new version of the game is out. Please update it to keep playing online.";

}  // namespace

// A client's connection, from its namespace CONNECT to its end. The fields are guarded by
// the server's mutex; the strand orders the connection's events.
struct Connection {
  explicit Connection(Strand s) : strand(std::move(s)) {}
  Strand strand;
  std::string sid;
  bool loggedIn = false;
  store::AccountId account = 0;
  std::string token;
  std::string handshakeKey;
  std::string roomId;  // empty when in no room
  // The aim updates' token bucket.
  double aimTokens = limits::kGameAimBurst;
  // When the bucket was last filled. TakeAimToken works out the tokens earned since then on each
  // call, so no timer is needed.
  SteadyClock::time_point aimRefill = SteadyClock::now();
  std::size_t aimDropped = 0;  // since the last line about it
  SteadyClock::time_point aimDropLogged{};
  // Refusals in the current abuse window.
  int refusals = 0;
  SteadyClock::time_point refusalWindow = SteadyClock::now();
  // Set once by the refusal that reaches the limit, so that requests still queued on the strand do
  // not ask for the close again.
  bool closing = false;
};

struct RoomHandle {
  RoomHandle(Strand s, Room r)
      : strand(std::move(s)), room(std::move(r)), turnTimer(strand), arcadeTimer(strand) {}
  Strand strand;
  Room room;  // touched on `strand` only, as are the timers
  asio::steady_timer turnTimer;
  asio::steady_timer arcadeTimer;
  std::vector<std::unique_ptr<asio::steady_timer>> rejoinTimers;
  std::uint64_t armedEpoch = 0;  // the turn epoch the turn timer was armed with
  bool closed = false;
  bool privateRoom = false;  // a friend's challenge: its own start message
};

// The requests that ask the matchmaker for a room.
bool IsJoin(const std::string& command) {
  return command == "Join2PlayersRoom" || command == "Join4PlayersRoom" ||
         command == "JoinElectionRoom";
}

// The requests that a seated player sends to his room.
bool IsRoomRequest(const std::string& command) {
  return command == "Strike" || command == "UpdateAimPosition" || command == "UpdateTurnIndex" ||
         command == "ChatMessage" || command == "OnStrikerIdUpdated" || command == "OnJammerAdded";
}

struct GameServer::Impl {
  Impl(store::Store& s, GameSettings g)
      : store(s),
        settings(std::move(g)),
        work(asio::make_work_guard(io)),
        matchStrand(asio::make_strand(io)),
        matchmaker(settings.botWait),
        botTimer(matchStrand),
        friends(store, *presence, settings.privateRoomWait),
        privateRoomTimer(matchStrand) {}

  store::Store& store;
  GameSettings settings;
  std::shared_ptr<const physics::BoardDefinition> board;  // the referee's, for standard rooms
  asio::io_context io;
  // Keeps io.run() from returning while there is nothing to do; Stop resets it.
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  std::vector<std::thread> threads;
  std::unique_ptr<socketio::SocketIoServer> socket;

  // Guards the three maps, the fields of each Connection and `waiting`. It is not recursive, and
  // Find, FindRoom, Refuse and UpdateWaiting all take it, so none of them may be called with it
  // held. That is why Action collects its refusal text under the lock and refuses afterwards.
  mutable std::mutex mutex;
  std::unordered_map<ConnectionId, std::shared_ptr<Connection>> connections;
  std::unordered_map<std::string, std::shared_ptr<RoomHandle>> rooms;
  // The room of every human seat by the seat's id, for a rejoin.
  std::unordered_map<std::string, std::string> seatRooms;

  Strand matchStrand;
  Matchmaker matchmaker;        // on matchStrand
  asio::steady_timer botTimer;  // on matchStrand
  std::size_t waiting = 0;      // the matchmaker's count, for Waiting()
  // Seats and friends on the cluster's other processes (see the cluster's part below).
  RemoteSeats remote;
  std::unique_ptr<SocialPresence> presence = MakePresence(settings.cluster, remote);
  Friends friends;                      // presence and private rooms (friends.h)
  asio::steady_timer privateRoomTimer;  // on matchStrand: ends private rooms not filled

  // Returns a shared copy, so the connection stays valid for the caller even when OnDisconnect
  // erases it from the map meanwhile.
  std::shared_ptr<Connection> Find(ConnectionId id) const {
    std::lock_guard lock(mutex);
    auto it = connections.find(id);
    return it == connections.end() ? nullptr : it->second;
  }

  // One log line; a connection that keeps being refused is closed.
  void Refuse(ConnectionId id, std::string_view what, const std::string& reason) {
    engine::log::Warning(kTag, "connection {}: {} refused: {}", id, what, reason);
    // A handler queued earlier may refuse a connection that has already ended; then the log line
    // is all there is to do.
    std::shared_ptr<Connection> connection = Find(id);
    if (!connection) return;
    bool close = false;
    {
      std::lock_guard lock(mutex);
      const auto now = SteadyClock::now();
      // The window starts with the first refusal after the previous one ran out, not at fixed
      // times, and the count starts again with it.
      if (now - connection->refusalWindow > limits::kGameAbuseWindow) {
        connection->refusalWindow = now;
        connection->refusals = 0;
      }
      // The increment stands first so that each refusal counts, whatever `closing` says. With a
      // limit of 10, say, the tenth refusal inside one window closes the connection and the
      // eleventh only counts.
      close = ++connection->refusals >= limits::kGameRefusalsBeforeClose && !connection->closing;
      if (close) connection->closing = true;
    }
    if (close) {
      engine::log::Warning(kTag, "connection {}: closed after {} refused requests", id,
                           limits::kGameRefusalsBeforeClose);
      // Called with the lock released, since OnDisconnect takes the same mutex.
      socket->Close(id);
    }
  }

  // The aim updates' rate: true when this one may go on. A flood is logged once a second
  // at most, with what it dropped.
  bool TakeAimToken(Connection& connection, ConnectionId id) {
    std::lock_guard lock(mutex);
    const auto now = SteadyClock::now();
    const double seconds = std::chrono::duration<double>(now - connection.aimRefill).count();
    connection.aimRefill = now;
    // Time earns tokens, and the burst size caps them, so a long silence saves up no more than one
    // burst. Were the rate 30 a second, half a second would turn 0.4 tokens into 15.4, or into the
    // burst size if that is smaller.
    connection.aimTokens =
        std::min(limits::kGameAimBurst, connection.aimTokens + seconds * limits::kGameAimPerSecond);
    if (connection.aimTokens >= 1.0) {
      connection.aimTokens -= 1.0;
      return true;
    }
    // Drops are counted until a line may be written again. Those that follow the last line of a
    // flood are therefore reported with the first drop of the next one.
    ++connection.aimDropped;
    if (now - connection.aimDropLogged >= std::chrono::seconds(1)) {
      engine::log::Warning(kTag, "connection {}: over {} aim updates a second, {} dropped", id,
                           limits::kGameAimPerSecond, connection.aimDropped);
      connection.aimDropLogged = now;
      connection.aimDropped = 0;
    }
    return false;
  }

  void SendAll(const Outbox& out) {
    for (const Outgoing& message : out) Deliver(message.to, message.event, message.data);
  }

  // What a social event or request did: its messages, its log line, the room it filled.
  void Apply(ConnectionId id, std::string_view what, SocialOutcome outcome) {
    SendAll(outcome.out);
    // Its invitees may answer on other processes: they find it here through its record.
    if (cluster && !outcome.opened.empty())
      cluster->RecordRoom(outcome.opened, {{"owner", cluster->ProcessId()}, {"private", true}}, {});
    if (outcome.Refused()) return Refuse(id, what, outcome.refusal);
    if (!outcome.note.empty()) engine::log::Info(kTag, "connection {}: {}", id, outcome.note);
    if (outcome.room)
      asio::post(matchStrand, [this, filled = std::move(*outcome.room)]() mutable {
        MakeRoom(std::move(filled.made), filled.id, filled.key);
      });
  }

  // On matchStrand, every tick: private rooms whose wait ran out end.
  void ArmPrivateRoomTimer() {
    privateRoomTimer.expires_after(std::clamp<std::chrono::milliseconds>(
        settings.privateRoomWait / 4, std::chrono::milliseconds(20), std::chrono::seconds(1)));
    privateRoomTimer.async_wait(
        asio::bind_executor(matchStrand, [this](boost::system::error_code ec) {
          if (ec) return;
          SocialOutcome ended = friends.Expire(SteadyClock::now());
          SendAll(ended.out);
          if (!ended.note.empty()) engine::log::Info(kTag, "{}", ended.note);
          ArmPrivateRoomTimer();
        }));
  }

  SocialCaller CallerOf(ConnectionId id, const Connection& connection) const {
    std::lock_guard lock(mutex);
    SocialCaller caller;
    caller.seat.connection = id;
    caller.seat.id = connection.sid;
    caller.seat.token = connection.token;
    caller.seat.handshakeKey = connection.handshakeKey;
    caller.seat.account = connection.account;
    caller.loggedIn = connection.loggedIn;
    caller.roomId = connection.roomId;
    return caller;
  }

  // An empty id, as a connection in no room has, finds nothing; OnDisconnect and Sync rely on that
  // instead of testing for it.
  std::shared_ptr<RoomHandle> FindRoom(const std::string& id) const {
    std::lock_guard lock(mutex);
    auto it = rooms.find(id);
    return it == rooms.end() ? nullptr : it->second;
  }

  void OnConnect(ConnectionId id, const std::string& sid) {
    auto connection = std::make_shared<Connection>(asio::make_strand(io));
    connection->sid = sid;
    {
      std::lock_guard lock(mutex);
      connections[id] = connection;
    }
    // Sent after the connection is in the map, because OnEvent drops events of connections it
    // cannot find and the client may answer at once.
    socket->Send(id, "OnConnected", {{"id", sid}});
  }

  void OnEvent(ConnectionId id, const std::string& name, const nlohmann::json& args) {
    std::shared_ptr<Connection> connection = Find(id);
    if (!connection) return;
    // The strand runs one connection's events one at a time in the order they came, so an action
    // sent right after a login sees its result. Name and arguments are copied because the
    // references end with this call, and the captured shared_ptr keeps `*connection` alive.
    asio::post(connection->strand,
               [this, id, connection, name, args] { HandleEvent(id, *connection, name, args); });
  }

  void OnDisconnect(ConnectionId id, const std::string& reason) {
    std::string roomId;
    std::shared_ptr<Connection> gone;
    {
      std::lock_guard lock(mutex);
      if (auto it = connections.find(id); it != connections.end()) {
        roomId = it->second->roomId;
        gone = it->second;
      }
      connections.erase(id);
    }
    engine::log::Info(kTag, "connection {}: ended ({})", id, reason);
    // On the connection's strand: after the social events it sent before it ended.
    if (gone)
      asio::post(gone->strand, [this, id] {
        LeaveForeignPrivateRoom(id);
        Apply(id, "end", friends.Ended(id));
      });
    asio::post(matchStrand, [this, id] {
      if (LeaveQueues(id)) UpdateWaiting();
    });
    if (std::shared_ptr<RoomHandle> handle = FindRoom(roomId))
      asio::post(handle->strand, [this, handle, id] { PlayerOffline(handle, id); });
    else
      ForwardToOwner(id, roomId, "offline", nlohmann::json::object());
  }

  // On the room's strand: the seat waits for its player for the rejoin window.
  void PlayerOffline(const std::shared_ptr<RoomHandle>& handle, ConnectionId id) {
    if (handle->closed) return;
    Outbox out;
    std::string seatId;
    for (const Seat& seat : handle->room.Seats())
      if (!seat.bd && seat.connection == id) seatId = seat.id;
    if (!handle->room.Offline(id, out)) return;
    SendAll(out);
    engine::log::Info(kTag, "room {}: player {} offline", handle->room.Id(), seatId);
    AfterChange(handle);  // his shot's report from another device may have passed the turn
    auto timer = std::make_unique<asio::steady_timer>(handle->strand, settings.rejoinWindow);
    timer->async_wait([this, handle, seatId](boost::system::error_code ec) {
      if (ec || handle->closed) return;
      Outbox gone = handle->room.RejoinWindowEnded(seatId);
      if (!gone.empty() || handle->room.IsOver())
        engine::log::Info(kTag, "room {}: player {} did not come back", handle->room.Id(), seatId);
      SendAll(gone);
      AfterChange(handle);
    });
    handle->rejoinTimers.push_back(std::move(timer));
  }

  // On the room's strand, after anything that may have started a turn or ended the match.
  void AfterChange(const std::shared_ptr<RoomHandle>& handle) {
    BookCoins(handle->room.Id(), handle->room.TakeCoinEntries());
    if (std::optional<std::string> party = handle->room.TakePartyWin())
      BookPartyWin(handle->room.Id(), *party);
    if (handle->closed) return;
    if (handle->room.IsOver()) return CloseRoom(handle);
    if (handle->room.Match().gameMode != 0 || handle->armedEpoch == handle->room.TurnEpoch())
      return;
    ArmTurnTimer(handle);
  }

  // The room's bookings go to the store off the room's strand, in the order made.
  void BookCoins(const std::string& roomId, std::vector<CoinEntry> entries) {
    if (entries.empty()) return;
    // Posted to `io` itself, so a slow store holds up one game thread but not the room. One task
    // books the whole batch to keep its order, and it holds copies only, so the room may close
    // meanwhile. An entry that fails is logged and the loop goes on with the next.
    asio::post(io, [this, roomId, entries = std::move(entries)] {
      for (const CoinEntry& entry : entries) {
        store::Result<store::Counters> booked = store.AddToCounters(entry.account, entry.delta);
        if (booked.ok()) {
          engine::log::Info(kTag, "room {}: account {}: {} booked, gold {}", roomId,
                            entry.account, entry.what, booked.value.gold);
        } else {
          engine::log::Warning(kTag, "room {}: account {}: {} not booked: {}", roomId,
                               entry.account, entry.what, store::StatusName(booked.status));
        }
      }
    });
  }

  void BookPartyWin(const std::string& roomId, const std::string& party) {
    asio::post(io, [this, roomId, party] {
      const store::Status status = store.AddPartyWin(party);
      if (status == store::Status::Ok) {
        engine::log::Info(kTag, "room {}: a win for party {} booked", roomId, party);
      } else {
        engine::log::Warning(kTag, "room {}: the win for party {} not booked: {}", roomId, party,
                             store::StatusName(status));
      }
    });
  }

  void ArmTurnTimer(const std::shared_ptr<RoomHandle>& handle) {
    const std::uint64_t epoch = handle->room.TurnEpoch();
    handle->armedEpoch = epoch;
    // Setting a new expiry cancels the wait of the previous turn, whose handler then returns on
    // `ec`.
    handle->turnTimer.expires_after(settings.turnTime);
    handle->turnTimer.async_wait([this, handle, epoch](boost::system::error_code ec) {
      if (ec || handle->closed) return;
      // The epoch tells the room which turn the clock belonged to, since a wait that is already
      // queued can no longer be cancelled. If the clock was armed at epoch 7 and a strike moves
      // the room to 8 just before this handler runs, the room is still told 7.
      Outbox out = handle->room.TurnTimedOut(epoch);
      if (!out.empty() || handle->room.TurnEpoch() != epoch)
        engine::log::Info(kTag, "room {}: turn timed out, turn index {}", handle->room.Id(),
                          handle->room.TurnIndex());
      SendAll(out);
      AfterChange(handle);
    });
  }

  // On the room's strand: the room goes; its players are in no room any more.
  void CloseRoom(const std::shared_ptr<RoomHandle>& handle) {
    handle->closed = true;
    handle->turnTimer.cancel();
    handle->arcadeTimer.cancel();
    for (auto& timer : handle->rejoinTimers) timer->cancel();
    {
      std::lock_guard lock(mutex);
      rooms.erase(handle->room.Id());
      for (const Seat& seat : handle->room.Seats()) {
        seatRooms.erase(seat.id);
        auto it = connections.find(seat.connection);
        if (!seat.bd && it != connections.end() && it->second->roomId == handle->room.Id())
          it->second->roomId.clear();
      }
    }
    if (cluster) ForgetClusterRoom(handle->room);
    engine::log::Info(kTag, "room {}: closed", handle->room.Id());
  }

  // A request of a seated player, on his room's strand.
  void RoomRequest(ConnectionId id, const std::string& roomId, std::string command,
                   nlohmann::json data) {
    std::shared_ptr<RoomHandle> handle = FindRoom(roomId);
    if (!handle) {
      if (ForwardToOwner(id, roomId, "request", {{"command", command}, {"data", data}})) return;
      return Refuse(id, command, "the room is gone");
    }
    asio::post(handle->strand,
               [this, handle, id, command = std::move(command), data = std::move(data)] {
                 if (handle->closed) return Refuse(id, command, "the room is gone");
                 Handled handled = handle->room.Request(id, command, data);
                 if (handled.Refused()) return Refuse(id, command, handled.refusal);
                 if (!handled.ignored.empty())
                   engine::log::Info(kTag, "connection {}: {} without effect: {}", id, command,
                                     handled.ignored);
                 SendAll(handled.out);
                 AfterChange(handle);
               });
  }

  // "Reconnect" {"oldId"}: the seat that the connection's account had in a running room.
  void Reconnect(ConnectionId id, const std::string& currentRoom, const nlohmann::json& data,
                 Seat seat) {
    auto rejoinError = [&](const std::string& reason) { RejoinError(id, seat, reason); };
    if (!currentRoom.empty()) return rejoinError("already in a room");
    if (!data.contains("oldId") || !data["oldId"].is_string() ||
        data["oldId"].get_ref<const std::string&>().size() > limits::kGameShortTextBytes)
      return rejoinError("oldId is not a player id");
    const std::string oldId = data["oldId"];
    std::shared_ptr<RoomHandle> handle;
    {
      std::lock_guard lock(mutex);
      if (auto it = seatRooms.find(oldId); it != seatRooms.end())
        if (auto room = rooms.find(it->second); room != rooms.end()) handle = room->second;
    }
    if (!handle) {
      if (cluster) return ClusterReconnect(id, oldId, std::move(seat));
      return rejoinError("no running room has the seat");
    }
    RejoinRoom(handle, id, oldId, std::move(seat), kRejoinRetries);
  }

  // A seat whose player was on another process stays connected here until this process
  // sees that process dead (its heartbeat's dead time, and a second); his rejoin on a third
  // process may come first, and is tried again meanwhile.
  static constexpr int kRejoinRetries = 6;

  // The seat `oldId` of the room goes to the player on `id` (here or, with the cluster's
  // number, on another process), on the room's strand.
  void RejoinRoom(const std::shared_ptr<RoomHandle>& handle, ConnectionId id,
                  const std::string& oldId, Seat seat, int retries) {
    asio::post(handle->strand, [this, handle, id, oldId, seat = std::move(seat), retries] {
      Handled handled =
          handle->closed ? Handled{{}, "the room is gone", {}} : handle->room.Rejoin(oldId, seat);
      if (handled.Refused() && retries > 0 && SeatIsElsewhere(handle->room, oldId)) {
        auto timer = std::make_shared<asio::steady_timer>(handle->strand, std::chrono::seconds(1));
        timer->async_wait([this, handle, id, oldId, seat, retries, timer](boost::system::error_code ec) {
          if (!ec) RejoinRoom(handle, id, oldId, seat, retries - 1);
        });
        return;
      }
      if (handled.Refused()) return RejoinError(id, seat, handled.refusal);
      {
        std::lock_guard lock(mutex);
        seatRooms.erase(oldId);
        seatRooms[seat.id] = handle->room.Id();
        if (auto it = connections.find(id); it != connections.end())
          it->second->roomId = handle->room.Id();
      }
      if (cluster) {
        cluster->MoveSeat(oldId, seat.id, handle->room.Id());
        if (std::optional<RemoteEnd> end = remote.EndOf(id)) TellSeated(*end, handle->room.Id());
      }
      engine::log::Info(kTag, "room {}: player {} rejoined as {}", handle->room.Id(), oldId,
                        seat.id);
      SendAll(handled.out);
    });
  }

  void RejoinError(ConnectionId id, const Seat& seat, const std::string& reason) {
    Refuse(id, "Reconnect", reason);
    Deliver(id, "OnSocketData",
                 {{"data", Seal({{"command", "OnRejoinedError"}}, seat.handshakeKey)},
                  {"token", seat.token}});
  }

  // "GetSynced": the room as the server has it, to the player who asks.
  void Sync(ConnectionId id, Connection& connection) {
    std::string roomId;
    bool loggedIn = false;
    {
      std::lock_guard lock(mutex);
      roomId = connection.roomId;
      loggedIn = connection.loggedIn;
    }
    if (!loggedIn) return Refuse(id, "GetSynced", "not logged in");
    std::shared_ptr<RoomHandle> handle = FindRoom(roomId);
    if (!handle) {
      if (ForwardToOwner(id, roomId, "sync", nlohmann::json::object())) return;
      return Refuse(id, "GetSynced", "the sender is in no room");
    }
    asio::post(handle->strand, [this, handle, id] {
      Handled handled = handle->room.Sync(id);
      if (handled.Refused()) return Refuse(id, "GetSynced", handled.refusal);
      SendAll(handled.out);
    });
  }

  void LeaveRoom(ConnectionId id, const std::string& roomId, const nlohmann::json& data) {
    if (data.contains("roomId") && data["roomId"].is_string() &&
        !data["roomId"].get_ref<const std::string&>().empty() && data["roomId"] != roomId)
      return Refuse(id, "LeaveTheRoom", "a room the sender is not in");
    std::shared_ptr<RoomHandle> handle = FindRoom(roomId);
    if (!handle && !ForwardToOwner(id, roomId, "leave", {{"data", data}})) return;
    {
      std::lock_guard lock(mutex);
      if (auto it = connections.find(id); it != connections.end()) it->second->roomId.clear();
    }
    if (!handle) return;
    asio::post(handle->strand, [this, handle, id] {
      if (handle->closed) return;
      Handled handled = handle->room.Leave(id);
      if (handled.Refused()) return Refuse(id, "LeaveTheRoom", handled.refusal);
      engine::log::Info(kTag, "room {}: connection {} left", handle->room.Id(), id);
      SendAll(handled.out);
      AfterChange(handle);
    });
  }

  void HandleEvent(ConnectionId id, Connection& connection, const std::string& name,
                   const nlohmann::json& args) {
    if (name == "onLogin") return Login(id, connection, args);
    if (name == "action") return Action(id, connection, args);
    if (name == "GetSynced") return Sync(id, connection);
    if (Friends::IsEvent(name))
      return Apply(id, name, friends.Event(CallerOf(id, connection), name, args));
    Refuse(id, "event " + name.substr(0, 64), "not an event this server serves");
  }

  void Login(ConnectionId id, Connection& connection, const nlohmann::json& args) {
    LoginOutcome outcome = CheckLogin(store, args, settings.wallClock(), settings.minimumVersion);
    std::string sid;
    {
      std::lock_guard lock(mutex);
      sid = connection.sid;
      if (outcome.kind == LoginOutcome::Kind::kAccepted) {
        connection.loggedIn = true;
        connection.account = outcome.account;
        connection.token = outcome.token;
        connection.handshakeKey = outcome.handshakeKey;
      }
    }
    switch (outcome.kind) {
      case LoginOutcome::Kind::kAccepted:
        engine::log::Info(kTag, "connection {}: account {} logged in", id, outcome.account);
        socket->Send(id, "OnValidated", {{"data", Seal({{"id", sid}}, outcome.handshakeKey)}});
        Apply(id, "login", friends.LoggedIn(CallerOf(id, connection)));
        return;
      case LoginOutcome::Kind::kVersionExpired:
        engine::log::Info(kTag, "connection {}: account {} has an outdated version", id,
                          outcome.account);
        socket->Send(id, "OnVersionExpired",
                     {{"message", kVersionMessage}, {"url", settings.updateUrl}});
        return;
      case LoginOutcome::Kind::kRefused:
        Refuse(id, "login", outcome.reason);
        // The client goes back to its login screen, from where a new sign-in starts.
        socket->Send(id, "OnDisconnected", nlohmann::json::object());
        return;
    }
  }

  void Action(ConnectionId id, Connection& connection, const nlohmann::json& args) {
    std::string reason;
    std::optional<OpenedRequest> request = OpenRequest(store, args, settings.wallClock(), reason);
    if (!request) return Refuse(id, "request", reason);
    const std::string command = request->command.substr(0, 64);
    Seat seat;
    std::string roomId;
    std::string refusal;
    {
      std::lock_guard lock(mutex);
      if (!connection.loggedIn) {
        refusal = "not logged in";
      } else if (request->session.account != connection.account) {
        refusal = "the token is another account's";
      } else {
        connection.token = request->token;
        seat.connection = id;
        seat.id = connection.sid;
        seat.token = connection.token;
        seat.handshakeKey = connection.handshakeKey;
        seat.account = connection.account;
        roomId = connection.roomId;
        if (!roomId.empty() && IsJoin(command)) refusal = "already in a room";
      }
    }
    if (!refusal.empty()) return Refuse(id, command, refusal);
    if (Friends::IsRequest(command)) {
      if (command == "CreatePrivateRoom" || command == "JoinPrivateRoom") {
        LeaveForeignPrivateRoom(id);
        asio::post(matchStrand, [this, id] {  // a friend's game instead of a matchmade one
          if (matchmaker.Leave(id)) UpdateWaiting();
        });
      }
      SocialCaller caller{seat, true, roomId};
      if (cluster && ForwardPrivateRoomAnswer(caller, command, request->actionData)) return;
      return Apply(id, command,
                   friends.Request(caller, command, request->actionData, SteadyClock::now()));
    }
    if (IsJoin(command)) {
      LeaveForeignPrivateRoom(id);
      Apply(id, command, friends.LeavePrivateRoom(id));  // he is no longer waiting for friends
      return Join(id, command, request->actionData, std::move(seat));
    }
    if (command == "LeaveTheRoom") {
      LeaveForeignPrivateRoom(id);
      Apply(id, command, friends.LeavePrivateRoom(id));
      asio::post(matchStrand, [this, id] {
        if (LeaveQueues(id)) UpdateWaiting();
      });
      if (!roomId.empty()) LeaveRoom(id, roomId, request->actionData);
      return;
    }
    if (command == "Reconnect") return Reconnect(id, roomId, request->actionData, std::move(seat));
    if (IsRoomRequest(command)) {
      // A striker chosen in the menus (the shop, an election party) has nobody to tell
      // yet: the next join carries it.
      if (command == "OnStrikerIdUpdated" && roomId.empty()) return;
      if (roomId.empty()) {
        // The client goes back to the lobby: its room ended while it was away.
        socket->Send(id, "RoomDoesntExist", {{"id", seat.id}});
        return Refuse(id, command, "the sender is in no room");
      }
      if (command == "UpdateAimPosition" && !TakeAimToken(connection, id)) return;
      return RoomRequest(id, roomId, command, std::move(request->actionData));
    }
    Refuse(id, "request " + command.substr(0, 64), "not a request this server serves");
  }

  void Join(ConnectionId id, const std::string& command, const nlohmann::json& data, Seat seat) {
    MatchKey match;
    match.players = command == "Join4PlayersRoom" ? 4 : 2;
    std::int64_t table = 0;
    std::int64_t mode = 0;
    std::optional<std::string> party;
    if (command == "JoinElectionRoom") {
      // Two players of any parties on the first table; the party must be one of the
      // election's, since its wins are counted under that name.
      match.election = true;
      std::string code;
      if (!ReadText(data, "party", limits::kGameShortTextBytes, code) ||
          !(party = store::ElectionParty(code)))
        return Refuse(id, command, "party is not a party of the election");
    } else {
      if (!ReadInt(data, "roomCategory", 0, limits::kGameTables - 1, table))
        return Refuse(id, command, "roomCategory is not a table number");
      if (match.players == 2 && !ReadInt(data, "gameMode", 0, 1, mode))
        return Refuse(id, command, "gameMode is neither 0 nor 1");
    }
    match.table = static_cast<int>(table);
    match.gameMode = static_cast<int>(mode);
    std::string reason;
    std::optional<Seat> described = SeatFromJoin(data, reason);
    if (!described) return Refuse(id, command, reason);
    if (party) described->party = *party;
    described->connection = seat.connection;
    described->id = std::move(seat.id);
    described->token = std::move(seat.token);
    described->handshakeKey = std::move(seat.handshakeKey);
    described->account = seat.account;
    asio::post(matchStrand, [this, id, match, joined = std::move(*described)]() mutable {
      if (cluster) return ClusterJoin(id, match, std::move(joined));
      bool queued = false;
      std::optional<RoomToMake> room =
          matchmaker.Join(match, std::move(joined), SteadyClock::now(), queued);
      if (!queued) return Refuse(id, "join", "already waiting for a room");
      engine::log::Info(kTag, "connection {}: waits for a {}-player {}room, table {}, mode {}", id,
                        match.players, match.election ? "election " : "", match.table,
                        match.gameMode);
      if (room) MakeRoom(std::move(*room));
      UpdateWaiting();
      ArmBotTimer();
    });
  }

  // On matchStrand.
  void ArmBotTimer() {
    std::optional<SteadyClock::time_point> next = matchmaker.NextDeadline();
    if (!next) {
      botTimer.cancel();
      return;
    }
    // This cancels the wait set before, so at most one is pending. If the old one was already
    // queued, it merely asks TakeDue for what is due now and arms the timer again.
    botTimer.expires_at(*next);
    botTimer.async_wait(asio::bind_executor(matchStrand, [this](boost::system::error_code ec) {
      if (ec) return;
      for (RoomToMake& room : matchmaker.TakeDue(SteadyClock::now())) MakeRoom(std::move(room));
      UpdateWaiting();
      ArmBotTimer();
    }));
  }

  void UpdateWaiting() {
    std::lock_guard lock(mutex);
    waiting = matchmaker.Waiting() + clusterWaiting.size();
  }

  // On matchStrand: opens the room and starts its game on the room's own strand.
  // A private room (`privateId` and `privateKey` set) keeps the id and key its players were
  // given and its seats' order.
  void MakeRoom(RoomToMake made, const std::string& privateId = {},
                const std::string& privateKey = {}) {
    const bool privateRoom = !privateId.empty();
    std::optional<std::string> id = privateRoom ? std::optional<std::string>(privateId)
                                                : online::DBUtils::GetUniqueKeyLinq(kRoomIdLength);
    std::optional<std::string> key = privateRoom
                                         ? std::optional<std::string>(privateKey)
                                         : online::DBUtils::GetUniqueKeyLinq(kRoomKeyLength);
    if (!id || !key) {
      engine::log::Error(kTag, "no room made: the system's random source failed");
      return;
    }
    std::size_t bots = 0;
    for (const Seat& seat : made.seats) bots += seat.bd ? 1 : 0;
    auto handle = std::make_shared<RoomHandle>(
        asio::make_strand(io),
        Room(*id, *key, made.match, std::move(made.seats), board, !privateRoom));
    handle->privateRoom = privateRoom;
    {
      std::lock_guard lock(mutex);
      rooms[*id] = handle;
      for (const Seat& seat : handle->room.Seats()) {
        if (seat.bd) continue;
        seatRooms[seat.id] = *id;
        if (auto it = connections.find(seat.connection); it != connections.end())
          it->second->roomId = *id;
      }
    }
    if (cluster) AnnounceRoom(*handle);
    engine::log::Info(kTag, "room {}: {} players ({} bots), table {}, mode {}{}", *id,
                      made.match.players, bots, made.match.table, made.match.gameMode,
                      made.match.election ? ", election" : "");
    asio::post(handle->strand, [this, handle] { StartGame(handle); });
  }

  // On the room's strand: each player gets the room key and the room, sealed with his own
  // handshake key; the clocks start.
  void StartGame(const std::shared_ptr<RoomHandle>& handle) {
    SendAll(handle->privateRoom ? PrivateRoomStart(handle->room) : handle->room.Start());
    if (handle->room.Match().gameMode == 1) {
      handle->arcadeTimer.expires_after(settings.arcadeTime);
      handle->arcadeTimer.async_wait([this, handle](boost::system::error_code ec) {
        if (ec || handle->closed) return;
        engine::log::Info(kTag, "room {}: the arcade clock ran out", handle->room.Id());
        SendAll(handle->room.ArcadeTimedOut());
        AfterChange(handle);
      });
    }
    AfterChange(handle);
  }

  // ---- The cluster: what this process shares with the others through Redis. ----
  // A room lives on the process that made it; a seat whose player is connected elsewhere
  // has a number of the cluster's (remote_seats.h), and what the room sends it goes to
  // the player's process, which sends it on. That process forwards the player's requests,
  // his sync, his leaving and his dropping to the room's process.

  cluster::Cluster* cluster = nullptr;  // null: this process serves alone
  // Rooms of other processes that players here sit in: the room's process, by room id.
  std::unordered_map<std::string, std::string> remoteRooms;  // guarded by mutex
  // Private rooms of other processes that connections here joined: room id and process.
  std::unordered_map<ConnectionId, std::pair<std::string, std::string>>
      foreignPrivateRooms;  // guarded by mutex
  struct ClusterWaiter {
    MatchKey match;
    std::string entry;  // the queue entry, as stored
    std::unique_ptr<asio::steady_timer> timer;  // the bot wait
  };
  std::unordered_map<ConnectionId, ClusterWaiter> clusterWaiting;  // on matchStrand
  std::size_t clusterBotNames = 0;                                 // on matchStrand
  std::unique_ptr<asio::steady_timer> watchTimer;  // looks for processes that died

  static std::string QueueName(const MatchKey& m) {
    return std::to_string(m.players) + ":" + std::to_string(m.table) + ":" +
           std::to_string(m.gameMode);
  }

  // A message for a connection here, or for a seat whose player is on another process.
  void Deliver(ConnectionId to, std::string_view event, const nlohmann::json& data) {
    if (!RemoteSeats::IsRemote(to)) {
      socket->Send(to, event, data);
      return;
    }
    std::optional<RemoteEnd> end = remote.EndOf(to);
    if (!end || !cluster) return;
    cluster->SendTo(end->process, {{"kind", "deliver"},
                                   {"connection", end->connection},
                                   {"event", std::string(event)},
                                   {"data", data}});
  }

  // Sends what the player on `id` asks of his room to the room's process; false when the
  // room is not another process's.
  bool ForwardToOwner(ConnectionId id, const std::string& roomId, const std::string& kind,
                      nlohmann::json body) {
    if (!cluster || roomId.empty()) return false;
    std::string owner;
    {
      std::lock_guard lock(mutex);
      if (auto it = remoteRooms.find(roomId); it != remoteRooms.end()) owner = it->second;
    }
    if (owner.empty()) return false;
    body["kind"] = kind;
    body["room"] = roomId;
    body["connection"] = id;
    cluster->SendTo(owner, body);
    return true;
  }

  // On matchStrand: the queue of the match is the cluster's. The join that completes a
  // room makes it here, with the players of every process that waited.
  void ClusterJoin(ConnectionId id, const MatchKey& match, Seat joined) {
    if (clusterWaiting.count(id) != 0) return Refuse(id, "join", "already waiting for a room");
    const std::string queue = QueueName(match);
    const nlohmann::json entry = {
        {"process", cluster->ProcessId()}, {"connection", id}, {"seat", SeatToCluster(joined)}};
    const std::string text = entry.dump();
    std::optional<std::vector<nlohmann::json>> others =
        cluster->Enqueue(queue, text, match.players - 1);
    if (!others) return Refuse(id, "join", "the cluster's queue is out of reach");
    engine::log::Info(kTag, "connection {}: waits for a {}-player room, table {}, mode {}", id,
                      match.players, match.table, match.gameMode);
    if (others->empty()) {
      ClusterWaiter& waiter = clusterWaiting[id];
      waiter.match = match;
      waiter.entry = text;
      waiter.timer = std::make_unique<asio::steady_timer>(matchStrand, settings.botWait);
      waiter.timer->async_wait([this, id, queue, text, match](boost::system::error_code ec) {
        if (ec) return;
        auto it = clusterWaiting.find(id);
        if (it == clusterWaiting.end() || it->second.entry != text) return;
        // Empty: another process took the waiter into a room; its word is on the way.
        std::vector<nlohmann::json> taken = cluster->TakeQueueWith(queue, text);
        if (taken.empty()) return;
        MakeClusterRoom(match, taken);
      });
      UpdateWaiting();
      return;
    }
    others->push_back(entry);
    MakeClusterRoom(match, *others);
  }

  // On matchStrand: a room of the waiters taken from a queue (oldest first), bots in the
  // seats left.
  void MakeClusterRoom(const MatchKey& match, const std::vector<nlohmann::json>& entries) {
    RoomToMake made{match, {}};
    for (const nlohmann::json& e : entries) {
      std::optional<Seat> seat = SeatFromCluster(e.value("seat", nlohmann::json()));
      if (!seat || !e.contains("connection") || !e["connection"].is_number_unsigned() ||
          !e.contains("process") || !e["process"].is_string()) {
        engine::log::Warning(kTag, "a queue entry that is not a waiter dropped");
        continue;
      }
      const ConnectionId connection = e["connection"];
      const std::string process = e["process"];
      if (process == cluster->ProcessId()) {
        seat->connection = connection;
        clusterWaiting.erase(connection);
      } else {
        seat->connection = remote.Allocate({process, connection});
      }
      made.seats.push_back(std::move(*seat));
    }
    while (made.seats.size() < static_cast<std::size_t>(match.players))
      made.seats.push_back(BotSeat(clusterBotNames++));
    MakeRoom(std::move(made));
    UpdateWaiting();
  }

  // On matchStrand: the connection waits in no queue any more, here or in the cluster's.
  bool LeaveQueues(ConnectionId id) {
    bool left = matchmaker.Leave(id);
    if (auto it = clusterWaiting.find(id); it != clusterWaiting.end()) {
      cluster->Dequeue(QueueName(it->second.match), it->second.entry);
      clusterWaiting.erase(it);
      left = true;
    }
    return left;
  }

  // On the room's strand: the seat `id` is still held by a connection on another process.
  static bool SeatIsElsewhere(const Room& room, const std::string& id) {
    for (const Seat& seat : room.Seats())
      if (seat.id == id && !seat.bd && seat.isConnected && RemoteSeats::IsRemote(seat.connection))
        return true;
    return false;
  }

  void TellSeated(const RemoteEnd& end, const std::string& roomId) {
    cluster->SendTo(end.process,
                    {{"kind", "seated"}, {"connection", end.connection}, {"room", roomId}});
  }

  // A room made here: the players elsewhere learn where it is, and the cluster keeps its
  // record, so that a rejoin on any process finds it.
  void AnnounceRoom(const RoomHandle& handle) {
    std::vector<std::string> seatIds;
    for (const Seat& seat : handle.room.Seats()) {
      if (seat.bd) continue;
      seatIds.push_back(seat.id);
      if (std::optional<RemoteEnd> end = remote.EndOf(seat.connection))
        TellSeated(*end, handle.room.Id());
    }
    const MatchKey& match = handle.room.Match();
    cluster->RecordRoom(handle.room.Id(),
                        {{"owner", cluster->ProcessId()},
                         {"players", match.players},
                         {"table", match.table},
                         {"gameMode", match.gameMode}},
                        seatIds);
  }

  void ForgetClusterRoom(const Room& room) {
    std::vector<std::string> seatIds;
    for (const Seat& seat : room.Seats()) {
      if (seat.bd) continue;
      seatIds.push_back(seat.id);
      if (std::optional<RemoteEnd> end = remote.EndOf(seat.connection)) {
        cluster->SendTo(end->process,
                        {{"kind", "closed"}, {"connection", end->connection}, {"room", room.Id()}});
        remote.Forget(seat.connection);
      }
    }
    cluster->ForgetRoom(room.Id(), seatIds);
  }

  // On a connection's strand: "Reconnect" to a seat that no room here has.
  void ClusterReconnect(ConnectionId id, const std::string& oldId, Seat seat) {
    std::optional<nlohmann::json> record = cluster->RoomOfSeat(oldId);
    if (!record) return RejoinError(id, seat, "no running room has the seat");
    const std::string owner = (*record)["owner"];
    const std::string roomId = (*record)["id"];
    if (owner == cluster->ProcessId() || !cluster->IsAlive(owner)) {
      engine::log::Info(kTag, "room {}: its process {} is gone; player {} cannot rejoin it",
                        roomId, owner, oldId);
      return RejoinError(id, seat, "the process that held the room is gone");
    }
    cluster->SendTo(owner, {{"kind", "rejoin"},
                            {"connection", id},
                            {"room", roomId},
                            {"oldId", oldId},
                            {"seat", SeatToCluster(seat)}});
  }

  // On a connection's strand: an invitee's accept or decline of a private room that
  // another live process holds goes there; false when it is answered here.
  bool ForwardPrivateRoomAnswer(const SocialCaller& caller, const std::string& command,
                                const nlohmann::json& data) {
    std::optional<std::pair<std::string, Seat>> foreign =
        friends.ForeignPrivateRoom(caller, command, data);
    if (!foreign) return false;
    const std::string& roomId = foreign->first;
    std::optional<std::string> owner = cluster->OwnerOfRoom(roomId);
    if (!owner || *owner == cluster->ProcessId() || !cluster->IsAlive(*owner)) return false;
    const bool join = command == "JoinPrivateRoom";
    if (!cluster->SendTo(*owner, {{"kind", join ? "privateJoin" : "privateDecline"},
                                  {"connection", caller.seat.connection},
                                  {"room", roomId},
                                  {"seat", SeatToCluster(foreign->second)}}))
      return false;
    engine::log::Info(kTag, "connection {}: {} of private room {} sent to process {}",
                      caller.seat.connection, command, roomId, *owner);
    if (join) {
      std::lock_guard lock(mutex);
      foreignPrivateRooms[caller.seat.connection] = {roomId, *owner};
    }
    return true;
  }

  // The connection no longer waits in a private room it joined on another process (he
  // left, joined elsewhere or dropped): that room ends there as it would here.
  void LeaveForeignPrivateRoom(ConnectionId id) {
    if (!cluster) return;
    std::pair<std::string, std::string> room;
    {
      std::lock_guard lock(mutex);
      auto it = foreignPrivateRooms.find(id);
      if (it == foreignPrivateRooms.end()) return;
      room = std::move(it->second);
      foreignPrivateRooms.erase(it);
    }
    cluster->SendTo(room.second,
                    {{"kind", "privateLeave"}, {"connection", id}, {"room", room.first}});
  }

  // A private room's invitee on `from` accepts (he gets a remote seat here) or declines.
  void PrivateRoomAnswer(const std::string& from, ConnectionId connection,
                         const std::string& roomId, bool join, const nlohmann::json& data) {
    std::optional<Seat> seat = SeatFromCluster(data);
    if (!seat) throw std::invalid_argument("no seat");
    const ConnectionId id = remote.Allocate({from, connection});
    seat->connection = id;
    if (join) return Apply(id, "JoinPrivateRoom", friends.JoinAs(roomId, std::move(*seat)));
    Apply(id, "DeclinePrivateRoomInvitation", friends.DeclineAs(roomId, seat->fbId, seat->fbName));
  }

  // On the subscriber's thread, in the order the other process sent them.
  void OnClusterMessage(const std::string& from, const nlohmann::json& m) {
    try {
      const std::string kind = m.at("kind").get<std::string>();
      const ConnectionId connection = m.at("connection").get<ConnectionId>();
      if (kind == "deliver") {
        socket->Send(connection, m.at("event").get<std::string>(), m.at("data"));
        return;
      }
      const std::string roomId = m.at("room").get<std::string>();
      if (kind == "seated") return Seated(from, connection, roomId);
      if (kind == "privateJoin" || kind == "privateDecline")
        return PrivateRoomAnswer(from, connection, roomId, kind == "privateJoin", m.at("seat"));
      if (kind == "closed") {
        std::lock_guard lock(mutex);
        if (auto it = connections.find(connection);
            it != connections.end() && it->second->roomId == roomId)
          it->second->roomId.clear();
        remoteRooms.erase(roomId);
        return;
      }
      // The rest come from a player on `from` to a room of this process.
      const RemoteEnd end{from, connection};
      std::optional<ConnectionId> seatId =
          kind == "rejoin" ? std::optional(remote.Allocate(end)) : remote.Find(end);
      if (!seatId) {
        engine::log::Warning(kTag, "process {}: {} for a seat this process does not hold", from,
                             kind);
        return;
      }
      std::shared_ptr<RoomHandle> handle = FindRoom(roomId);
      if (kind == "request") {
        RoomRequest(*seatId, roomId, m.at("command").get<std::string>(), m.at("data"));
      } else if (kind == "offline") {
        if (handle)
          asio::post(handle->strand, [this, handle, id = *seatId] { PlayerOffline(handle, id); });
      } else if (kind == "privateLeave") {
        // Once the room filled he is in a game room, which hears of his leaving itself.
        Apply(*seatId, "LeaveTheRoom", friends.LeavePrivateRoom(*seatId));
      } else if (kind == "leave") {
        LeaveRoom(*seatId, roomId, m.at("data"));
      } else if (kind == "sync") {
        if (!handle) return Refuse(*seatId, "GetSynced", "the room is gone");
        asio::post(handle->strand, [this, handle, id = *seatId] {
          Handled handled = handle->room.Sync(id);
          if (handled.Refused()) return Refuse(id, "GetSynced", handled.refusal);
          SendAll(handled.out);
        });
      } else if (kind == "rejoin") {
        std::optional<Seat> seat = SeatFromCluster(m.at("seat"));
        if (!seat) throw std::invalid_argument("no seat");
        seat->connection = *seatId;
        if (!handle) return RejoinError(*seatId, *seat, "the room is gone");
        RejoinRoom(handle, *seatId, m.at("oldId").get<std::string>(), std::move(*seat),
                   kRejoinRetries);
      }
    } catch (const std::exception& e) {
      engine::log::Warning(kTag, "process {}: a message dropped: {}", from, e.what());
    }
  }

  // The room's process seated a player of this one.
  void Seated(const std::string& owner, ConnectionId id, const std::string& roomId) {
    bool here = false;
    {
      std::lock_guard lock(mutex);
      if (auto it = connections.find(id); it != connections.end()) {
        it->second->roomId = roomId;
        here = true;
      }
      remoteRooms[roomId] = owner;
    }
    asio::post(matchStrand, [this, id] {
      clusterWaiting.erase(id);
      UpdateWaiting();
    });
    // He dropped while his room was made: his seat waits for him there.
    if (!here)
      cluster->SendTo(owner, {{"kind", "offline"}, {"connection", id}, {"room", roomId}});
  }

  // Once a second: a room's process that died leaves its players here without a match
  // (they hear that their seat cannot be given back, and the lobby follows); a player's
  // process that died leaves his seat here offline, waiting for his rejoin elsewhere.
  void Watch() {
    watchTimer->expires_after(std::chrono::seconds(1));
    watchTimer->async_wait([this](boost::system::error_code ec) {
      if (ec) return;
      CheckProcesses();
      Watch();
    });
  }

  void CheckProcesses() {
    std::map<std::string, bool> alive;
    auto isAlive = [&](const std::string& process) {
      auto it = alive.find(process);
      if (it == alive.end()) it = alive.emplace(process, cluster->IsAlive(process)).first;
      return it->second;
    };
    std::vector<std::pair<std::string, std::string>> held;
    {
      std::lock_guard lock(mutex);
      held.assign(remoteRooms.begin(), remoteRooms.end());
    }
    for (const auto& [roomId, owner] : held) {
      if (isAlive(owner)) continue;
      std::vector<std::pair<ConnectionId, Seat>> players;
      {
        std::lock_guard lock(mutex);
        remoteRooms.erase(roomId);
        for (auto& [id, connection] : connections) {
          if (connection->roomId != roomId) continue;
          connection->roomId.clear();
          Seat seat;
          seat.token = connection->token;
          seat.handshakeKey = connection->handshakeKey;
          players.emplace_back(id, std::move(seat));
        }
      }
      engine::log::Warning(kTag, "room {}: its process {} is gone; {} players here told", roomId,
                           owner, players.size());
      for (const auto& [id, seat] : players)
        socket->Send(id, "OnSocketData",
                     {{"data", Seal({{"command", "OnRejoinedError"}}, seat.handshakeKey)},
                      {"token", seat.token}});
    }
    for (const std::string& process : remote.Processes()) {
      if (isAlive(process)) continue;
      std::vector<ConnectionId> seats = remote.Of(process);
      engine::log::Warning(kTag, "process {} is gone: {} seats here go offline", process,
                           seats.size());
      std::vector<std::shared_ptr<RoomHandle>> all;
      {
        std::lock_guard lock(mutex);
        for (const auto& [id, handle] : rooms) all.push_back(handle);
      }
      for (ConnectionId seat : seats) remote.Forget(seat);
      for (const auto& handle : all)
        asio::post(handle->strand, [this, handle, seats] {
          for (ConnectionId seat : seats) PlayerOffline(handle, seat);
        });
    }
  }

  void StartCluster() {
    cluster->Start(
        [this](const std::string& from, const nlohmann::json& message) {
          OnClusterMessage(from, message);
        },
        [this] {
          std::lock_guard lock(mutex);
          return nlohmann::json{{"gamePort", socket ? socket->Port() : 0},
                                {"rooms", rooms.size()},
                                {"connections", connections.size()}};
        });
    watchTimer = std::make_unique<asio::steady_timer>(io);
    Watch();
  }
};

GameServer::GameServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GameServer::~GameServer() {
  Stop();
}

std::unique_ptr<GameServer> GameServer::Start(store::Store& store, const GameSettings& settings,
                                              std::string& error) {
  boost::system::error_code ec;
  asio::ip::make_address(settings.address, ec);
  if (ec) {
    error = "not an IP address: " + settings.address;
    return nullptr;
  }
  auto impl = std::make_unique<Impl>(store, settings);
  std::string boardError;
  impl->board = Referee::LoadBoard(settings.boardPath, boardError);
  if (!impl->board) {
    error = "the game server has no board to referee on: " + boardError;
    return nullptr;
  }
  socketio::SocketIoServerOptions options;
  options.address = settings.address;
  options.port = settings.port;
  options.threads = settings.networkThreads;
  options.pingIntervalMs = settings.pingIntervalMs;
  options.pingTimeoutMs = settings.pingTimeoutMs;
  options.messagesPerSecond = settings.messagesPerSecond;
  options.messageBurst = settings.messageBurst;
  Impl* raw = impl.get();
  socketio::SocketIoServerHandlers handlers;
  handlers.onConnect = [raw](ConnectionId id, const std::string& sid) { raw->OnConnect(id, sid); };
  handlers.onEvent = [raw](ConnectionId id, const std::string& name, const nlohmann::json& args) {
    raw->OnEvent(id, name, args);
  };
  handlers.onDisconnect = [raw](ConnectionId id, const std::string& reason) {
    raw->OnDisconnect(id, reason);
  };
  impl->socket = std::make_unique<socketio::SocketIoServer>(options, std::move(handlers));
  if (!impl->socket->Start()) {
    error = "the game server cannot listen on " + settings.address + ":" +
            std::to_string(settings.port);
    return nullptr;
  }
  asio::post(impl->matchStrand, [raw] { raw->ArmPrivateRoomTimer(); });
  for (int i = 0; i < std::max(1, settings.gameThreads); ++i)
    impl->threads.emplace_back([raw] { raw->io.run(); });
  if (settings.cluster) {
    impl->cluster = settings.cluster;
    impl->StartCluster();
  }
  return std::unique_ptr<GameServer>(new GameServer(std::move(impl)));
}

std::uint16_t GameServer::Port() const {
  return impl_->socket ? impl_->socket->Port() : 0;
}

std::size_t GameServer::Waiting() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->waiting;
}

std::size_t GameServer::Rooms() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->rooms.size();
}

std::size_t GameServer::PrivateRoomsWaiting() const {
  return impl_->friends.PrivateRoomsWaiting();
}

void GameServer::Stop() {
  if (!impl_ || !impl_->socket) return;
  // No message of the other processes may arrive once the game's threads are gone.
  if (impl_->cluster) impl_->cluster->Stop();
  impl_->socket->Stop();
  impl_->work.reset();
  impl_->io.stop();
  for (std::thread& thread : impl_->threads) thread.join();
  impl_->threads.clear();
  impl_->socket.reset();
}

}  // namespace server::game
