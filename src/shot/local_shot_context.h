// LocalShotContext: a ShotContext that keeps every answer in plain fields, for tests,
// tools and the sandbox, where no match controller, match display or screen navigation
// exists. It reads the seat anchors from a built board scene and owns the spare body the
// preview uses for its after-contact lines.
// Dependencies: engine (GameObject, Event), physics (BoardScene, bodies), shot (ShotContext).
// Threads: main thread only.
#pragma once

#include <string>

#include "engine/event.h"
#include "physics/board_scene.h"
#include "shot/shot_context.h"

namespace shot {

class LocalShotContext : public ShotContext {
 public:
  /// Anchors and the main board from `scene`; a spare striker is created beside the board
  /// (outside every world) with the scene's striker radius and mass.
  explicit LocalShotContext(const physics::BoardScene& scene);

  physics::CollisionScript* MainWorld() override { return world; }
  int CurrentPlayerAngle() const override { return seatAngle; }
  StrikerAnchors StrikerDefaultPositions() const override { return anchors; }
  bool IsMyTurn() const override { return isMyTurn; }
  void SetForceApplied(const physics::CollisionScript& w) override;
  physics::DiscPhysicsObjectScript* EmptyStriker() override { return emptyStriker; }
  bool SliderEnabled() const override { return sliderEnabled; }
  bool StrikerPositionError() const override { return strikerPositionError; }
  void SetStrikerPositionError(bool value) override { strikerPositionError = value; }
  engine::Event<>* OnGameScreenAnimationCompleteEvent() override { return &animationComplete; }
  std::string CurrentScreen() const override { return currentScreen; }
  void OnForceApplied() override { ++forcesApplied; }
  StrikeSender& Server() override { return sender != nullptr ? *sender : ShotContext::Server(); }

  physics::CollisionScript* world = nullptr;
  StrikerAnchors anchors;
  int seatAngle = 0;
  bool isMyTurn = true;
  bool sliderEnabled = true;
  bool strikerPositionError = false;
  std::string currentScreen = kGameScreen;
  StrikeSender* sender = nullptr;  ///< null: nothing is sent
  physics::DiscPhysicsObjectScript* emptyStriker = nullptr;
  engine::Event<> animationComplete;
  bool bForceApplied = false;                ///< a shot started on the main board
  bool bArcadeOpponentForceApplied = false;  ///< a shot started on another board
  int forcesApplied = 0;                     ///< replay notifications received
};

}  // namespace shot
