// ServerManager's connection: the socket, the login, the rejoin check, the request
// envelope and the sending of events.
#include <chrono>

#include "engine/log.h"
#include "engine/prefs.h"
#include "online/crypto/aes_cipher.h"
#include "online/db_script.h"
#include "online/server_manager.h"
#include "online/wire/socket_io_client.h"
#include "online/wire/wire_json.h"
#include "profile/player_stats.h"

namespace online {
namespace {

constexpr std::string_view kTag = "server";
// The login's version as the number the server compares (1.05, not the float's
// double image 1.0499999523...).
constexpr double kLoginVersion = 1.05;

// Bytes that are not valid UTF-8 are replaced with U+FFFD; the library's default handler would
// throw on them. The text is compact, with no indentation.
std::string DumpOrdered(const OrderedJson& value) {
  return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace

// The socket client is created on the first call and reused by later ones, so the options must be
// set before that call and are not read here again. An unusable address is only logged; the caller
// gets no result.
void ServerManager::Connect(const std::string& socketServerURL) {
  if (!socketClient) socketClient = std::make_unique<wire::SocketIoClient>(*socketOptions_);
  engine::log::Info(kTag, "connecting to the game server");
  if (!socketClient->Connect(socketServerURL)) {
    engine::log::Warning(kTag, "the game server's address cannot be used");
  }
}

// The client object is kept after closing, so a later Connect works on the same one.
void ServerManager::CloseSocket() {
  if (socketClient) socketClient->Close();
}

bool ServerManager::IsSocketConnected() const {
  return socketClient != nullptr && socketClient->IsConnected();
}

// Returns true when `play` was queued and will run from a later Update, false when it was not
// taken. While the queue is not empty, a new strike is queued even if the gate has opened: with A
// held and B arriving before the next Update, B lines up behind A and the order is kept.
bool ServerManager::HoldStrike(std::function<void()> play) {
  // A held strike that asks again while it is being released must get false, or it would be queued
  // again instead of played.
  if (releasingStrike_) return false;
  if (heldStrikes_.empty() && !(strikeGate_ && strikeGate_())) return false;
  heldStrikes_.push_back(std::move(play));
  return true;
}

// Plays at most one held strike per call, the oldest. The gate is asked again each time, so a
// strike that closes it makes the next one wait.
void ServerManager::ReleaseHeldStrike() {
  if (heldStrikes_.empty() || (strikeGate_ && strikeGate_())) return;
  // The strike leaves the queue before it runs, so `play` may itself change or clear the queue
  // without destroying the function being executed.
  std::function<void()> play = std::move(heldStrikes_.front());
  heldStrikes_.erase(heldStrikes_.begin());
  releasingStrike_ = true;
  play();
  releasingStrike_ = false;
}

void ServerManager::Update() {
  // This comes before the client check and the poll, so held strikes are released even without a
  // socket client, and ahead of the events this poll delivers.
  ReleaseHeldStrike();
  if (!socketClient) return;
  socketClient->Poll([this](const wire::SocketIoClientEvent& event) {
    switch (event.kind) {
      case wire::SocketIoClientEvent::Kind::kConnected:
        // The server greets the connection with "OnConnected" itself.
        break;
      case wire::SocketIoClientEvent::Kind::kDisconnected:
        // A lost connection takes the same path as a server event, with null data.
        MessageFromServer("OnDisconnected", engine::json::Json());
        break;
      case wire::SocketIoClientEvent::Kind::kEvent:
        MessageFromServer(event.name, event.Data());
        break;
    }
  });
}

// Envelopes built from now on carry this token, since AttachToken reads it at each call.
void ServerManager::OnDBConnectionEstablished(const std::string& newToken) {
  token = newToken;
}

// The injected key source wins over the database object.
std::string ServerManager::HandshakeKey() const {
  if (handshakeKey_) return handshakeKey_();
  return db_ != nullptr ? db_->Key() : std::string();
}

void ServerManager::ShowScreen(const std::string& screen) const {
  if (scene_.showScreen) scene_.showScreen(screen);
}

// Wraps a request as {"token", "data"}, where "data" is the encrypted text of {"command",
// "actionData"}. An empty object means that encryption failed, so callers must test empty() before
// sending.
OrderedJson ServerManager::AttachToken(const std::string& command, const OrderedJson& dataObj) const {
  OrderedJson inner = OrderedJson::object();
  inner["command"] = command;
  inner["actionData"] = dataObj;
  CryptoResult<std::string> encrypted = AESTest::Encrypt(DumpOrdered(inner), HandshakeKey());
  if (!encrypted.ok()) {
    engine::log::Warning(kTag, "request \"{}\" cannot be encrypted: {}", command, encrypted.detail);
    return OrderedJson::object();
  }
  OrderedJson envelope = OrderedJson::object();
  envelope["token"] = token;
  envelope["data"] = std::move(encrypted.value);
  return envelope;
}

// Sends the array [name, data], or [name] alone when `data` is null.
bool ServerManager::SendEvent(const std::string& name, const OrderedJson& data) {
  if (!IsSocketConnected()) {
    engine::log::Info(kTag, "request \"{}\" dropped: not connected to the game server", name);
    return false;
  }
  OrderedJson packet = OrderedJson::array();
  packet.push_back(name);
  if (!data.is_null()) packet.push_back(data);
  // Engine.IO message "4", Socket.IO event "2" on the default namespace; the text is
  // built here so that every object keeps its fields in the order they were added.
  return socketClient->SendRawFrame("42" + DumpOrdered(packet));
}

bool ServerManager::SendAction(const std::string& command, const OrderedJson& actionData) {
  // SendEvent checks this too, but testing here skips the encryption and lets the log name the
  // command instead of "action".
  if (!IsSocketConnected()) {
    engine::log::Info(kTag, "request \"{}\" dropped: not connected to the game server", command);
    return false;
  }
  OrderedJson envelope = AttachToken(command, actionData);
  if (envelope.empty()) return false;
  return SendEvent("action", envelope);
}

void ServerManager::OnConnected(const engine::json::Json& data) {
  isDisconnected = false;
  // The contains() test must come first: operator[] on a const JSON object requires the key to
  // exist.
  playerID = data.is_object() && data.contains("id") && data["id"].is_string()
                 ? data["id"].get<std::string>()
                 : std::string();
  // The record that goes is the room's own one when the socket dropped mid-match: its
  // arcade score is kept for the rejoin. A record that never made it into the room (a
  // second drop before the rejoin) keeps what was kept before.
  if (currentPlayer && !room.id.empty() && room.playersDictionary.Find(currentPlayer->id) == currentPlayer)
    droppedOwnScore_ = OwnArcadeScore{room.id, currentPlayer->Score(), currentPlayer->Multiplier()};
  // This replaces the old record, so its score has to be read before this point.
  currentPlayer = NewPlayer();
  currentPlayer->id = playerID;

  OrderedJson login = OrderedJson::object();
  const bool hasStats = profile::PlayerStats::HasInstance();
  login["userId"] = hasStats ? profile::PlayerStats::Instance().UId() : std::string();
  login["password"] = hasStats ? profile::PlayerStats::Instance().Password() : std::string();
  login["version"] = kLoginVersion;
  // The command is empty because the login travels under its own event name, not as an "action".
  OrderedJson envelope = AttachToken("", login);
  if (!envelope.empty()) SendEvent("onLogin", envelope);
  if (events_->OnConnectedEvent.HasSubscribers()) events_->OnConnectedEvent.Raise();
}

void ServerManager::OnDisconnected() {
  heldStrikes_.clear();  // the rejoin or sync brings the server's board
  ShowScreen("LOGIN_SCREEN");
  if (scene_.showLoginLoadingBar) scene_.showLoginLoadingBar(true);
  if (events_->OnDisconnectedEvent.HasSubscribers()) events_->OnDisconnectedEvent.Raise();
}

void ServerManager::RejoinCheck() {
  engine::Prefs* prefs = prefs_;
  // Injected preferences win over the global instance; with neither, there is no rejoin.
  if (prefs == nullptr && engine::Prefs::HasInstance()) prefs = &engine::Prefs::Instance();
  if (prefs == nullptr) return;
  const std::string lastRoom = prefs->GetString(profile::PlayerStats::kRoomIdKey);
  if (lastRoom.empty() || lastRoom == "Lobby") return;
  // The window's end is exclusive: a room exactly kRejoinWindow old is no longer rejoined.
  const std::optional<WallClock::time_point> last =
      ParseRoomLastTime(prefs->GetString(profile::PlayerStats::kRoomLastTimeKey));
  // A time that cannot be read is as good as an old one: there is nothing to rejoin.
  if (!last || now_() - *last >= kRejoinWindow) return;

  OrderedJson data = OrderedJson::object();
  // The stored id names the player of the earlier connection; OnConnected has replaced playerID
  // with the new one.
  data["oldId"] = prefs->GetString(profile::PlayerStats::kLastIdKey);
  SendAction("Reconnect", data);
  ShowScreen("WAIT_SCREEN");
  if (scene_.showRejoinPanel) scene_.showRejoinPanel();
}

// Null data makes the frame 42["GetSynced"], with no token envelope.
void ServerManager::Sync() {
  SendEvent("GetSynced", OrderedJson());
}

// With a fee of 500 and 2000 gold, true leaves 1500 and false gives 2500. Without a fee source the
// fee counts as 0.
void ServerManager::UpdateCoinsOnClientSide(bool bDeduct) {
  if (!profile::PlayerStats::HasInstance()) return;
  const int fee = scene_.tableFee ? scene_.tableFee() : 0;
  profile::PlayerStats& stats = profile::PlayerStats::Instance();
  stats.SetGold(stats.Gold() + (bDeduct ? -fee : fee));
}

void ServerManager::GameStartAccounting() {
  UpdateCoinsOnClientSide(true);
  if (profile::PlayerStats::HasInstance()) {
    profile::PlayerStats& stats = profile::PlayerStats::Instance();
    stats.SetTotalMatchesPlayed(stats.TotalMatchesPlayed() + 1);
  }
}

// Yields a value only if the text decrypts, parses within the parser's bounds and is a JSON
// object, so callers can look up members directly. `what` serves only to name the message in the
// log.
std::optional<engine::json::Json> ServerManager::DecryptObject(const std::string& what,
                                                               const std::string& dataStr,
                                                               const std::string& key) const {
  CryptoResult<std::string> text = AESTest::Decrypt(dataStr, key);
  if (!text.ok()) {
    engine::log::Warning(kTag, "\"{}\" dropped: its data does not decrypt ({})", what, text.detail);
    return std::nullopt;
  }
  std::optional<engine::json::Json> value = wire::ParseBoundedJson(text.value);
  if (!value || !value->is_object()) {
    engine::log::Warning(kTag, "\"{}\" dropped: its data is not a JSON object", what);
    return std::nullopt;
  }
  return value;
}

}  // namespace online
