// MatchShotContext: the ShotContext of the match controller's striker and arrow. It
// answers from the controller (board, seats, turn, shot flags), its display (power slider,
// screen) and its replay recorder and strike sender. A separate object because the rule
// interface and the shot interface both name an operation Server().
// Dependencies: shot (ShotContext). Threads: main thread only.
#pragma once

#include <string>

#include "shot/shot_context.h"

namespace match {

class CarromManager;

class MatchShotContext : public shot::ShotContext {
 public:
  explicit MatchShotContext(CarromManager& manager) : manager_(manager) {}

  physics::CollisionScript* MainWorld() override;
  int CurrentPlayerAngle() const override;
  shot::StrikerAnchors StrikerDefaultPositions() const override;
  bool IsMyTurn() const override;
  void SetForceApplied(const physics::CollisionScript& world) override;
  physics::DiscPhysicsObjectScript* EmptyStriker() override;
  bool SliderEnabled() const override;
  bool StrikerPositionError() const override;
  void SetStrikerPositionError(bool value) override;
  engine::Event<>* OnGameScreenAnimationCompleteEvent() override;
  std::string CurrentScreen() const override;
  void OnForceApplied() override;
  shot::StrikeSender& Server() override;

 private:
  CarromManager& manager_;
};

}  // namespace match
