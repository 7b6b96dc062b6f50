// ServerManager's requests: each builds its data with the fields in the order the server
// reads them, wraps it in the envelope (AttachToken) and sends it as "action"; a few are
// events of their own. The aim throttle sends the latest aim at most once per fixed step.
#include <cmath>
#include <utility>

#include "engine/log.h"
#include "engine/time.h"
#include "match/game_manager.h"
#include "online/server_manager.h"
#include "profile/player_stats.h"

namespace online {
namespace {

// Empty when no PlayerStats exists, so a request can be built without a profile; the field then
// goes out as "".
std::string ProfileFBId() {
  return profile::PlayerStats::HasInstance() ? profile::PlayerStats::Instance().FBId() : "";
}

std::string ProfileFBName() {
  return profile::PlayerStats::HasInstance() ? profile::PlayerStats::Instance().FBName() : "";
}

// Starting from array() makes an empty list go out as [] and not as null.
OrderedJson StringArray(const std::vector<std::string>& values) {
  OrderedJson out = OrderedJson::array();
  for (const std::string& v : values) out.push_back(v);
  return out;
}

}  // namespace

// Starts from this client's record, or from a fresh one with plain values when there is none yet.
// The profile's social id and name are assigned last, so they win over whatever the record holds.
OrderedJson ServerManager::JoinData() const {
  OrderedJson data = currentPlayer ? PlayerToJSON(*currentPlayer) : PlayerToJSON(*NewPlayer());
  data["fbId"] = ProfileFBId();
  data["fbName"] = ProfileFBName();
  return data;
}

namespace {
// Only STANDARD_MODE gives 0; any other mode string, an empty one included, counts as 1.
int GameModeNumber(const RoomLinks& links) {
  return links.CurrentGameMode() == match::GameManager::STANDARD_MODE ? 0 : 1;
}
}  // namespace

void ServerManager::Join2PlayersRoom() {
  OrderedJson data = JoinData();
  data["gameMode"] = GameModeNumber(links_);
  // Without a record the category falls back to 0, as in the other requests that carry it.
  data["roomCategory"] = currentPlayer ? currentPlayer->roomCategory : 0;
  SendAction("Join2PlayersRoom", data);
}

// Unlike the two-player join, this request carries no gameMode.
void ServerManager::Join4PlayersRoom() {
  OrderedJson data = JoinData();
  data["roomCategory"] = currentPlayer ? currentPlayer->roomCategory : 0;
  SendAction("Join4PlayersRoom", data);
}

void ServerManager::JoinElectionRoom(const std::string& party) {
  OrderedJson data = JoinData();
  data["party"] = party;
  SendAction("JoinElectionRoom", data);
}

void ServerManager::CreatePrivateRoom(const std::string& opponentFBId,
                                      const std::string& opponentFBName) {
  OrderedJson data = JoinData();
  data["gameMode"] = GameModeNumber(links_);
  data["roomCategory"] = currentPlayer ? currentPlayer->roomCategory : 0;
  // Both private-room requests share one command; this count, 2 here and 4 in the other, goes with
  // the opponent's shape: a nested object here, flat id fields there.
  data["defaultUserCount"] = 2;
  OrderedJson opponent = OrderedJson::object();
  opponent["fbId"] = opponentFBId;
  opponent["fbName"] = opponentFBName;
  data["opponent"] = std::move(opponent);
  SendAction("CreatePrivateRoom", data);
}

void ServerManager::CreatePrivateRoom4Players(const std::string& partner,
                                              const std::string& opponent1,
                                              const std::string& opponent2) {
  OrderedJson data = JoinData();
  data["gameMode"] = GameModeNumber(links_);
  data["roomCategory"] = currentPlayer ? currentPlayer->roomCategory : 0;
  data["defaultUserCount"] = 4;
  data["partnerId"] = partner;
  data["opponentId"] = opponent1;
  data["opponentId2"] = opponent2;
  SendAction("CreatePrivateRoom", data);
}

void ServerManager::JoinPrivateRoom(const std::string& privateRoomId) {
  // JoinData is not used here: the social id and name stay as the record has them, without the
  // profile's values.
  OrderedJson data = currentPlayer ? PlayerToJSON(*currentPlayer) : PlayerToJSON(*NewPlayer());
  data["roomId"] = privateRoomId;
  SendAction("JoinPrivateRoom", data);
}

void ServerManager::OnPrivateRoomInvitationDeclined(const std::string& privateRoomId) {
  OrderedJson data = OrderedJson::object();
  data["roomId"] = privateRoomId;
  data["name"] = ProfileFBName();
  SendAction("DeclinePrivateRoomInvitation", data);
}

void ServerManager::LeaveTheRoom() {
  // The record's id: the server may already have cleared roomId.
  OrderedJson data = OrderedJson::object();
  data["roomId"] = room.id;
  SendAction("LeaveTheRoom", data);
}

// Reports the shot with the turn index as it stands; neither the index nor the turn count moves
// here. The count grows in SendTurnCompleteData.
void ServerManager::SendStrikeData(engine::Vec3 strikerPosition, engine::Vec3 collisionPoint,
                                   engine::Vec3 force,
                                   const std::vector<DiscPositionAndPotStatus>& /*positions*/,
                                   bool isBD) {
  OrderedJson data = OrderedJson::object();
  data["strikerPosition"] = Vector3ToJson(strikerPosition);
  data["collisionPoint"] = Vector3ToJson(collisionPoint);
  data["force"] = Vector3ToJson(force);
  data["turnIndex"] = room.turnIndex;
  data["players"] = room.playersJSONArr();
  data["isBD"] = isBD;
  // Taken again from the board at the moment of sending.
  data["data"] = DiscPositionsToJson();
  SendAction("Strike", data);
  // An aim still waiting for its fixed step is older than the shot: sent after it, it
  // would reach a server whose turn has moved on.
  bAimUpdate = false;
  aimJson = OrderedJson();
}

// Sends nothing itself. A newer aim replaces the one still waiting, so several calls between two
// fixed steps cost one message. Room id and key are those of the moment of the call, not of the
// sending.
void ServerManager::UpdateAimPosition(engine::Vec3 position, engine::Vec3 direction, bool isBD) {
  OrderedJson aim = OrderedJson::object();
  aim["position"] = Vector3ToJson(position);
  aim["direction"] = Vector3ToJson(direction);
  aim["roomId"] = roomId;
  aim["roomKey"] = roomKey;
  aim["isBD"] = isBD;
  aimJson = std::move(aim);
  bAimUpdate = true;
}

void ServerManager::FixedUpdate() {
  if (!bAimUpdate) return;
  // The counter is never reset: only the first aim of the run waits.
  if (aimdataWaitValue < kAimDataWaitLimit) {
    // Grows only on steps with an aim pending. With a fixed step of 0.02 s, 23 such steps bring it
    // to about 0.46, past the 0.45 limit, and the 24th sends. A strike in between drops the aim
    // but keeps the time already counted.
    aimdataWaitValue += engine::Time::fixedDeltaTime();
    return;
  }
  if (IsSocketConnected()) {
    SendAction("UpdateAimPosition", aimJson);
    // A successful pass through here re-arms the log line, so the next stretch without a
    // connection is logged once again.
    aimDropLogged_ = false;
  } else if (!std::exchange(aimDropLogged_, true)) {
    // Offline matches aim too: one line for the stretch, not one per fixed step.
    engine::log::Info("server", "aim updates dropped: not connected to the game server");
  }
  // Cleared whether the aim was sent or dropped; otherwise an old aim would go out after a
  // reconnection.
  bAimUpdate = false;
  aimJson = OrderedJson();
}

void ServerManager::SendTurnCompleteData() {
  // Raised before RoomToJson reads it, since the server ignores a report whose count has not
  // grown: after 4 the report must say 5. It grows even if the send is dropped; the next report
  // then says 6, which still counts.
  room.turnCount += 1;
  SendAction("UpdateTurnIndex", RoomToJson());
}

void ServerManager::SendChatMessage(const std::string& message, bool isEmoticon) {
  OrderedJson data = OrderedJson::object();
  data["message"] = message;
  data["type"] = isEmoticon ? 1 : 0;
  SendAction("ChatMessage", data);
}

void ServerManager::SendJammerData(int index) {
  OrderedJson data = OrderedJson::object();
  data["pocketIndex"] = index;
  SendAction("OnJammerAdded", data);
}

void ServerManager::SendStrikerId(const std::string& id) {
  if (currentPlayer) currentPlayer->SetStrikerId(id);
  OrderedJson data = OrderedJson::object();
  data["id"] = id;
  SendAction("OnStrikerIdUpdated", data);
  // The room relays the change to the others only: this device's own seat follows here, or
  // its own turns would show the striker the player had when joining.
  if (scene_.strikerIdUpdated && !playerID.empty()) scene_.strikerIdUpdated(playerID, id);
}

void ServerManager::GetOnlineFriends(const std::vector<std::string>& friendsIds) {
  OrderedJson data = OrderedJson::object();
  data["friendsIdsList"] = StringArray(friendsIds);
  SendAction("GetOnlineFriends", data);
}

void ServerManager::SendFBLogin(const std::string& fbId, const std::string& firebaseToken,
                                const std::string& fbName, float userId,
                                const std::vector<std::string>& friendsIds) {
  OrderedJson data = OrderedJson::object();
  data["fbId"] = fbId;
  data["fbName"] = fbName;
  // A whole user id goes out as an integer, not as "12.0".
  if (std::trunc(userId) == userId && std::fabs(userId) < 9.0e15f) {
    // The bound keeps the value well inside the 64-bit range, so the cast is defined: 12.0 becomes
    // 12.
    data["userId"] = static_cast<std::int64_t>(userId);
  } else {
    // Taken by fractions such as 12.5, by NaN, which never equals itself, and by infinity, which
    // fails the bound.
    data["userId"] = userId;
  }
  data["firebaseToken"] = firebaseToken;
  data["friendsIds"] = StringArray(friendsIds);
  SendAction("OnFBLogin", data);
}

// Sends one request at most, for the first player in the room whose bd() is true; with no such
// player nothing is sent.
void ServerManager::bLeaveTheRoom() {
  for (const PlayerRef& player : room.players()) {
    if (player->bd()) {
      OrderedJson data = OrderedJson::object();
      data["bId"] = player->id;
      SendAction("bDisconnect", data);
      return;
    }
  }
}

void ServerManager::SetFBId(const std::string& id, const std::string& name) {
  OrderedJson data = OrderedJson::object();
  data["id"] = id;
  data["name"] = name;
  // Goes out as an event of its own through SendEvent, without the token and encryption that
  // SendAction's envelope adds.
  SendEvent("setFBId", data);
}

void ServerManager::NotifyFBFriendsAboutLogin(const std::vector<std::string>& friendsIds) {
  // The data is the bare array of ids, not an object with a named field.
  SendEvent("NotifyFBFriendsAboutLogin", StringArray(friendsIds));
}

}  // namespace online
