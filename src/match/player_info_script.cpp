/*
 * Copies the room's player records into the seats of a match, passes the values on to the attached
 * panels, and finds seats by player id. A players-list update goes through AssignSeats, which
 * binds records to seats; from then on an update of a bound record runs Mirror, whose setters
 * store and show the values. SetAngle and SetIsEnabled work outwards instead, driving the board
 * view, the striker and bot turns through the shared SeatHost. TurnPlayerInfo and SeatRecord read
 * the dictionary that AssignSeats fills, so before its first run they find no seat.
 */
#include "match/player_info_script.h"

#include <string>

#include "match/game_manager.h"
#include "online/server_manager.h"

namespace match {

namespace {

// The remainder keeps the sign of a negative number in C++, hence the second step: -180 gives
// -180, then 180; 450 gives 90.
int Wrap360(int degrees) {
  return ((degrees % 360) + 360) % 360;
}

}  // namespace

PlayerInfoScript::~PlayerInfoScript() {
  if (playerInfoView != nullptr) playerInfoView->SetPlayerInfo(nullptr);
}

void PlayerInfoScript::SetPlayerInfoView(PlayerView* view) {
  // A panel handed from one seat to another must not keep pointing at the old one.
  if (playerInfoView != nullptr && playerInfoView != view) playerInfoView->SetPlayerInfo(nullptr);
  playerInfoView = view;
  if (view == nullptr) return;
  view->SetPlayerInfo(this);
  view->Show();
}

void PlayerInfoScript::SetPlayerDataObject(Record record) {
  playerDataObject = std::move(record);
  // The old subscription goes before the null check, because Mirror dereferences the record. A
  // null record leaves the last mirrored values in place.
  recordUpdates_.Reset();
  if (playerDataObject == nullptr) return;
  recordUpdates_ = playerDataObject->OnUpdateEvent.Subscribe([this] { Mirror(); });
  Mirror();
}

void PlayerInfoScript::Mirror() {
  const online::PlayerObject& r = *playerDataObject;
  const bool twoPlayers = host_ != nullptr && host_->RoomPlayerCount() == 2;
  // The extra score counts only in a two-player room: 12 plus 3 extra shows 15 there and 12
  // otherwise.
  SetScore(twoPlayers ? r.Score() + r.ExtraScore() : r.Score());
  SetDiscType(r.DiscType);
  SetFBId(r.FBId());
  SetStrikerId(r.StrikerId());
  SetIsQueenPotted(r.IsQueenPotted());
  SetMultiplier(r.Multiplier());
  // SetIsEnabled reads this flag, so a bot's seat has to be mirrored before it is enabled, or its
  // turn does not start.
  BD = r.bd();
  // Online the server decides the seats' angles through the match controller; offline the
  // room's records carry them.
  if (host_ != nullptr && host_->IsOfflineGameMode()) angle = r.Angle();
  SetPlayerName(r.ShownName());
  // Raised last, so that listeners find every field of the pass already updated.
  if (OnDataUpdateEvent.HasSubscribers()) OnDataUpdateEvent.Raise();
}

void PlayerInfoScript::SetIsEnabled(bool value) {
  // Tested before isEnabled is overwritten: enabling a seat that is already enabled must not start
  // a second bot turn. The host is called while the seat still reads as disabled.
  if (!isEnabled && value && BD && host_ != nullptr) host_->StartBotTurn(*this);
  isEnabled = value;
  if (playerInfoView != nullptr) playerInfoView->SetShowTimer(value);
}

void PlayerInfoScript::SetStrikerId(std::string value) {
  strikerId = std::move(value);
  if (playerInfoView != nullptr) playerInfoView->SetStrikerId(strikerId);
}

// The stored angle is left untouched when 0 is answered, so it applies again once the game or
// waiting screen is current.
int PlayerInfoScript::Angle() const {
  if (host_ == nullptr) return angle;
  if (host_->CurrentGameMode() == GameManager::ARCADE_MODE) return 0;
  const std::string screen = host_->CurrentScreenName();
  if (screen != "GAME_SCREEN" && screen != "WAIT_SCREEN") return 0;
  return angle;
}

void PlayerInfoScript::SetAngle(int value) {
  angle = value;
  if (host_ == nullptr) return;
  // The board view always turns with this device's player's seat.
  const PlayerInfoScript* local = host_->LocalPlayerSeat();
  const int a = local != nullptr ? local->Angle() : value;
  // On the authored board seat 0 plays from -x and seat 90 from -z: the view looking
  // straight down with a seat's side at the bottom, and the striker facing across from
  // it, both turn by 90 - angle about the vertical. Arcade always shows seat 0's view.
  const bool standard = host_->CurrentGameMode() == GameManager::STANDARD_MODE;
  // In a standard match a local seat at 0 turns the view by 90, one at 90 by 0, and one at 270 by
  // 180, wrapped from -180.
  const float y = static_cast<float>(Wrap360(90 - (standard ? a : 0)));
  host_->SetGameScreenTargetRotation(engine::quaternion::Euler(90.0f, y, 0.0f));
  host_->SetStrikerRotation(engine::quaternion::Euler(0.0f, static_cast<float>(Wrap360(90 - a)), 0.0f));
  host_->ShowGameScreen();
}

void PlayerInfoScript::SetDiscType(DiscKind value) {
  _discType = value;
  if (playerInfoView != nullptr) playerInfoView->SetDiscType(value);
}

void PlayerInfoScript::SetPlayerName(std::string value) {
  playerName = std::move(value);
  if (playerInfoView != nullptr) playerInfoView->SetPlayerName(playerName);
}

// The event is raised even when the value is unchanged, and Mirror comes through here on each
// record update.
void PlayerInfoScript::SetScore(int value) {
  score = value;
  if (playerInfoView != nullptr) playerInfoView->SetScore(std::to_string(value));
  if (OnScoreUpdateEvent.HasSubscribers()) OnScoreUpdateEvent.Raise(value);
}

void PlayerInfoScript::SetMultiplier(int value) {
  multiplier = value;
  if (playerInfoView != nullptr) playerInfoView->SetMultiplier(std::to_string(value));
}

void PlayerInfoScript::SetFBId(std::string value) {
  // Mirror passes the id on every record update; stopping here keeps the view from being told to
  // set the same picture again.
  if (value == fbId) return;
  fbId = std::move(value);
  if (playerInfoView == nullptr) return;
  if (fbId.empty()) {
    playerInfoView->ShowDefaultDP();
  } else {
    playerInfoView->SetFBId(fbId);
  }
}

void PlayerInfoScript::SetIsQueenPotted(bool value) {
  isQueenPotted = value;
  if (playerInfoView != nullptr) playerInfoView->SetShowQueen(value);
}

void PlayerInfoScript::LeftAndWin() {
  if (playerInfoView != nullptr) playerInfoView->LeftAndWin();
}

// The list holds addresses of this object's own members. The seats cannot be copied, so neither
// can PlayerSeats, and the addresses stay valid for its lifetime.
PlayerSeats::PlayerSeats(SeatHost* host, const physics::CollisionScript* board)
    : PlayerInfo1(host),
      OpponentInfo1(host),
      PlayerInfo2(host),
      OpponentInfo2(host),
      board_(board),
      playersInfoList{&PlayerInfo1, &OpponentInfo1, &PlayerInfo2, &OpponentInfo2} {}

void PlayerSeats::Enter(const std::string& playerId, PlayerInfoScript& seat) {
  playerInfoDictionary[playerId] = &seat;
}

void PlayerSeats::AssignSeats(const online::ServerManager& server, const std::string& gameMode,
                              const WaitingPictures& waitingPictures) {
  // Cleared before the check for the local player: without one every lookup finds nothing, though
  // the seats keep their earlier records.
  playerInfoDictionary.clear();
  const auto& me = server.CurrentPlayer();
  if (me == nullptr) return;

  // Two seats are enough here: PlayerInfo2 and OpponentInfo2 are left as they were, and the
  // waiting pictures are not reported.
  if (gameMode == GameManager::ARCADE_MODE || server.Room().userCount() == 2) {
    PlayerInfo1.SetPlayerDataObject(me);
    Enter(me->id, PlayerInfo1);
    PlayerInfo1.PlayerID = me->id;
    if (const auto opponent = server.OpponentPlayer()) {
      OpponentInfo1.SetPlayerDataObject(opponent);
      Enter(opponent->id, OpponentInfo1);
      OpponentInfo1.PlayerID = opponent->id;
    }
    return;
  }

  PlayerInfo1.SetPlayerDataObject(me);
  Enter(me->id, PlayerInfo1);
  if (const auto& partner = server.PartnerPlayer()) {
    PlayerInfo2.SetPlayerDataObject(partner);
    Enter(partner->id, PlayerInfo2);
  }
  // Records are seated by list order, but the second seat's id comes from the first opponent's
  // PartnerPlayerId, so that id gets its entry even while the list holds a single opponent.
  const auto& opponents = server.OpponentPlayersList();
  if (!opponents.empty()) {
    for (std::size_t i = 0; i < opponents.size(); ++i) {
      (i == 1 ? OpponentInfo2 : OpponentInfo1).SetPlayerDataObject(opponents[i]);
    }
    Enter(opponents.front()->id, OpponentInfo1);
    // An opponent without a known partner enters no second seat: under "" it would take
    // the entry of an offline player, whose id is empty.
    const std::string& partnerId = opponents.front()->PartnerPlayerId;
    if (!partnerId.empty()) Enter(partnerId, OpponentInfo2);
  }
  // Runs after the seats are bound, because binding a record is what fills FBId().
  if (waitingPictures) {
    waitingPictures(
        {PlayerInfo1.FBId(), PlayerInfo2.FBId(), OpponentInfo1.FBId(), OpponentInfo2.FBId()});
  }
}

PlayerInfoScript* PlayerSeats::TurnPlayerInfo(const std::vector<std::string>& turnIndices,
                                              int turnIndex) const {
  // The sign is tested before the cast, since -1 would become a huge unsigned index.
  if (turnIndex < 0 || static_cast<std::size_t>(turnIndex) >= turnIndices.size()) return nullptr;
  const auto it = playerInfoDictionary.find(turnIndices[static_cast<std::size_t>(turnIndex)]);
  return it != playerInfoDictionary.end() ? it->second : nullptr;
}

// The map's transparent comparison lets a string_view be looked up without building a string. An
// unknown id and a seat without a record both give nullptr.
std::shared_ptr<online::PlayerObject> PlayerSeats::SeatRecord(std::string_view playerId) const {
  const auto it = playerInfoDictionary.find(playerId);
  return it != playerInfoDictionary.end() ? it->second->PlayerDataObject() : nullptr;
}

}  // namespace match
