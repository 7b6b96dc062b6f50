// CarromManager: the game server's events (match start, rejoin, sync, another device's
// shot and aim, a leaver, the players list, a new connection).
#include <cmath>

#include "engine/log.h"
#include "engine/transform.h"
#include "match/carrom_manager.h"
#include "match/game_manager.h"
#include "online/server_manager.h"
#include "shot/arrow_script.h"
#include "shot/striker_script.h"

namespace match {

namespace {

constexpr std::string_view kTag = "MATCH";

}  // namespace

// Two sources feed the handlers, the room's ServerManager and refs.serverEvents, and either may be
// absent without stopping the other's subscriptions. The handles are gathered in subscriptions_.
void CarromManager::SubscribeServerEvents() {
  if (online::ServerManager* server = Server()) {
    // Another device's strike that arrives while this board still plays the shot before
    // it (its shooter pocketed and went on at once) waits, with its room records, until
    // this board rests.
    server->SetStrikeGate([this] { return bForceApplied; });
    subscriptions_ += server->OnGameStartEvent.Subscribe(
        [this](online::RoomObject& room) { OnGameStarted(room); });
    subscriptions_ +=
        server->OnPlayersListUpdatedEvent.Subscribe([this] { OnPlayersListUpdated(); });
  }
  MatchServerEvents* events = refs.serverEvents;
  if (events == nullptr) return;
  subscriptions_ += events->OnGameRejoinedEvent.Subscribe(
      [this](online::RoomObject& room, const Positions& p) { OnGameRejoined(room, p); });
  subscriptions_ += events->OnGameRejoinedErrorEvent.Subscribe([this] { OnGameRejoinedError(); });
  subscriptions_ +=
      events->OnStrikeEvent.Subscribe([this](engine::Vec3 s, engine::Vec3 c, engine::Vec3 f,
                                             const Positions& p) { OnStrikeEvent(s, c, f, p); });
  subscriptions_ += events->OnAimPositionUpdate.Subscribe(
      [this](engine::Vec3 p, engine::Vec3 d) { OnAimPositionUpdate(p, d); });
  subscriptions_ += events->OnTurnUpdateEvent.Subscribe(
      [this](const std::string& id) { HandleOnTurnUpdate(id); });
  subscriptions_ += events->On4PlayersOtherPlayerLeft.Subscribe(
      [this](const std::string& id) { On4PlayersOtherPlayerLeft(id); });
  subscriptions_ += events->SyncDataEvent.Subscribe(
      [this](const Positions& p, const std::string& id) { HandleSyncDataDelegate(p, id); });
  subscriptions_ += events->OnConnectedEvent.Subscribe([this] { HandleOnConnectedDelegate(); });
  subscriptions_ +=
      events->OnDisconnectedEvent.Subscribe([this] { HandleOnDisconnectedDelegate(); });
}

void CarromManager::OnGameStarted(online::RoomObject& room) {
  arcadeMatchOver_ = false;
  SetAngle();
  if (!IsTutorialMode && refs.CollisionsController != nullptr) refs.CollisionsController->Reset();
  if (!IsStandardMode()) {
    // The opponent's board starts full too, not as the last arcade match left it.
    if (IsArcadeMode() && refs.OpponentCollisionController != nullptr)
      refs.OpponentCollisionController->Reset();
    SetTurnStandardMode(true, false);  // arcade: both players shoot freely
    return;
  }
  if (const online::ServerManager* server = Server();
      server != nullptr && server->CurrentPlayer()) {
    const bool white = server->CurrentPlayer()->DiscType == physics::DiscType::White;
    Display().ShowDiscPopup(std::string("Your Disc Is ") + (white ? "White" : "Black"),
                            white ? "WHITE_DISC" : "BLACK_DISC");
    StopTimer(discPopupTimer_);
    discPopupTimer_ = StartTimer(kDiscPopupSeconds, [this] { Display().HideDiscPopup(); });
  }
  const std::string firstId = TurnId(room);
  // The flag is set either way: a match that opens on the opponent's turn must not keep
  // the previous match's "my turn".
  SetTurnStandardMode(TurnValueFor(firstId), true);
  StopTimer(firstTurnTimer_);
  firstTurnTimer_ = StartTimer(kFirstTurnDelay, [this, firstId] { ResetCounter(firstId); });
}

// Positions are matched to bodies by index alone, so the sender's list must be in the order of
// Discs. The rejoin and sync handlers both pause the board around this call.
void CarromManager::PlaceBodies(const Positions& positions, bool setVisibility) {
  physics::CollisionScript* board = refs.CollisionsController;
  if (board == nullptr) return;
  // Held until the function returns, so code that takes the same lock never meets a half-placed
  // board.
  const auto lock = board->LockBodies();
  // With 10 positions for 12 bodies, n is 10 and the last two bodies are left untouched; surplus
  // positions are ignored.
  const std::size_t n = std::min(positions.size(), board->Discs.size());
  for (std::size_t i = 0; i < n; ++i) {
    Body* body = board->Discs[i];
    // An empty slot still uses up its index, which keeps the later positions aligned with their
    // bodies.
    if (body == nullptr) continue;
    // Speed left from an interrupted shot would carry the body away from its new place as soon as
    // the board resumes.
    body->SetVelocity(physics::FixVector3());
    body->SetPosition(physics::FixVector3::FromRaw(positions[i].Position));
    body->SetIsPotted(positions[i].isPotted);
    // A jammer's visibility is left as it is, though its position and potted flag are still
    // updated.
    if (setVisibility && body->Type != physics::DiscType::Jammer) {
      body->SetVisible(!positions[i].isPotted);
    }
  }
}

void CarromManager::OnGameRejoined(online::RoomObject& room, const Positions& positions) {
  arcadeMatchOver_ = false;
  SetAngle();
  physics::CollisionScript* board = refs.CollisionsController;
  if (board != nullptr) {
    board->Reset();
    board->Pause(true);
    PlaceBodies(positions, false);  // bodies past a short list keep their places
    board->Pause(false);
  }
  if (!IsStandardMode()) {
    SetTurnStandardMode(true, false);
    return;
  }
  SetTurnStandardMode(TurnValueFor(TurnId(room)), true);
}

void CarromManager::OnGameRejoinedError() {
  Display().ShowScreen("LOBBY_SCREEN");
}

void CarromManager::HandleSyncDataDelegate(const Positions& positions, const std::string& turnId) {
  physics::CollisionScript* board = refs.CollisionsController;
  // Placement goes by index, so one missing entry could shift all that follow: 20 positions for 21
  // bodies place none. With no board, both branches are skipped and only the turn is applied.
  if (board != nullptr && positions.size() != board->Discs.size()) {
    // A board that does not match ours body for body cannot be applied in part; the turn
    // it carries still holds, or this device would wait on a turn that has passed.
    engine::log::Warning(kTag, "sync positions skipped: {} positions for {} bodies",
                         positions.size(), board->Discs.size());
  } else if (board != nullptr) {
    board->Pause(true);
    PlaceBodies(positions, true);
    board->Pause(false);
  }
  SetTurnStandardMode(TurnValueFor(turnId), true);
  ResetCounter(turnId);
}

// In standard mode the strike is replayed on the shared main board with its values unchanged. In
// arcade it is replayed on the opponent's own board, after conversion to that board's frame. Other
// modes ignore it.
void CarromManager::OnStrikeEvent(engine::Vec3 strikerPosition, engine::Vec3 collisionPoint,
                                  engine::Vec3 force, const Positions& positions) {
  if (IsStandardMode()) {
    if (refs.striker != nullptr && refs.CollisionsController != nullptr) {
      refs.striker->OnStrike(strikerPosition, collisionPoint, force, positions,
                             *refs.CollisionsController);
    }
    return;
  }
  if (!IsArcadeMode()) return;
  physics::CollisionScript* opponent = refs.OpponentCollisionController;
  physics::CollisionScript* main = refs.CollisionsController;
  const Body* queen = QueenDisc();
  // The original scale is a divisor below, so zero is ruled out here along with the missing
  // objects.
  if (opponent == nullptr || main == nullptr || queen == nullptr ||
      opponent->QueenDisc == nullptr || refs.opponentStriker == nullptr ||
      opponent->OriginalScaleX() == 0.0f) {
    return;
  }
  // From the main board's frame into the opponent's smaller board.
  physics::FixVector3 p = physics::FixVector3::FromRaw(strikerPosition) - queen->OriginalPosition();
  // The striker's offset from the queen's start shrinks with the board. With the queen's start at
  // x 1, a striker at 5 is 4 away; a scale of 0.5 against an original 1 makes that 2, and an
  // opponent's queen at 10 puts the striker at 12.
  p = p * physics::Fixed(opponent->transform().localScale().x / opponent->OriginalScaleX());
  const engine::Vec3 mapped = (opponent->QueenDisc->Position() + p).ToVector3();
  const engine::Vec3 moved =
      collisionPoint + (opponent->OriginalPosition() - main->OriginalPosition());
  refs.opponentStriker->OnStrike(mapped, moved, force, positions, *opponent);
}

void CarromManager::OnAimPositionUpdate(engine::Vec3 position, engine::Vec3 direction) {
  if (bForceApplied) return;  // this board's shot is running
  if (IsArcadeMode()) {
    if (refs.opponentStriker != nullptr && refs.opponentStriker->PhysicsObject() != nullptr) {
      refs.opponentStriker->PhysicsObject()->SetPosition(physics::FixVector3::FromRaw(position));
    }
    return;
  }
  // On this player's own turn the striker follows local input, so a late remote aim must not move
  // it.
  if (isMyTurn || refs.striker == nullptr || refs.striker->PhysicsObject() == nullptr) return;
  refs.striker->PhysicsObject()->SetPosition(physics::FixVector3::FromRaw(position));
  const engine::Vec3 d = physics::FixVector3::FromRaw(direction).ToVector3();
  if (refs.Arrow != nullptr) {
    // atan2 needs no unit vector and copes with a zero x: direction (1, 0, 1) gives 45 degrees and
    // (0, 0, 1) gives 90.
    refs.Arrow->SetRotation(std::atan2(d.z, d.x) * engine::math::kRad2Deg);
    refs.Arrow->LineDrawing(false);
  }
}

// Only a leaver who holds the turn matters here. With turn order A, B, C, D and turnIndex 1, B
// leaving passes the turn on, while C leaving returns early.
void CarromManager::On4PlayersOtherPlayerLeft(const std::string& playerId) {
  online::ServerManager* server = Server();
  if (server == nullptr) return;
  online::RoomObject& room = server->Room();
  const int index = room.turnIndex;
  if (index < 0 || static_cast<std::size_t>(index) >= room.turnIndices.size() ||
      room.turnIndices[static_cast<std::size_t>(index)] != playerId) {
    return;  // not the leaver's turn: nothing changes
  }
  // This writes into the server's own room, before the turn handler and the request run, so both
  // start from the new turn.
  room.turnIndex = server->turnNextIndex(index, 1);
  HandleOnTurnUpdate(room.turnIndices[static_cast<std::size_t>(room.turnIndex)]);
  // Without a request sender the turn has still moved on this device; only the message is skipped.
  if (refs.requests != nullptr) refs.requests->SendTurnCompleteData();
}

// Seats are assigned again from the server's current state, not patched for the one player who
// came or went.
void CarromManager::OnPlayersListUpdated() {
  if (const online::ServerManager* server = Server()) {
    seats_->AssignSeats(*server, CurrentGameMode());
  }
}

// Only the bodies are reset; the turn and the seats stay as they are until their own events
// arrive.
void CarromManager::HandleOnConnectedDelegate() {
  if (refs.CollisionsController != nullptr) refs.CollisionsController->Reset();
}

}  // namespace match
