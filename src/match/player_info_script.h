// PlayerInfoScript: one seat of a match. It mirrors one player record of the room for the
// display (score, colour, name, picture, striker, queen, multiplier), carries the seat's
// rotation around the board (which turns the board view and the striker when it is this
// device's player's seat), and starts a bot's turn when a bot's seat becomes enabled.
// Every view update is skipped while no view is attached.
//
// PlayerSeats: the match's four seats in their fixed order, the dictionary from player
// ids to seats that is rebuilt on every players-list update, and the record lookup the
// room model reads through online::MatchSeats.
// Dependencies: engine (Event, math), online (PlayerObject, ServerManager), seat_seams.h.
// Threads: main thread only.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "match/seat_seams.h"
#include "online/player_object.h"
#include "online/room_links.h"

namespace online {
class ServerManager;
}

namespace match {

class PlayerInfoScript {
 public:
  using DiscKind = physics::DiscPhysicsObjectScript::DiscType;
  using Record = std::shared_ptr<online::PlayerObject>;

  explicit PlayerInfoScript(SeatHost* host = nullptr) : host_(host) {}
  /// Lets go of the view, so that it never points at a destroyed seat.
  ~PlayerInfoScript();
  PlayerInfoScript(const PlayerInfoScript&) = delete;
  PlayerInfoScript& operator=(const PlayerInfoScript&) = delete;

  /// Raised after every Score change, with the new score.
  engine::Event<int> OnScoreUpdateEvent;
  /// Raised after every mirror pass.
  engine::Event<> OnDataUpdateEvent;

  std::string PlayerID;  ///< the seated player's id (two-player and arcade matches)
  bool BD = false;       ///< the seated player is a bot played by this client
  bool isConnected = true;

  PlayerView* PlayerInfoView() const { return playerInfoView; }
  /// A view: stores it, points it at this seat and shows it. nullptr: the old view lets go.
  void SetPlayerInfoView(PlayerView* view);

  const Record& PlayerDataObject() const { return playerDataObject; }
  /// Stores the record, follows its updates and runs the mirror pass once.
  void SetPlayerDataObject(Record record);

  bool IsEnabled() const { return isEnabled; }
  /// A bot seat's turn starts on the change from disabled to enabled; the view's timer
  /// follows the flag.
  void SetIsEnabled(bool value);

  const std::string& StrikerId() const { return strikerId; }
  void SetStrikerId(std::string value);

  /// 0 in arcade matches and outside the game and waiting screens, else the stored angle.
  int Angle() const;
  /// Stores the angle, then turns the board view and the striker to this device's
  /// player's seat (this seat's angle when he has none) and shows the game screen.
  void SetAngle(int value);

  DiscKind discType() const { return _discType; }
  void SetDiscType(DiscKind value);
  const std::string& PlayerName() const { return playerName; }
  void SetPlayerName(std::string value);
  int Score() const { return score; }
  void SetScore(int value);
  int Multiplier() const { return multiplier; }
  void SetMultiplier(int value);
  const std::string& FBId() const { return fbId; }
  /// Unchanged: nothing. Else stores it and shows the default picture for "".
  void SetFBId(std::string value);
  bool IsQueenPotted() const { return isQueenPotted; }
  void SetIsQueenPotted(bool value);

  /// The opponent left: the view shows that this device's player won.
  void LeftAndWin();

 private:
  void Mirror();

  SeatHost* host_;
  engine::Subscription recordUpdates_;

  PlayerView* playerInfoView = nullptr;
  Record playerDataObject;
  bool isEnabled = false;
  std::string strikerId;
  int angle = 0;
  DiscKind _discType = DiscKind::White;
  std::string playerName;
  int score = 0;
  int multiplier = 1;
  std::string fbId;
  bool isQueenPotted = false;
};

/// The match's four seats and the dictionary from player ids to seats.
class PlayerSeats : public online::MatchSeats {
 public:
  /// Social ids of PlayerInfo1, PlayerInfo2, OpponentInfo1, OpponentInfo2, for the
  /// waiting screen's four pictures.
  using WaitingPictures = std::function<void(const std::array<std::string, 4>&)>;

  explicit PlayerSeats(SeatHost* host = nullptr, const physics::CollisionScript* board = nullptr);

  PlayerInfoScript PlayerInfo1;    ///< this device's player
  PlayerInfoScript OpponentInfo1;  ///< the first opponent
  PlayerInfoScript PlayerInfo2;    ///< the partner in four-player matches
  PlayerInfoScript OpponentInfo2;  ///< the second opponent

  /// The four seats in the order above.
  const std::array<PlayerInfoScript*, 4>& PlayersInfoList() const { return playersInfoList; }
  /// Player ids to seats, as of the last AssignSeats.
  const std::map<std::string, PlayerInfoScript*, std::less<>>& PlayerInfoDictionary() const {
    return playerInfoDictionary;
  }

  /// The players-list handler: a new dictionary, then each seat bound to its player of
  /// `server`. Two-player and arcade rooms seat this device's player and the opponent;
  /// four-player rooms seat the partner too, and pass the four social ids to
  /// `waitingPictures`.
  void AssignSeats(const online::ServerManager& server, const std::string& gameMode,
                   const WaitingPictures& waitingPictures = {});

  /// The seat of `turnIndices[turnIndex]`, or nullptr when the index is past the end of
  /// the turn order or the id has no seat.
  PlayerInfoScript* TurnPlayerInfo(const std::vector<std::string>& turnIndices,
                                   int turnIndex) const;

  std::shared_ptr<online::PlayerObject> SeatRecord(std::string_view playerId) const override;
  const physics::CollisionScript* MainBoard() const override { return board_; }

 private:
  void Enter(const std::string& playerId, PlayerInfoScript& seat);

  const physics::CollisionScript* board_;
  std::array<PlayerInfoScript*, 4> playersInfoList;
  std::map<std::string, PlayerInfoScript*, std::less<>> playerInfoDictionary;
};

}  // namespace match
