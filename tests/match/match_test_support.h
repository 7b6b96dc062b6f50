// Fixtures for the match controller tests: the whole headless match (BuildMatchScene,
// synchronous physics) with a fixed seed, a scripted computer opponent, recorders for the
// turn report, and scripted shots on the real physics: a disc placed on the line from a
// baseline end to a corner pocket and struck head-on so that it drops, or the striker
// sent straight into a pocket (a foul).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "match/carrom_manager.h"
#include "match/game_manager.h"
#include "match/match_scene.h"
#include "match/offline_opponent.h"
#include "match/standard_carrom_format.h"
#include "online/server_manager.h"
#include "physics/board_definition.h"
#include "seat_test_support.h"
#include "shot/striker_script.h"

namespace match::testing {

using physics::DiscType;
using Body = physics::DiscPhysicsObjectScript;

/// The computer's turns, recorded; the test plays them.
class ScriptedOpponent : public OfflineOpponent {
 public:
  struct Turn {
    int prevTurnIndex, currentTurnIndex;
  };
  void TakeTurn(int prevTurnIndex, int currentTurnIndex) override {
    turns.push_back({prevTurnIndex, currentTurnIndex});
    pending = true;
  }
  void Stop() override { pending = false; }
  std::vector<Turn> turns;
  bool pending = false;
};

class RecordingRequests : public MatchRequests {
 public:
  void SendTurnCompleteData() override { ++sent; }
  int sent = 0;
};

/// Which end of which baseline a shot starts from, and the pocket it aims at.
struct Lane {
  engine::Vec3 start;   ///< striker centre, board frame
  engine::Vec3 pocket;  ///< pocket centre
};

class MatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const physics::BoardReadResult read = physics::LoadBoardDefinition(physics::DefaultBoardPath());
    ASSERT_TRUE(read.board) << read.error;
    scene = BuildMatchScene(*read.board, threadMode);
    carrom().refs.AIManager = &opponent;
    carrom().refs.requests = &requests;
    engine.Frame(0.0);  // Start
  }

  CarromManager& carrom() const { return *scene.carrom; }
  online::ServerManager& server() const { return *scene.server; }
  GameManager& root() const { return *scene.root; }
  BasicMatchDisplay& display() const { return *scene.display; }
  physics::CollisionScript& board() const { return *scene.board.world; }
  StandardCarromFormat* rules() const {
    return dynamic_cast<StandardCarromFormat*>(carrom().carromFormatManager().CurrentFormat());
  }
  online::RoomObject& room() const { return server().Room(); }
  online::PlayerObject& Player(int turnPosition) const {
    return *room().playersDictionary.Find(
        room().turnIndices[static_cast<std::size_t>(turnPosition)]);
  }

  /// One frame of exactly one fixed step.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(0.02);
  }
  void Seconds(float seconds) { Step(static_cast<int>(std::lround(seconds / 0.02f))); }

  /// Starts an offline match and runs it up to the first turn.
  void StartOffline(int players) {
    if (players == 2) {
      root().Offline2PlayersGame(false);
    } else {
      root().Offline4PlayersGame();
    }
    Seconds(1.0f);
  }

  /// The first body of `kind` on the board.
  Body& Free(DiscType kind) const {
    for (Body* d : board().Discs) {
      if (d->Type == kind && !d->IsPotted()) return *d;
    }
    ADD_FAILURE() << "no free body of kind " << static_cast<int>(kind);
    return *scene.board.striker;
  }

  /// The lane of a seat: from the end of its baseline towards the corner pocket beyond it.
  /// Seats turn the lane of seat 0 about the board centre.
  Lane SeatLane(int seatAngle) const {
    const engine::Vec3 spot = scene.board.strikerRangePoint1->transform().position();
    engine::Vec3 pocket = scene.board.pockets[2]->Position().ToVector3();  // the (-, -) corner
    engine::Vec3 start = spot;
    for (int a = 0; a < ((seatAngle / 90) % 4 + 4) % 4; ++a) {
      start = engine::Vec3(-start.z, start.y, start.x);
      pocket = engine::Vec3(-pocket.z, pocket.y, pocket.x);
    }
    return {start, pocket};
  }

  /// Places `target` on the lane short of the pocket and strikes it head-on so that it
  /// drops while the striker stops short of the pocket.
  void PotShot(Body& target, const Lane& lane) {
    const engine::Vec3 along = glm::normalize(lane.pocket - lane.start);
    const float gap = 0.6f;  // disc centre to pocket centre, board units
    const engine::Vec3 at = lane.pocket - along * gap;
    target.SetPosition(
        physics::FixVector3(engine::Vec3(at.x, target.Position().ToVector3().y, at.z)));
    const float reach = (scene.board.striker->Radius() + target.Radius()).ToFloat();
    const engine::Vec3 contact = at - along * reach;
    Strike(lane.start, engine::Vec3(contact.x, lane.start.y, contact.z), along * kPotSpeed);
  }

  /// Sends the striker alone into the lane's pocket.
  void FoulShot(const Lane& lane) {
    const engine::Vec3 along = glm::normalize(lane.pocket - lane.start);
    Strike(lane.start, lane.start + along * 10.0f, along * kFoulSpeed);
  }

  void Strike(engine::Vec3 start, engine::Vec3 contact, engine::Vec3 force) {
    scene.board.striker->SetPosition(physics::FixVector3(start));
    scene.striker->AddForce(physics::FixVector3(engine::Vec3(force.x, 0.0f, force.z)),
                            physics::FixVector3(contact), false);
  }

  /// Runs fixed steps until the running shot is decided; false when it never is.
  bool PlayToDecision(int limit = 3000) {
    for (int i = 0; i < limit && carrom().bForceApplied; ++i) {
      Step();
      board().WaitIdle();  // a worker-thread board finishes the step it was asked for
    }
    return !carrom().bForceApplied;
  }

  static constexpr float kPotSpeed = 0.6f;
  static constexpr float kFoulSpeed = 0.9f;

  physics::ThreadMode threadMode = physics::ThreadMode::Synchronous;  ///< set before SetUp
  FakeView views[4];  ///< seat panels; declared first so they outlive the scene
  engine::Engine engine{7};
  MatchScene scene;
  ScriptedOpponent opponent;
  RecordingRequests requests;
};

}  // namespace match::testing
