// ArcadeCarromFormat and ArcadeFormatPlayer: the run, the multiplier, the scores, the
// popups and status messages, and the refill of a cleared board.
#include "match/arcade_carrom_format.h"

#include <fmt/format.h>

#include <algorithm>

#include "match/player_info_script.h"
#include "online/player_object.h"

namespace match {

namespace {
// Points popups never change speed; the argument is kept for the popup's interface.
constexpr float kPopupSpeed = 1.0f;
}  // namespace

ArcadeFormatPlayer::ArcadeFormatPlayer(ArcadeRulesContext& context, physics::CollisionScript* board,
                                       bool mainBoard)
    : collisionController(board), context_(context), mainBoard_(mainBoard) {}

std::shared_ptr<online::PlayerObject> ArcadeFormatPlayer::Record() const {
  return context_.RoomRecord(GetPlayerInfo().PlayerID);
}

// A record still holding 0 or 1 counts as 1, so scores are never multiplied by zero.
int ArcadeFormatPlayer::GetMultiplier() const {
  const auto record = Record();
  if (record == nullptr || record->Multiplier() < 2) return 1;
  return record->Multiplier();
}

// Without a room record the value is dropped and GetMultiplier keeps answering 1.
void ArcadeFormatPlayer::UpdateMultiplier(int value) {
  if (const auto record = Record()) record->SetMultiplier(value);
}

// The only place that clears consecutiveCount; a multiplier step clears just multiplierCounter, so
// the run itself goes on.
void ArcadeFormatPlayer::ResetMultiplier() {
  consecutiveCount = 0;
  multiplierCounter = 0;
  UpdateMultiplier(1);
}

void ArcadeFormatPlayer::Message(const std::string& text, int bgId) const {
  // Only this device's player reads about his own run.
  if (mainBoard_) context_.SetArcadeStatusMessage(text, bgId, false);
}

// The seat's score is the base of the sum and the record receives the same total, so the two
// cannot drift apart through separate additions.
void ArcadeFormatPlayer::AddScore(int points) {
  PlayerInfoScript& seat = GetPlayerInfo();
  const int score = seat.Score() + points;
  seat.SetScore(score);
  if (const auto record = Record()) record->SetScore(score);
}

// From a fresh run, three white discs score 1, 1 and 2: the third finds old at 2, reaches the
// limit of 3 and raises the multiplier before the points are added. The fourth starts the next
// step with multiplierCounter at 1 and also scores 2.
void ArcadeFormatPlayer::OnPotted(Body& disc, bool /*isMyTurn*/, physics::CollisionScript& board) {
  const int old = multiplierCounter;
  const int oldCount = consecutiveCount;
  previousDiscType = disc.Type;
  ++consecutiveCount;
  ++multiplierCounter;

  if (disc.Type == DiscType::Striker) {
    // The reset comes before the popup so that its text reads the new multiplier, "X 1".
    ResetMultiplier();
    context_.AddPointsTextPopup(disc, fmt::format("X {}", GetMultiplier()), board, 1, false, true,
                                kPopupSpeed);
    Message("Striker Potted", 0);
    Message("Multiplier Reset", 0);
  } else if (old + 1 >= MULTIPLIER_LIMIT) {
    multiplierCounter = 0;
    UpdateMultiplier(GetMultiplier() + 1);
    const int multiplier = GetMultiplier();
    context_.AddPointsTextPopup(disc, fmt::format("X {}", multiplier), board, 2, true, false,
                                kPopupSpeed);
    Message("3 Consecutive Shots", 1);
    Message("Multiplier +1", 1);
    Message(fmt::format("Multipler X {}", multiplier), 1);
  } else if (oldCount == 1) {
    // True only for the second pocket of a run, because consecutiveCount keeps growing across
    // multiplier steps.
    Message("Consecutive Shots", 1);
  }

  // Read after the branches above, so a pocket that completes a step already scores at the raised
  // multiplier.
  const int m = GetMultiplier();
  context_.AddArcadeWave(disc, board);
  // Zero after a striker or a completed step, which have shown their "X" popup already. Otherwise
  // it is 1 or 2, giving background 0 or 1; the number shown is progress towards the step, not
  // points.
  if (multiplierCounter > 0) {
    context_.AddPointsTextPopup(disc, fmt::format("+{}", multiplierCounter), board,
                                multiplierCounter - 1, false, false, kPopupSpeed);
  }

  switch (disc.Type) {
    case DiscType::White:
    case DiscType::Black:
      AddScore(m);
      break;
    case DiscType::Queen:
      AddScore(2 * m);
      break;
    case DiscType::Striker:
      ResetMultiplier();
      break;
    // Scores nothing, yet it has already been counted into the run above.
    case DiscType::Jammer:
      break;
  }
}

void ArcadeFormatPlayer::CheckForTurn(const std::vector<Body*>& PottedDiscs, bool& /*isMyTurn*/,
                                      physics::CollisionScript& board) {
  if (PottedDiscs.empty()) {
    // The messages appear only when there was a run or a multiplier to lose; repeated misses stay
    // silent.
    if (GetMultiplier() > 1 || consecutiveCount > 0) {
      Message("No Disk Potted", 0);
      Message("Multiplier Reset", 0);
    }
    ResetMultiplier();
  }
  ResetIfAllPotted(board);
}

bool ArcadeFormatPlayer::ResetIfAllPotted(physics::CollisionScript& board) {
  {
    // The lock covers only the scan and is released at the end of this block, before Reset is
    // called. A board holding no scoring discs at all also counts as cleared.
    auto lock = board.LockBodies();
    const bool cleared = std::all_of(board.Discs.begin(), board.Discs.end(), [](const Body* d) {
      return d->Type == DiscType::Striker || d->Type == DiscType::Jammer || d->IsPotted();
    });
    if (!cleared) return false;
  }
  board.Reset();
  return true;
}

ArcadeCarromFormat::ArcadeCarromFormat(ArcadeRulesContext& context)
    : currentPlayer(context, context.CollisionsController(), true),
      opponentPlayer(context, context.OpponentCollisionController(), false) {}

// Boards are matched by address. A player whose board is nullptr never matches, so events from an
// unknown board are ignored by the callers.
ArcadeFormatPlayer* ArcadeCarromFormat::PlayerOf(const physics::CollisionScript& board) {
  if (&board == currentPlayer.collisionController) return &currentPlayer;
  if (&board == opponentPlayer.collisionController) return &opponentPlayer;
  return nullptr;
}

void ArcadeCarromFormat::CheckForTurn(const std::vector<Body*>& PottedDiscs, bool& isMyTurn,
                                      physics::CollisionScript& board) {
  if (ArcadeFormatPlayer* player = PlayerOf(board)) {
    bool untouched = false;  // the player's decision never hands out a turn
    player->CheckForTurn(PottedDiscs, untouched, board);
  }
  (void)isMyTurn;
}

void ArcadeCarromFormat::OnPotted(Body& disc, bool /*isMyTurn*/, physics::CollisionScript& board) {
  if (ArcadeFormatPlayer* player = PlayerOf(board)) player->OnPotted(disc, false, board);
}

}  // namespace match
