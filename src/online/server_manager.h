// ServerManager: the game's client of the game server. The room model:
// the current room, this client's player record, its partner and its opponents, the room
// update that rebuilds them from the server's room object, the score reset, the report of
// the room and its board, and the two offline rooms that let the same match code run
// without a server. On top of it (server_connection.cpp, server_dispatch.cpp,
// server_requests.cpp): the Socket.IO connection and its login, the dispatch of every
// server event (three kinds of encrypted data: room broadcasts under the room key, socket
// data and direct data under the handshake key), the events raised for the match and the
// screens, the rejoin check, and every request to the server with its access token.
// Received events are handed over once per frame (Update) in arrival order; an event whose
// data does not decrypt or parse is dropped with a log line and the ones after it are
// still handled. A request made while not connected is dropped with a log line.
//
// What the room model reads from the root and the match arrives through RoomLinks
// (room_links.h), injected at creation. UpdateRoom also writes the rejoin keys "RoomId",
// "RoomLastTime" and "LastId" to the preferences.
// One ServerManager exists in the scene (ServerManager::Instance).
// Dependencies: engine (Component, timers, Random, Prefs, Event, Log), room records.
// Threads: main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/json_util.h"
#include "match/match_server_events.h"
#include "online/player_object.h"
#include "online/room_json.h"
#include "online/room_links.h"
#include "online/room_object.h"
#include "online/room_time.h"
#include "online/server_links.h"

namespace engine {
class Prefs;
}
namespace online::wire {
class SocketIoClient;
struct SocketIoClientOptions;
}

namespace online {
class DBScript;
}

namespace online {

class ServerManager : public engine::Component {
 public:
  using RoomObject = online::RoomObject;
  using PlayerObject = online::PlayerObject;
  using DiscPositionAndPotStatus = online::DiscPositionAndPotStatus;
  using PlayerRef = std::shared_ptr<PlayerObject>;

  /// What the owner supplies at creation; each may be left empty.
  struct Services {
    const GameModeState* mode = nullptr;         ///< the root's mode flags
    const MatchSeats* seats = nullptr;           ///< the match's seats and main board
    engine::Prefs* prefs = nullptr;              ///< nullptr: the current Prefs, if any
    std::function<WallClock::time_point()> now;  ///< empty: the system clock
    DBScript* db = nullptr;                      ///< the backend client: handshake key, token
    match::MatchServerEvents* events = nullptr;  ///< nullptr: events of its own
    /// The socket's settings; nullptr: the defaults.
    const wire::SocketIoClientOptions* socketOptions = nullptr;
    /// The handshake key; empty: the backend client's Key().
    std::function<std::string()> handshakeKey;
  };

  /// The protocol version sent at login.
  static constexpr float kClientVersion = 1.05f;
  /// Seconds of fixed steps the first aim update waits.
  static constexpr float kAimDataWaitLimit = 0.45f;
  /// A room last seen this long ago (or longer) is not rejoined.
  static constexpr auto kRejoinWindow = std::chrono::minutes(2);

  /// Seconds between an offline room's players-list event and its game start.
  static constexpr float kOfflineStartDelay = 0.75f;

  ServerManager();
  explicit ServerManager(Services services);
  ~ServerManager() override;

  /// The scene's ServerManager. Asserts that one exists.
  static ServerManager& Instance();
  static bool HasInstance();

  /// Raised after every room update and offline room: the seats rebind to the records.
  engine::Event<> OnPlayersListUpdatedEvent;
  /// Raised when a match starts in `room` (here: the offline rooms, after a short delay).
  engine::Event<RoomObject&> OnGameStartEvent;
  /// A social-network friend came online: socket id, social id, name.
  engine::Event<const std::string&, const std::string&, const std::string&> ONFBFriendLoggedinEvent;
  /// The social ids of the friends online.
  engine::Event<const std::vector<std::string>&> OnOnlineFriendsListEvent;
  /// A friend's challenge (its data as the server sent it); the social screens show it.
  engine::Event<const engine::json::Json&> OnFBChallengeInvitationEvent;
  /// The match events (rejoin, strike, aim, turn, sync, connection), raised here.
  match::MatchServerEvents& Events() { return *events_; }

  // --- connection and dispatch ---------------------------------------------------------
  /// Connects the socket to the game server (an earlier connection is closed first).
  void Connect(const std::string& socketServerURL);
  /// Closes the socket; no reconnection follows.
  void CloseSocket();
  bool IsSocketConnected() const;
  /// Raised with every command received, after ServerManager handled it (the login screen).
  engine::Event<const std::string&> OnCommandEvent;
  /// One received event: dispatched by its name.
  void MessageFromServer(const std::string& command, const engine::json::Json& data);
  void OnBroadCastedData(const std::string& dataStr);
  void OnSocketData(const std::string& dataStr, const std::string& outerToken);
  void OnSocketDataDirect(const std::string& dataStr, const std::string& outerToken);
  /// Shows a friend's challenge: raises OnFBChallengeInvitationEvent.
  void OnFBChallengeInvitation(const engine::json::Json& data);
  /// The request envelope {"token", "data": encrypted {"command", "actionData"}}; an
  /// empty object when the handshake key cannot encrypt.
  OrderedJson AttachToken(const std::string& command, const OrderedJson& dataObj) const;
  void OnDBConnectionEstablished(const std::string& newToken);
  void UpdateToken(const std::string& newToken) { OnDBConnectionEstablished(newToken); }
  const std::string& Token() const { return token; }
  const std::string& RoomKey() const { return roomKey; }
  bool IsDisconnected() const { return isDisconnected; }
  bool IsRejoined() const { return isRejoined; }
  void SetIsRejoined(bool value) { isRejoined = value; }
  bool IsSynced() const { return isSynced; }
  /// After a validated login: asks for the room of the last session when it is recent.
  void RejoinCheck();
  void Sync();
  /// Takes (bDeduct) or gives back the selected table's entry fee.
  void UpdateCoinsOnClientSide(bool bDeduct);
  void SetSceneLinks(ServerSceneLinks links) { scene_ = std::move(links); }
  /// The backend client (handshake key and token); set before the scene starts.
  void SetBackend(DBScript* db) { db_ = db; }
  /// While `busy` says the match's board still plays a shot, another device's strike
  /// waits here whole, its room records included, and is handed on (one at a time, in
  /// order) once the board rests; without it strikes are handed on as they come.
  void SetStrikeGate(std::function<bool()> busy) { strikeGate_ = std::move(busy); }
  /// Strikes waiting for the board.
  std::size_t HeldStrikes() const { return heldStrikes_.size(); }

  // --- requests -------------------------------------------------------------------------
  void Join2PlayersRoom();
  void Join4PlayersRoom();
  void JoinElectionRoom(const std::string& party);
  void CreatePrivateRoom(const std::string& opponentFBId, const std::string& opponentFBName);
  void CreatePrivateRoom4Players(const std::string& partner, const std::string& opponent1,
                                 const std::string& opponent2);
  void JoinPrivateRoom(const std::string& privateRoomId);
  void OnPrivateRoomInvitationDeclined(const std::string& privateRoomId);
  void LeaveTheRoom();
  void SendStrikeData(engine::Vec3 strikerPosition, engine::Vec3 collisionPoint, engine::Vec3 force,
                      const std::vector<DiscPositionAndPotStatus>& positions, bool isBD);
  /// Keeps the aim as the pending one; FixedUpdate sends it (the aim throttle).
  void UpdateAimPosition(engine::Vec3 position, engine::Vec3 direction, bool isBD);
  void SendTurnCompleteData();
  void SendChatMessage(const std::string& message, bool isEmoticon);
  void SendJammerData(int index);
  void SendStrikerId(const std::string& id);
  void GetOnlineFriends(const std::vector<std::string>& friendsIds);
  void SendFBLogin(const std::string& fbId, const std::string& firebaseToken,
                   const std::string& fbName, float userId, const std::vector<std::string>& friendsIds);
  void bLeaveTheRoom();
  void SetFBId(const std::string& id, const std::string& name);
  void NotifyFBFriendsAboutLogin(const std::vector<std::string>& friendsIds);
  /// Sends `name` with `data` as it stands (field order kept); false, logged, when the
  /// socket is not connected.
  bool SendEvent(const std::string& name, const OrderedJson& data);
  /// Sends "action" with the envelope of `command` and `actionData`.
  bool SendAction(const std::string& command, const OrderedJson& actionData);

  const PlayerRef& CurrentPlayer() const { return currentPlayer; }
  void SetCurrentPlayer(PlayerRef player) { currentPlayer = std::move(player); }
  /// The partner in four-player rooms, or nullptr.
  const PlayerRef& PartnerPlayer() const { return partnerPlayer; }
  const std::vector<PlayerRef>& OpponentPlayersList() const { return opponentPlayers; }
  /// The first opposing player, or nullptr.
  PlayerRef OpponentPlayer() const {
    return opponentPlayers.empty() ? nullptr : opponentPlayers.front();
  }
  /// This client's id on the server.
  const std::string& PlayerID() const { return playerID; }
  void SetPlayerID(std::string value) { playerID = std::move(value); }
  /// The id of the room this client is in; empty when in none.
  const std::string& RoomId() const { return roomId; }
  void SetRoomId(std::string value) { roomId = std::move(value); }
  RoomObject& Room() { return room; }
  const RoomObject& Room() const { return room; }
  /// The record whose turn it is, or nullptr when the turn index or its id leads nowhere.
  PlayerRef TurnPlayer() const;

  /// A fresh record (plain starting values) carrying this manager's links.
  PlayerRef NewPlayer() const;
  /// A record made with (id, name, social id, colour index) and this manager's links.
  PlayerRef NewPlayer(std::string id, std::string name, std::string fbId, int discColorIndex) const;
  const RoomLinks& links() const { return links_; }

  /// Rebuilds the room and its player records from a room object. A room object that
  /// lacks a required field, or has one of the wrong type, changes nothing (not even the
  /// preferences) and returns false with a log line.
  bool UpdateRoom(const engine::json::Json& data);

  /// The main board's bodies as a disc list; an empty list when there is no board.
  OrderedJson DiscPositionsToJson() const;
  /// The room as this client reports it: {"id": RoomId(), "turnIndex", "turnCount",
  /// "data": DiscPositionsToJson(), "players": playersJSONArr}.
  OrderedJson RoomToJson() const;

  /// index + increment when that is a valid turn position, else 0.
  int turnNextIndex(int index, int increment) const;

  /// Clears scores, extra scores and queen flags of every player of an online room.
  /// Does nothing in offline play, where the scores belong to the running match.
  void Reset();

  /// This client's record before an offline match: a fresh one named "Player_1".
  void InitializeOffline();
  /// The offline rooms against computer players; each raises OnPlayersListUpdatedEvent,
  /// then OnGameStartEvent after kOfflineStartDelay seconds.
  void OfflineRoom2Players();
  void OfflineRoom4Players();

 protected:
  void Start() override;
  /// Hands the received events over, in arrival order.
  void Update() override;
  /// The aim throttle.
  void FixedUpdate() override;

 private:
  // The plain commands' table.
  void HandleCommand(const std::string& command, const engine::json::Json& data);
  void OnConnected(const engine::json::Json& data);
  void OnDisconnected();
  void OnGameRejoined(const engine::json::Json& inner, const std::string& outerToken);
  // The arcade match ends on the server's clock, with the scores it settled (arcade_time_out.cpp).
  void OnArcadeTimeOut(const engine::json::Json& inner);
  void GameStartAccounting();
  // The socket data's two game starts: synced, the room key, the room, the token, the fee.
  void StartSyncedGame(const std::string& key, const engine::json::Json& roomData,
                       const std::string& outerToken);
  // The handled room broadcast, socket data and direct data commands.
  void DispatchBroadcast(const std::string& command, const engine::json::Json& inner);
  void ReleaseBroadcastStrike(const engine::json::Json& inner);
  void DispatchSocketData(const std::string& command, const engine::json::Json& inner,
                          const std::string& outerToken);
  // The player object with the profile's social id and name, as the join requests start.
  OrderedJson JoinData() const;
  // The decrypted, parsed object of `dataStr`, or nullopt (logged) when it is neither.
  std::optional<engine::json::Json> DecryptObject(const std::string& what, const std::string& dataStr,
                                                  const std::string& key) const;
  std::string HandshakeKey() const;
  void ShowScreen(const std::string& screen) const;

  PlayerRef MakeRecord(const PlayerEntry& entry, const std::string& gameMode) const;
  void WriteRejoinPrefs();
  // This client's record for an offline room: white, at angle 0, scores cleared.
  PlayerRef PrepareOfflinePlayer();
  // Striker ids of every player after the first, then the players-list and start events.
  void StartOfflineMatch();

  RoomLinks links_;
  engine::Prefs* prefs_ = nullptr;
  std::function<WallClock::time_point()> now_;

  std::string roomId;
  std::string playerID;
  PlayerRef currentPlayer;
  PlayerRef partnerPlayer;
  std::vector<PlayerRef> opponentPlayers;
  RoomObject room;

  DBScript* db_ = nullptr;
  std::function<std::string()> handshakeKey_;
  std::unique_ptr<match::MatchServerEvents> ownEvents_;
  match::MatchServerEvents* events_ = nullptr;
  std::unique_ptr<wire::SocketIoClientOptions> socketOptions_;
  std::unique_ptr<wire::SocketIoClient> socketClient;
  ServerSceneLinks scene_;
  engine::Subscription dbSubscription_;

  std::string token;
  std::string roomKey;
  bool isDisconnected = false;
  bool isRejoined = false;
  // This device's own arcade score and multiplier in a room, kept across a reconnection:
  // a new connection starts a fresh player record, and the rejoin gives the old one back.
  struct OwnArcadeScore {
    std::string roomId;
    int score = 0;
    int multiplier = 0;
  };
  std::optional<OwnArcadeScore> droppedOwnScore_;
  // Set for the room update of a rejoin that has no own score to keep (see OnGameRejoined).
  bool ownScoreFromRoom_ = false;
  void TakeOwnArcadeScoreOnRejoin(const engine::json::Json& roomData);
  std::function<bool()> strikeGate_;
  std::vector<std::function<void()>> heldStrikes_;
  bool releasingStrike_ = false;
  // True when `play` (the handling of a strike) had to wait; see SetStrikeGate.
  bool HoldStrike(std::function<void()> play);
  void ReleaseHeldStrike();
  bool isSynced = false;
  float aimdataWaitValue = 0.0f;
  bool bAimUpdate = false;
  OrderedJson aimJson;
  bool aimDropLogged_ = false;  // the aims dropped while not connected have had their line
};

}  // namespace online
