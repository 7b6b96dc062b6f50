// ServerManager's dispatch of the server's events: the plain commands, the room
// broadcasts, the socket data and the direct data. A handler that meets a missing or
// mistyped field stops there; the event is dropped with a log line and the next one is
// handled as usual.
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/log.h"
#include "match/game_manager.h"
#include "online/server_manager.h"

namespace online {
namespace {

constexpr std::string_view kTag = "server";
using Json = engine::json::Json;

// A field that a handler needs and the event lacks (or has with the wrong type).
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Returns a reference into `data`, valid only as long as `data` is. The lookup goes through find
// because operator[] on a const object requires the key to exist.
const Json& Field(const Json& data, const char* name) {
  if (!data.is_object()) throw FieldError("the data is not an object");
  auto it = data.find(name);
  if (it == data.end()) throw FieldError(std::string("no \"") + name + "\"");
  return *it;
}

std::string String(const Json& data, const char* name) {
  const Json& value = Field(data, name);
  if (!value.is_string()) throw FieldError(std::string("\"") + name + "\" is not a string");
  return value.get<std::string>();
}

// A JSON number read as single precision, truncated toward zero.
int Int(const Json& data, const char* name) {
  const Json& value = Field(data, name);
  if (!value.is_number()) throw FieldError(std::string("\"") + name + "\" is not a number");
  const float f = static_cast<float>(value.get<double>());
  // Written as a negated range so that NaN would be refused as well. The upper bound is 2^31
  // because 2^31 - 1 has no exact float; without the check the cast to int would be undefined for
  // larger values.
  if (!(f > -2147483648.0f && f < 2147483648.0f)) {
    throw FieldError(std::string("\"") + name + "\" is out of range");
  }
  return static_cast<int>(f);
}

engine::Vec3 Vector(const Json& data, const char* name) {
  std::optional<engine::Vec3> v = JsonToVector3(Field(data, name));
  if (!v) throw FieldError(std::string("\"") + name + "\" is not a vector");
  return *v;
}

std::vector<DiscPositionAndPotStatus> Positions(const Json& data, const char* name) {
  // The list is taken whole or not at all: if the conversion fails, the handler stops with no
  // positions.
  auto positions = JsonToDiscPositions(Field(data, name));
  if (!positions) throw FieldError(std::string("\"") + name + "\" is not a disc list");
  return std::move(*positions);
}

// Whether a sync's or a rejoin's "lastAction" says that the turn's strike is running.
bool StrikeRuns(const Json& data) {
  // A missing or non-string "lastAction" simply means that no strike is running; it is not an
  // error.
  const Json* lastAction = data.contains("lastAction") ? &data["lastAction"] : nullptr;
  return lastAction != nullptr && lastAction->is_string() && *lastAction == "STRIKE";
}

// The running strike of a sync or a rejoin ("strikeData"), played from `board`: the board
// it was struck on, which the room's "data" is while it runs.
void PlayRunningStrike(match::MatchServerEvents& events, const Json& data,
                       const std::vector<DiscPositionAndPotStatus>& board) {
  // All the vectors are read before the event is raised, so a bad field throws without a strike
  // having been started.
  const Json& strike = Field(data, "strikeData");
  const engine::Vec3 position = Vector(strike, "strikerPosition");
  const engine::Vec3 collision = Vector(strike, "collisionPoint");
  const engine::Vec3 force = Vector(strike, "force");
  events.OnStrikeEvent.Raise(position, collision, force, board);
}

// A rejoined room's "gameMode" (an integer in a string), or nullopt when it has none;
// one that is not an integer fails the rejoin.
std::optional<int> RejoinedGameMode(const Json& roomData) {
  if (!roomData.is_object() || !roomData.contains("gameMode")) return std::nullopt;
  const Json& mode = roomData["gameMode"];
  const std::string text = mode.is_string() ? mode.get<std::string>() : std::string();
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    throw FieldError("\"gameMode\" is not an integer");
  }
  if (used != text.size()) throw FieldError("\"gameMode\" is not an integer");
  return value;
}

const std::string& TurnId(const RoomObject& room, int index) {
  // Guards an index that comes from the server. With two ids in the turn order, 0 and 1 pass while
  // -1 and 2 throw. The returned reference points into the room, so copy it before the room is
  // updated.
  if (index < 0 || index >= static_cast<int>(room.turnIndices.size())) {
    throw FieldError("the turn index is outside the turn order");
  }
  return room.turnIndices[static_cast<std::size_t>(index)];
}

}  // namespace

void ServerManager::MessageFromServer(const std::string& rawCommand, const Json& data) {
  std::string command = rawCommand;
  // Quotes are stripped so that a name that arrives as "OnStrike" with its quotes still matches
  // the comparisons in HandleCommand.
  std::erase(command, '"');
  // The login screen hears every command, also one whose handling stops early.
  HandleCommand(command, data);
  // A held strike is announced here when it arrives and not again when it is released, because the
  // queued call goes straight to HandleCommand.
  if (OnCommandEvent.HasSubscribers()) OnCommandEvent.Raise(command);
}

// Plain commands are handled in the branches below; "OnBroadCastedData", "OnSocketData" and
// "OnSocketDataDirect" are wrappers whose encrypted content names a second command for their own
// handlers. A throw ends the branch but undoes nothing, so read and check the needed fields before
// changing state.
void ServerManager::HandleCommand(const std::string& command, const Json& data) {
  try {
    // A room update that fails drops the rest of its event.
    auto update = [this](const Json& roomData) {
      // Throwing from the lambda leaves the whole branch, so no event is raised for a room that
      // was not accepted.
      if (!UpdateRoom(roomData)) throw FieldError("the room object is incomplete");
    };
    if (command == "OnConnected") {
      OnConnected(data);
    } else if (command == "OnFBFriendLoggedIn") {
      const std::string socketId = String(data, "socketId");
      const std::string fbId = String(data, "fbId");
      const std::string name = String(data, "name");
      if (ONFBFriendLoggedinEvent.HasSubscribers())
        ONFBFriendLoggedinEvent.Raise(socketId, fbId, name);
    } else if (command == "OnlineFriendsList") {
      const Json& list = Field(data, "onlineFriendsList");
      if (!list.is_array()) throw FieldError("\"onlineFriendsList\" is not an array");
      std::vector<std::string> ids;
      for (const Json& id : list) {
        // Entries that are not strings are skipped, and the rest of the list is still delivered.
        if (id.is_string()) ids.push_back(id.get<std::string>());
      }
      if (OnOnlineFriendsListEvent.HasSubscribers()) OnOnlineFriendsListEvent.Raise(ids);
    } else if (command == "OnValidated") {
      // The content is not used; what matters is that it opens with the handshake key.
      if (!DecryptObject(command, String(data, "data"), HandshakeKey())) return;
      RejoinCheck();
    } else if (command == "OnVersionExpired") {
      const std::string message = String(data, "message");
      const std::string url = String(data, "url");
      if (scene_.showVersionExpired) scene_.showVersionExpired(message, url);
    } else if (command == "OnDisconnected") {
      OnDisconnected();
    } else if (command == "OnBroadCastedData") {
      OnBroadCastedData(String(data, "data"));
    } else if (command == "OnSocketDataDirect") {
      // The token is optional here, while "OnSocketData" below requires one because its handlers
      // store it for later requests.
      const std::string outerToken =
          data.is_object() && data.contains("token") && data["token"].is_string()
              ? data["token"].get<std::string>()
              : std::string();
      OnSocketDataDirect(String(data, "data"), outerToken);
    } else if (command == "OnSocketData") {
      OnSocketData(String(data, "data"), String(data, "token"));
    } else if (command == "OnGameStarted") {
      // Strikes still waiting belong to the previous board. Unlike the "OnGameStarted" inside
      // socket data, this one sets no room key or token and takes no fee.
      heldStrikes_.clear();
      isRejoined = false;
      update(data);
      if (OnGameStartEvent.HasSubscribers()) OnGameStartEvent.Raise(room);
    } else if (command == "OnTurnTimeOut") {
      const int index = Int(data, "turnIndex");
      // The id is looked up before the index is stored, so an index outside the turn order leaves
      // room.turnIndex as it was.
      const std::string turnId = TurnId(room, index);
      room.turnIndex = index;
      if (events_->OnTurnUpdateEvent.HasSubscribers()) events_->OnTurnUpdateEvent.Raise(turnId);
    } else if (command == "OnStrike") {
      // Must come before the update: the event carries a new room, which would replace the current
      // one while the strike still has to wait. The closure keeps its own copy of the data, and on
      // release this branch runs again from the start with HoldStrike letting it through.
      if (HoldStrike([this, data] { HandleCommand("OnStrike", data); })) return;
      std::optional<Json> inner = DecryptObject(command, String(data, "data"), HandshakeKey());
      if (!inner) return;
      const engine::Vec3 position = Vector(*inner, "strikerPosition");
      const engine::Vec3 collision = Vector(*inner, "collisionPoint");
      const engine::Vec3 force = Vector(*inner, "force");
      update(Field(*inner, "room"));
      if (events_->OnStrikeEvent.HasSubscribers()) {
        // room.data was just replaced by the event's own room, so subscribers get the board that
        // came with this strike.
        events_->OnStrikeEvent.Raise(position, collision, force, room.data);
      }
    } else if (command == "SyncingData") {
      heldStrikes_.clear();  // the server's board already holds them
      Reset();
      update(data);
      if (events_->SyncDataEvent.HasSubscribers()) {
        // Only one of the two events is raised. While a strike runs, its starting board travels
        // with OnStrikeEvent; otherwise SyncDataEvent brings the board and the id of the player to
        // move.
        if (StrikeRuns(data)) {
          PlayRunningStrike(*events_, data, room.data);
        } else {
          events_->SyncDataEvent.Raise(room.data, TurnId(room, room.turnIndex));
        }
      }
    } else if (command == "RoomJoined2Players") {
      const std::string id = String(data, "id");
      const Json& players = Field(data, "players");
      if (!players.is_array()) throw FieldError("\"players\" is not an array");
      // The records are collected first, and the room is changed only once all have been read, so
      // one player without an "id" leaves the old dictionary and roomId untouched. Missing names
      // become empty strings.
      std::vector<PlayerRef> records;
      for (const Json& player : players) {
        const std::string fbName = player.contains("fbName") && player["fbName"].is_string()
                                       ? player["fbName"].get<std::string>()
                                       : std::string();
        const std::string fbId = player.contains("fbId") && player["fbId"].is_string()
                                     ? player["fbId"].get<std::string>()
                                     : std::string();
        records.push_back(NewPlayer(String(player, "id"), fbName, fbId, 0));
      }
      room.playersDictionary = PlayerDictionary();
      roomId = id;
      // If an id occurs twice, the later record replaces the earlier one in place.
      for (PlayerRef& record : records) room.playersDictionary.Set(record->id, record);
    } else if (command == "PlayerRejoined") {
      playerID = String(data, "id");
      // The old records are dropped and the server is asked for a sync, so the dictionary stays
      // empty until players are entered again.
      room.playersDictionary = PlayerDictionary();
      Sync();
    } else if (command == "PlayerIDChanged") {
      const std::string oldId = String(data, "oldId");
      const std::string newId = String(data, "newId");
      // The same record moves to the new id, so what it holds survives the change. The dictionary
      // appends a new id at its end, while the turn order below keeps the position: renaming A to
      // C turns players A, B into B, C but turns A, B into C, B.
      if (PlayerRef record = room.playersDictionary.Find(oldId)) {
        room.playersDictionary.Remove(oldId);
        room.playersDictionary.Set(newId, record);
        record->SetIsConnected(true);
      }
      for (std::string& id : room.turnIndices) {
        if (id == oldId) {
          id = newId;
          break;
        }
      }
      if (OnPlayersListUpdatedEvent.HasSubscribers()) OnPlayersListUpdatedEvent.Raise();
    } else if (command == "RoomDoesntExist") {
      playerID = String(data, "id");
      roomId.clear();
      ShowScreen("LOBBY_SCREEN");
    } else if (command == "RoomLeft" || command == "AllOpponentsLeft") {
      // Only the room id is cleared; the room object keeps its last contents.
      roomId.clear();
    } else if (command == "PartnerUpdate") {
      const std::string partner = String(data, "PartnerID");
      if (currentPlayer) currentPlayer->PartnerPlayerId = partner;
    } else if (command == "OpponentLeft") {
      const std::string id = String(data, "id");
      // With two in the turn order, the opponent's leaving ends the room. With more, the game goes
      // on: subscribers hear of it while the room still has its old contents, and then the
      // server's new room is applied. The "room" field is needed only in that second case.
      if (room.turnIndices.size() == 2) {
        roomId.clear();
      } else {
        if (events_->On4PlayersOtherPlayerLeft.HasSubscribers()) {
          events_->On4PlayersOtherPlayerLeft.Raise(id);
        }
        update(Field(data, "room"));
      }
    } else if (command == "PlayerOffline") {
      // The record stays in the dictionary and is only marked as not connected; an unknown id is
      // ignored.
      if (PlayerRef record = room.playersDictionary.Find(String(data, "id"))) {
        record->SetIsConnected(false);
      }
    } else if (command == "OnAimPositionUpdated") {
      const engine::Vec3 position = Vector(data, "position");
      const engine::Vec3 direction = Vector(data, "direction");
      if (events_->OnAimPositionUpdate.HasSubscribers()) {
        events_->OnAimPositionUpdate.Raise(position, direction);
      }
    }
    // "RoomChanged" and every command not listed: nothing.
  } catch (const std::exception& e) {
    engine::log::Warning(kTag, "\"{}\" dropped: {}", command, e.what());
  }
}

void ServerManager::OnBroadCastedData(const std::string& dataStr) {
  // Decrypts with roomKey, which private room joins, game starts and rejoins set; a broadcast
  // under another key is dropped with a log line.
  std::optional<Json> inner = DecryptObject("OnBroadCastedData", dataStr, roomKey);
  if (!inner) return;
  // If "command" is absent, this lookup adds a null member instead of throwing, and the string
  // test below then ends the handling.
  const Json& command = (*inner)["command"];
  if (!command.is_string()) return;
  const std::string name = command.get<std::string>();
  try {
    DispatchBroadcast(name, *inner);
  } catch (const std::exception& e) {
    // Caught here and not in HandleCommand, so that the log names the inner command.
    engine::log::Warning(kTag, "room broadcast \"{}\" dropped: {}", name, e.what());
  }
}

void ServerManager::DispatchBroadcast(const std::string& command, const Json& inner) {
  if (command == "OnStrike") {
    if (!isSynced) return;
    if (HoldStrike([this, inner] { ReleaseBroadcastStrike(inner); })) return;
    const engine::Vec3 position = Vector(inner, "strikerPosition");
    const engine::Vec3 collision = Vector(inner, "collisionPoint");
    const engine::Vec3 force = Vector(inner, "force");
    if (!UpdateRoom(Field(inner, "room"))) throw FieldError("the room object is incomplete");
    if (events_->OnStrikeEvent.HasSubscribers()) {
      events_->OnStrikeEvent.Raise(position, collision, force, room.data);
    }
  } else if (command == "OnAimPositionUpdated") {
    if (!isSynced) return;
    const engine::Vec3 position = Vector(inner, "position");
    const engine::Vec3 direction = Vector(inner, "direction");
    if (events_->OnAimPositionUpdate.HasSubscribers()) {
      events_->OnAimPositionUpdate.Raise(position, direction);
    }
  } else if (command == "OnTurnTimedout") {
    if (!isSynced) return;
    const int index = Int(inner, "turnIndex");
    const std::string turnId = TurnId(room, index);
    room.turnIndex = index;
    if (scene_.turnTimedOut) scene_.turnTimedOut();
    if (events_->OnTurnUpdateEvent.HasSubscribers()) events_->OnTurnUpdateEvent.Raise(turnId);
  } else if (command == "OnArcadeTimeOut") {
    OnArcadeTimeOut(inner);
  } else if (command == "OnPlayerRejoined") {
    if (!UpdateRoom(Field(inner, "roomData"))) throw FieldError("the room object is incomplete");
  } else if (command == "OnChatMessage") {
    const std::string sender = String(inner, "sender");
    const std::string message = String(inner, "message");
    const int type = Int(inner, "type");
    if (scene_.chatMessage) scene_.chatMessage(sender, message, type);
  } else if (command == "OnStrikerIdUpdated") {
    const std::string sender = String(inner, "sender");
    const std::string id = String(inner, "id");
    if (scene_.strikerIdUpdated) scene_.strikerIdUpdated(sender, id);
  } else if (command == "OnJammerAdded") {
    const int pocket = Int(inner, "pocketIndex");
    if (scene_.jammerAdded) scene_.jammerAdded(pocket);
  }
}

void ServerManager::OnSocketData(const std::string& dataStr, const std::string& outerToken) {
  // Uses the handshake key rather than the room key, because these messages are what deliver the
  // room key in the first place.
  std::optional<Json> inner = DecryptObject("OnSocketData", dataStr, HandshakeKey());
  if (!inner) return;
  const Json& command = (*inner)["command"];
  if (!command.is_string()) return;
  const std::string name = command.get<std::string>();
  try {
    DispatchSocketData(name, *inner, outerToken);
  } catch (const std::exception& e) {
    engine::log::Warning(kTag, "socket data \"{}\" dropped: {}", name, e.what());
  }
}

void ServerManager::DispatchSocketData(const std::string& command, const Json& inner,
                                       const std::string& outerToken) {
  if (command == "OnGameStarted") {
    StartSyncedGame(String(inner, "roomKey"), Field(inner, "roomData"), outerToken);
    if (OnGameStartEvent.HasSubscribers()) OnGameStartEvent.Raise(room);
  } else if (command == "OnRejoinedError") {
    if (events_->OnGameRejoinedErrorEvent.HasSubscribers())
      events_->OnGameRejoinedErrorEvent.Raise();
  } else if (command == "OnGameRejoined") {
    OnGameRejoined(inner, outerToken);
  } else if (command == "OnAllOpponentsLeft") {
    if (scene_.opponentsLeftAndWin) scene_.opponentsLeftAndWin();
    token = outerToken;
    roomId.clear();
  } else if (command == "OnPrivateRoomJoined") {
    roomKey = String(inner, "roomKey");
    token = outerToken;
  } else if (command == "OnGameStartedAndPrivateRoomJoined") {
    const Json& roomData = Field(inner, "room");
    StartSyncedGame(String(inner, "key"), roomData, outerToken);
    const Json* mode = roomData.contains("gameMode") ? &roomData["gameMode"] : nullptr;
    const bool standard = mode != nullptr && mode->is_string() && *mode == "0";
    // A four-player challenge starts a four-player match: the turn order tells.
    if (scene_.setGameType) {
      scene_.setGameType(std::string(room.turnIndices.size() == 4 ? match::GameManager::PLAYERS_4
                                                                  : match::GameManager::PLAYERS_2));
    }
    if (scene_.setGameMode) {
      scene_.setGameMode(std::string(standard ? match::GameManager::STANDARD_MODE
                                              : match::GameManager::ARCADE_MODE));
    }
    if (scene_.setupLayout) scene_.setupLayout(!standard);
    ShowScreen("WAIT_SCREEN");
    StartTimer(1.0f, [this] {
      if (OnGameStartEvent.HasSubscribers()) OnGameStartEvent.Raise(room);
    });
  } else if (command == "OnPrivateRoomJoinError") {
    ShowScreen("MODE_SCREEN");
    if (scene_.showOkPopup) scene_.showOkPopup("This match doesn't exist any more!");
  } else if (command == "OnInvitationDeclined") {
    const std::string name = String(inner, "name");
    ShowScreen("MODE_SCREEN");
    if (scene_.showOkPopup) scene_.showOkPopup(name + " isn't available at the moment");
  }
}

// The order matters: waiting strikes are dropped before the new board arrives, and the token is
// stored and the fee taken only after the room was accepted. A room that fails the update
// therefore costs the player nothing.
void ServerManager::StartSyncedGame(const std::string& key, const Json& roomData,
                                    const std::string& outerToken) {
  heldStrikes_.clear();
  isSynced = true;
  roomKey = key;
  if (!UpdateRoom(roomData)) throw FieldError("the room object is incomplete");
  token = outerToken;
  GameStartAccounting();
}

void ServerManager::ReleaseBroadcastStrike(const Json& inner) {
  // A released strike is called from Update(), outside the catch in OnBroadCastedData, so it needs
  // its own. Going through DispatchBroadcast again also repeats the isSynced test at the time of
  // release.
  try {
    DispatchBroadcast("OnStrike", inner);
  } catch (const std::exception& e) {
    engine::log::Warning(kTag, "room broadcast \"OnStrike\" dropped: {}", e.what());
  }
}

void ServerManager::OnGameRejoined(const Json& inner, const std::string& outerToken) {
  heldStrikes_.clear();
  isRejoined = true;
  try {
    roomKey = String(inner, "roomKey");
    const Json& roomData = Field(inner, "roomData");
    // The mode is taken before the room: the room update reads the players' scores by the
    // mode, and a device that comes back in a new process has none chosen yet. Read without
    // one, every score would stay 0 here, and this device's next turn report would hand
    // those zeros to the server as the room's scores.
    const std::optional<int> mode = RejoinedGameMode(roomData);
    const bool standard = mode == 0;
    if ((mode == 0 || mode == 1) && scene_.setGameMode) {
      scene_.setGameMode(std::string(standard ? match::GameManager::STANDARD_MODE
                                              : match::GameManager::ARCADE_MODE));
    }
    if (mode == 1) TakeOwnArcadeScoreOnRejoin(roomData);
    bool updated = false;
    {
      struct ClearOwnScoreFromRoom {  // only this one update reads it
        bool& flag;
        ~ClearOwnScoreFromRoom() { flag = false; }
      } clear{ownScoreFromRoom_};
      updated = UpdateRoom(roomData);
    }
    if (!updated) throw FieldError("the room object is incomplete");
    token = outerToken;
    if (scene_.setGameType) {
      if (room.turnIndices.size() == 2)
        scene_.setGameType(std::string(match::GameManager::PLAYERS_2));
      if (room.turnIndices.size() == 4)
        scene_.setGameType(std::string(match::GameManager::PLAYERS_4));
    }
    if ((mode == 0 || mode == 1) && scene_.setupLayout) scene_.setupLayout(mode == 1);
    isSynced = true;
    const std::vector<DiscPositionAndPotStatus> positions = Positions(roomData, "data");
    if (events_->OnGameRejoinedEvent.HasSubscribers()) {
      events_->OnGameRejoinedEvent.Raise(room, positions);
    }
    // Back while a shot runs on the other devices: this board plays it too, from the
    // board it was struck on, and comes to the same rest and the same next turn. (An
    // arcade room has no turn; each device plays on a board of its own.)
    if (standard && StrikeRuns(inner)) PlayRunningStrike(*events_, inner, positions);
  } catch (const std::exception& e) {
    engine::log::Warning(kTag, "rejoined game dropped: {}", e.what());
    ShowScreen("MODE_SCREEN");
  }
}

// In arcade each device is the authority on its own score, but a device back from a drop
// has to have one first. Back in the same process it keeps the score it had in this room
// (shots the server has not heard of yet included); back in a new process, or from
// another room, it has none, and takes its score and multiplier from the server's room:
// keeping its fresh 0 would overwrite the player's points with its next turn report.
void ServerManager::TakeOwnArcadeScoreOnRejoin(const Json& roomData) {
  const std::optional<OwnArcadeScore> kept = std::exchange(droppedOwnScore_, std::nullopt);
  const std::string id = roomData.is_object() && roomData.contains("id") && roomData["id"].is_string()
                             ? roomData["id"].get<std::string>()
                             : std::string();
  if (currentPlayer && kept && kept->roomId == id) {  // back from a drop
    currentPlayer->SetScore(kept->score);
    currentPlayer->SetMultiplier(kept->multiplier);
    return;
  }
  const bool playing = currentPlayer && !id.empty() && room.id == id &&
                       room.playersDictionary.Find(currentPlayer->id) == currentPlayer;
  if (!playing) ownScoreFromRoom_ = true;
}

// It has no catch of its own: an exception from a subscriber travels up to HandleCommand and is
// logged under "OnSocketDataDirect".
void ServerManager::OnSocketDataDirect(const std::string& dataStr, const std::string&) {
  std::optional<Json> inner = DecryptObject("OnSocketDataDirect", dataStr, HandshakeKey());
  if (!inner) return;
  const Json& command = (*inner)["command"];
  if (command.is_string() && command == "OnFBChallengeInvitation") OnFBChallengeInvitation(*inner);
  // "OnGameStarted" and the rest: nothing.
}

void ServerManager::OnFBChallengeInvitation(const Json& data) {
  // No field is checked here; subscribers receive the whole decrypted object, "command" included.
  if (OnFBChallengeInvitationEvent.HasSubscribers()) OnFBChallengeInvitationEvent.Raise(data);
}

}  // namespace online
