/*
 * Holds one player's state and tells subscribers when it changes. Setters store the value before
 * calling Changed(), so a handler reading the record back sees the new one; equal values are not
 * filtered out and notify again. Shown names are worked out on each call from the stored names and
 * ids, while the links supply the offline flag and the partner's record.
 */
#include "online/player_object.h"

namespace online {

PlayerObject::PlayerObject(RoomLinks links) : links_(links) {}

PlayerObject::PlayerObject(std::string playerId, std::string playerName, std::string socialId,
                           int colorIndex, RoomLinks links)
    : links_(links) {
  // playerName is needed twice, so SetFBName gets a copy before SetName moves it away; swapped,
  // fbName would lose the name.
  id = std::move(playerId);
  SetFBName(playerName);
  SetName(std::move(playerName));
  SetFBId(std::move(socialId));
  SetDiscColorIndex(colorIndex);
}

std::string PlayerObject::Name() const {
  if (!name.empty()) return name;
  // Byte-wise, like every other id handling: ids are ASCII socket ids.
  return "Player" + id.substr(0, 5);
}

std::string PlayerObject::ShownName() const {
  if (!fbId.empty()) return fbName;
  // A bot seat has no name of its own on the device; the server sends the one it plays under.
  if (name.empty() && _bd && !fbName.empty()) return fbName;
  return Name();
}

void PlayerObject::SetName(std::string value) {
  name = std::move(value);
  Changed();
}
void PlayerObject::SetFBName(std::string value) {
  fbName = std::move(value);
  Changed();
}
void PlayerObject::SetFBId(std::string value) {
  fbId = std::move(value);
  Changed();
}
void PlayerObject::SetIsQueenPotted(bool value) {
  isQueenPotted = value;
  Changed();
}
void PlayerObject::SetIsConnected(bool value) {
  isConnected = value;
  Changed();
}
void PlayerObject::SetScore(int value) {
  score = value;
  Changed();
}
void PlayerObject::SetParty(std::string value) {
  party = std::move(value);
  Changed();
}
void PlayerObject::SetMultiplier(int value) {
  multiplier = value;
  Changed();
}
void PlayerObject::SetStrikerId(std::string value) {
  strikerId = std::move(value);
  Changed();
}
void PlayerObject::SetExtraScore(int value) {
  extraScore = value;
  Changed();
}

void PlayerObject::SetAngle(int value) {
  angle = value;
  if (links_.IsOfflineGameMode()) Changed();
}

void PlayerObject::SetDiscColorIndex(int value) {
  discColorIndex = value;
  // Other values leave DiscType as it was: going from 1 to -1 keeps White.
  if (value == 1) {
    DiscType = DiscKind::White;
  } else if (value == 0) {
    DiscType = DiscKind::Black;
  }
  Changed();
}

std::shared_ptr<PlayerObject> PlayerObject::PartnerPlayer() const {
  if (links_.seats == nullptr || PartnerPlayerId.empty()) return nullptr;
  return links_.seats->SeatRecord(PartnerPlayerId);
}

}  // namespace online
