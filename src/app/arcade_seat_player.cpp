#include "app/arcade_seat_player.h"

#include <fmt/format.h>

#include <utility>

#include "ai/ai_manager_script.h"
#include "engine/time.h"
#include "match/carrom_manager.h"
#include "online/server_manager.h"
#include "physics/collision_script.h"
#include "shot/shot_context.h"
#include "shot/striker_script.h"

namespace app {

namespace {
// Game seconds the board is on screen before the first shot: the game screen's camera
// flight ends by putting the striker on its baseline.
constexpr float kBoardSettleSeconds = 3.0f;
}  // namespace

ArcadeScores CurrentArcadeScores(const online::ServerManager& server) {
  ArcadeScores scores;
  if (const auto& own = server.CurrentPlayer()) scores.own = own->Score();
  if (const auto opponent = server.OpponentPlayer()) scores.opponent = opponent->Score();
  return scores;
}

ArcadeSeatPlayer::ArcadeSeatPlayer(match::CarromManager& carrom, ai::AIManagerScript& computer,
                                   const online::ServerManager& server,
                                   std::function<void(const std::string&)> out)
    : carrom_(carrom), computer_(computer), server_(server), out_(std::move(out)) {
  rested_ = carrom.OnDiscsCameToRestEvent.Subscribe([this] {
    if (!running_) return;
    running_ = false;
    ++shots_;
    std::size_t potted = 0;
    if (physics::CollisionScript* board = carrom_.refs.CollisionsController)
      potted = board->PottedDiscs().size();
    out_(fmt::format("arcade shot {}: potted {}; own score {}", shots_, potted,
                     CurrentArcadeScores(server_).own));
  });
  computer.shotDelivery = [this](const physics::FixVector3& force,
                                 const physics::FixVector3& point) {
    preparing_ = false;
    shot::StrikerScript* striker = carrom_.refs.striker;
    if (striker == nullptr || over) return;
    running_ = true;
    striker->AddForce(force, point, true);
  };
}

void ArcadeSeatPlayer::OnDestroy() {
  computer_.shotDelivery = nullptr;
}

bool ArcadeSeatPlayer::busy() const {
  // Only the board's flight in runs ahead of real time. The shots do not: both boards
  // play at once against the server's clock, and the other device replays each of this
  // board's shots in real time, so a board played faster would leave it behind.
  return onBoard_ && boardShownFor_ < kBoardSettleSeconds;
}

void ArcadeSeatPlayer::FixedUpdate() {
  onBoard_ = carrom_.CurrentScreenName() == shot::kGameScreen;
  if (!onBoard_) {
    boardShownFor_ = 0.0f;
    return;
  }
  if (boardShownFor_ < kBoardSettleSeconds) {
    boardShownFor_ += engine::Time::fixedDeltaTime();
    return;
  }
  if (over || preparing_ || running_ || carrom_.bForceApplied) return;
  // Both seats shoot freely in arcade games; the computer plays this board's next shot.
  preparing_ = true;
  computer_.TakeTurn(carrom_.PrevTurnIndex(), carrom_.CurrentTurnIndex());
}

}  // namespace app
