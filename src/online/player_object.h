// PlayerObject: one player of a room, the record that a match seat mirrors. Every property
// setter but `bd` (and `Angle` outside offline play) raises OnUpdateEvent, which the seats
// and panels follow.
// Dependencies: engine (Event), physics (disc kinds), room_links.h. Threads: main thread.
#pragma once

#include <memory>
#include <string>

#include "engine/event.h"
#include "online/room_links.h"
#include "physics/disc_physics_object_script.h"

namespace online {

class PlayerObject {
 public:
  using DiscKind = physics::DiscPhysicsObjectScript::DiscType;

  /// The starting values: no id, no names, connected, colour not assigned (Black).
  explicit PlayerObject(RoomLinks links = {});
  /// The starting values, then id, FBName and Name = `playerName`, FBId and the colour.
  PlayerObject(std::string playerId, std::string playerName, std::string socialId, int colorIndex,
               RoomLinks links = {});
  PlayerObject(const PlayerObject&) = delete;
  PlayerObject& operator=(const PlayerObject&) = delete;

  /// Raised after a property change (see the setters).
  engine::Event<> OnUpdateEvent;

  int roomCategory = 0;         ///< index of the table (entry-fee category) chosen
  std::string id;               ///< the player's id on the server (a socket id)
  std::string PartnerPlayerId;  ///< the partner's id in four-player rooms

  /// `name` when set, else "Player" and the first five characters of the id.
  std::string Name() const;
  void SetName(std::string value);
  /// `name` for guests (no social id), else the social-network name.
  const std::string& DisplayName() const { return fbId.empty() ? name : fbName; }
  /// The name a seat shows: the social-network name of a social player, else Name(), where
  /// a bot seat without a name takes the one the server gave it.
  std::string ShownName() const;
  /// The stored name alone, without the fallback of Name().
  const std::string& RawName() const { return name; }

  /// The player is a bot played by one of the clients. Raises nothing.
  bool bd() const { return _bd; }
  void SetBd(bool value) { _bd = value; }
  const std::string& FBName() const { return fbName; }
  void SetFBName(std::string value);
  const std::string& FBId() const { return fbId; }
  void SetFBId(std::string value);
  bool IsQueenPotted() const { return isQueenPotted; }
  void SetIsQueenPotted(bool value);
  bool IsConnected() const { return isConnected; }
  void SetIsConnected(bool value);
  int Score() const { return score; }
  void SetScore(int value);
  const std::string& Party() const { return party; }  ///< the election party
  void SetParty(std::string value);
  int Multiplier() const { return multiplier; }  ///< arcade multiplier
  void SetMultiplier(int value);
  const std::string& StrikerId() const { return strikerId; }  ///< "" when not set
  void SetStrikerId(std::string value);
  int ExtraScore() const { return extraScore; }  ///< points beyond Score
  void SetExtraScore(int value);
  /// The seat's rotation around the board, degrees. The setter notifies only in offline
  /// play, where the seats take their angle from the record.
  int Angle() const { return angle; }
  void SetAngle(int value);
  /// 1 plays white, 0 plays black, -1 not assigned. Setting 1 or 0 also sets DiscType.
  int DiscColorIndex() const { return discColorIndex; }
  void SetDiscColorIndex(int value);

  DiscKind DiscType = DiscKind::Black;  ///< the player's colour

  /// The record that the match's seat for PartnerPlayerId mirrors, or nullptr.
  std::shared_ptr<PlayerObject> PartnerPlayer() const;

  const RoomLinks& links() const { return links_; }

 private:
  void Changed() {
    if (OnUpdateEvent.HasSubscribers()) OnUpdateEvent.Raise();
  }

  RoomLinks links_;
  std::string name;
  bool _bd = false;
  std::string fbName;
  std::string fbId;
  bool isQueenPotted = false;
  bool isConnected = true;
  int score = 0;
  std::string party;
  int multiplier = 0;
  std::string strikerId;
  int extraScore = 0;
  int angle = 0;
  int discColorIndex = -1;
};

}  // namespace online
