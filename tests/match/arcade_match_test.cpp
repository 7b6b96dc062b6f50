// An arcade match on the whole headless match with both boards on worker threads: this
// device's shots, sent as the game sends them, replayed on the opponent's board as the
// other device replays them, at the same time as this device's next shot. What each
// device counts for a player is the same: scores, multipliers and the boards themselves.
#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "match/arcade_carrom_format.h"
#include "match/carrom_manager.h"
#include "match/game_manager.h"
#include "match/match_scene.h"
#include "online/player_object.h"
#include "online/server_manager.h"
#include "physics/board_definition.h"
#include "shot/strike_sender.h"
#include "shot/striker_script.h"

namespace match::testing {
namespace {

using physics::DiscType;
using Body = physics::DiscPhysicsObjectScript;

struct Sent {
  engine::Vec3 striker, contact, force;
  std::vector<shot::DiscPositionAndPotStatus> positions;
};

class CapturedStrikes : public shot::StrikeSender {
 public:
  void SendStrikeData(engine::Vec3 s, engine::Vec3 c, engine::Vec3 f,
                      const std::vector<shot::DiscPositionAndPotStatus>& positions, bool) override {
    sent.push_back({s, c, f, positions});
  }
  void UpdateAimPosition(engine::Vec3, engine::Vec3, bool) override {}
  std::vector<Sent> sent;
};

class ArcadeMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    const physics::BoardReadResult read = physics::LoadBoardDefinition(physics::DefaultBoardPath());
    ASSERT_TRUE(read.board) << read.error;
    MatchSceneServices services;
    services.opponentBoard = true;
    scene = BuildMatchScene(*read.board, physics::ThreadMode::Worker, services);
    ASSERT_NE(scene.opponentBoard.world, nullptr);
    scene.carrom->refs.strikeSender = &strikes;
    engine.Frame(0.0);
    scene.server->OfflineRoom2Players();
    scene.root->SetCurrentGameMode("ARCADE_MODE");
    scene.carrom->Seats().AssignSeats(*scene.server, "ARCADE_MODE");
    ASSERT_NE(
        dynamic_cast<ArcadeCarromFormat*>(scene.carrom->carromFormatManager().CurrentFormat()),
        nullptr);
  }

  CarromManager& carrom() const { return *scene.carrom; }
  physics::CollisionScript& own() const { return *scene.board.world; }
  physics::CollisionScript& theirs() const { return *scene.opponentBoard.world; }

  /// This device's shot from the end of its baseline: with a target, the target moved
  /// onto the line into the corner pocket beyond and struck head-on so that it drops;
  /// without one, a strike turned `sideways` from that line.
  void Shoot(Body* target, float sideways, float speed) {
    const engine::Vec3 start = scene.board.strikerRangePoint1->transform().position();
    const engine::Vec3 pocket = scene.board.pockets[2]->Position().ToVector3();
    engine::Vec3 along = glm::normalize(engine::Vec3(pocket.x - start.x, 0.0f, pocket.z - start.z));
    along = glm::normalize(along + engine::Vec3(-along.z, 0.0f, along.x) * sideways);
    engine::Vec3 contact = start + along * 10.0f;
    if (target != nullptr) {
      const engine::Vec3 at = pocket - along * 0.6f;
      target->SetPosition(
          physics::FixVector3(engine::Vec3(at.x, target->Position().ToVector3().y, at.z)));
      contact = at - along * (scene.board.striker->Radius() + target->Radius()).ToFloat();
      contact.y = start.y;
    }
    scene.board.striker->SetPosition(physics::FixVector3(start));
    scene.striker->AddForce(physics::FixVector3(along * speed), physics::FixVector3(contact), true);
  }
  /// The opponent's device receives `shot` and plays it on its small board.
  void Replay(const Sent& shot) {
    std::vector<shot::DiscPositionAndPotStatus> positions = shot.positions;
    carrom().OnStrikeEvent(shot.striker, shot.contact, shot.force, positions);
  }
  bool Running() const { return carrom().bForceApplied || carrom().bArcadeOpponentForceApplied; }
  bool PlayToRest(int limit = 6000) {
    for (int i = 0; i < limit && Running(); ++i) {
      engine.Frame(0.02);
      own().WaitIdle();
      theirs().WaitIdle();
    }
    return !Running();
  }
  Body* FreeDisc(DiscType kind) const {
    for (Body* d : own().Discs)
      if (d->Type == kind && !d->IsPotted()) return d;
    return nullptr;
  }
  online::PlayerObject& Record(const PlayerInfoScript& seat) const {
    return *scene.server->Room().playersDictionary.Find(seat.PlayerID);
  }

  engine::Engine engine{7};
  MatchScene scene;
  CapturedStrikes strikes;
  std::vector<int> scoreAfter;  ///< this device's score after each of its shots
};

TEST_F(ArcadeMatch, ANewMatchStartsBothBoardsFull) {
  for (physics::CollisionScript* board : {&own(), &theirs()}) {
    board->Discs[0]->SetIsPotted(true);
    board->Discs[1]->SetPosition(physics::FixVector3(engine::Vec3(1.0f, 0.0f, 1.0f)));
  }
  carrom().OnGameStarted(scene.server->Room());
  for (physics::CollisionScript* board : {&own(), &theirs()}) {
    EXPECT_FALSE(board->Discs[0]->IsPotted());
    EXPECT_EQ(board->Discs[1]->Position(), board->Discs[1]->OriginalPosition());
  }
  EXPECT_TRUE(scene.display->SliderEnabled()) << "both players shoot freely";
}

TEST_F(ArcadeMatch, TheOpponentsBoardCountsWhatThisDeviceCountedShotForShot) {
  struct Plan {
    DiscType target;  // Striker: no disc placed, a free shot
    float sideways, speed;
  };
  const std::vector<Plan> plan = {
      {DiscType::White, 0, 0.6f},       {DiscType::Black, 0, 0.6f},
      {DiscType::Queen, 0, 0.6f},       {DiscType::Striker, 0.15f, 1.0f},
      {DiscType::Striker, -0.2f, 1.0f}, {DiscType::White, 0, 0.6f},
      {DiscType::Striker, 1.0f, 0.05f}};
  const PlayerInfoScript& self = carrom().Seats().PlayerInfo1;
  const PlayerInfoScript& other = carrom().Seats().OpponentInfo1;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "shot " << i);
    Body* target = plan[i].target == DiscType::Striker ? nullptr : FreeDisc(plan[i].target);
    Shoot(target, plan[i].sideways, plan[i].speed);
    ASSERT_EQ(strikes.sent.size(), i + 1);
    // The other device plays the shot before this one while this one runs here.
    if (i > 0) Replay(strikes.sent[i - 1]);
    ASSERT_TRUE(PlayToRest());
    if (i > 0) {
      EXPECT_EQ(other.Score(), scoreAfter.back()) << "replayed shot " << i - 1;
    }
    scoreAfter.push_back(self.Score());
  }
  Replay(strikes.sent.back());
  ASSERT_TRUE(PlayToRest());

  EXPECT_GE(self.Score(), 1 + 1 + 2 * 2) << "the first three pockets raise the multiplier";
  EXPECT_EQ(other.Score(), self.Score());
  EXPECT_EQ(Record(other).Score(), Record(self).Score());
  EXPECT_EQ(Record(other).Multiplier(), Record(self).Multiplier());
  // Both boards end in the very same state; only this device's striker went back to
  // its seat, ready for the next shot.
  ASSERT_EQ(own().Discs.size(), theirs().Discs.size());
  for (std::size_t i = 0; i < own().Discs.size(); ++i) {
    if (own().Discs[i]->Type == DiscType::Striker) continue;
    EXPECT_EQ(own().Discs[i]->Position(), theirs().Discs[i]->Position()) << "body " << i;
    EXPECT_EQ(own().Discs[i]->IsPotted(), theirs().Discs[i]->IsPotted()) << "body " << i;
  }
  EXPECT_TRUE(carrom().isMyTurn || scene.display->SliderEnabled()) << "controls stay on";
}

// The server's clock ends the match while a shot runs on each board: what they pocket from
// then on scores for nobody, so the scores the server settles are the ones that stand. The
// next match scores again.
TEST_F(ArcadeMatch, ShotsStillRunningWhenTheMatchEndsScoreNothingOnEitherBoard) {
  const PlayerInfoScript& self = carrom().Seats().PlayerInfo1;
  const PlayerInfoScript& other = carrom().Seats().OpponentInfo1;
  Shoot(FreeDisc(DiscType::White), 0, 0.6f);
  ASSERT_EQ(strikes.sent.size(), 1u);
  Replay(strikes.sent.back());
  carrom().EndArcadeMatch();
  ASSERT_TRUE(PlayToRest());
  EXPECT_EQ(self.Score(), 0);
  EXPECT_EQ(other.Score(), 0);
  EXPECT_EQ(Record(self).Score(), 0);

  // The same shot in the next match scores: the first one did pocket its disc.
  carrom().OnGameStarted(scene.server->Room());
  EXPECT_FALSE(carrom().ArcadeMatchOver());
  Shoot(FreeDisc(DiscType::White), 0, 0.6f);
  Replay(strikes.sent.back());
  ASSERT_TRUE(PlayToRest());
  EXPECT_EQ(self.Score(), 1);
  EXPECT_EQ(other.Score(), 1);
}

}  // namespace
}  // namespace match::testing
