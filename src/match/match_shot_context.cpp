// MatchShotContext: the shot's questions answered by the match controller.
#include "match/match_shot_context.h"

#include "match/carrom_manager.h"

namespace match {

physics::CollisionScript* MatchShotContext::MainWorld() {
  return manager_.refs.CollisionsController;
}

// The striker always plays from this device's player's seat; the board view turns with it.
int MatchShotContext::CurrentPlayerAngle() const {
  // Read through Angle(), not the stored value, so the striker gets 0 in arcade matches and
  // outside the game and waiting screens.
  return manager_.seats_->PlayerInfo1.Angle();
}

shot::StrikerAnchors MatchShotContext::StrikerDefaultPositions() const {
  return manager_.strikerDefaultPositions_;
}

bool MatchShotContext::IsMyTurn() const {
  return manager_.isMyTurn;
}

// The world is told apart by address: the pointer that MainWorld() returns marks a shot on the
// main board, and a different world marks the arcade opponent's. The flags are only raised here,
// not cleared.
void MatchShotContext::SetForceApplied(const physics::CollisionScript& world) {
  if (&world == manager_.refs.CollisionsController) {
    manager_.bForceApplied = true;
  } else {
    manager_.bArcadeOpponentForceApplied = true;
  }
}

physics::DiscPhysicsObjectScript* MatchShotContext::EmptyStriker() {
  return manager_.refs.EmptyStriker;
}

bool MatchShotContext::SliderEnabled() const {
  return manager_.Display().SliderEnabled();
}

bool MatchShotContext::StrikerPositionError() const {
  return manager_.Display().StrikerPositionError();
}

void MatchShotContext::SetStrikerPositionError(bool value) {
  manager_.Display().SetStrikerPositionError(value);
}

engine::Event<>* MatchShotContext::OnGameScreenAnimationCompleteEvent() {
  return manager_.Display().OnGameScreenAnimationCompleteEvent();
}

std::string MatchShotContext::CurrentScreen() const {
  return manager_.Display().CurrentScreenName();
}

// The recorder is optional; without one the shot goes on unrecorded.
void MatchShotContext::OnForceApplied() {
  if (manager_.refs.recorder != nullptr) manager_.refs.recorder->OnForceApplied();
}

// The sender is looked up on each call, so one put into refs later is picked up. The base call
// must stay qualified: a plain Server() would dispatch back here and never return.
shot::StrikeSender& MatchShotContext::Server() {
  if (manager_.refs.strikeSender != nullptr) return *manager_.refs.strikeSender;
  return ShotContext::Server();
}

}  // namespace match
