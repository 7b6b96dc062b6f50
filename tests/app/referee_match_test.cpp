// The game server's referee beside the game's own match: a whole headless match in which
// the computer plays every seat, each strike handed to a referee exactly as the shooter's
// device sends it (every body rounded to the transport form first). After each shot the
// game's board, once its rules have run (returned discs, the queen), agrees with the
// referee's, and the players' counters never claim more discs than the referee has off
// the board: so an honest device's turn reports are never refused.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

#include "app/match_app.h"
#include "engine/engine.h"
#include "match/carrom_manager.h"
#include "online/server_manager.h"
#include "server/game/referee.h"
#include "shot/striker_script.h"

namespace app {
namespace {

using nlohmann::json;
using physics::DiscType;

json Raw(const physics::FixVector3& v) {
  const engine::Vec3 raw = v.ToVector3Raw();
  return {{"x", raw.x}, {"y", raw.y}, {"z", raw.z}};
}

// The board as a device's disc list (what its strikes and turn reports carry).
json DiscList(const physics::CollisionScript& board) {
  auto lock = board.LockBodies();
  json list = json::array();
  for (const physics::DiscPhysicsObjectScript* body : board.Discs)
    list.push_back({{"position", Raw(body->Position())}, {"isPotted", body->IsPotted()}});
  return list;
}

// Why the room's counters claim more discs of a colour than the referee has off the
// board, as the server checks them; empty when they do not.
std::string CountersBeyondTheBoard(const online::RoomObject& room,
                                   const server::game::Referee& referee) {
  for (const std::string& id : room.turnIndices) {
    const auto player = room.playersDictionary.Find(id);
    if (player == nullptr) continue;
    int claimed = player->Score() + player->ExtraScore();
    if (room.turnIndices.size() == 4) {
      if (const auto partner = room.playersDictionary.Find(player->PartnerPlayerId))
        claimed += partner->Score();
    }
    const int potted = referee.Potted(player->DiscType);
    if (claimed > potted)
      return id + " claims " + std::to_string(claimed) + ", the referee has " +
             std::to_string(potted);
  }
  return {};
}

class RefereeBesideAMatch : public ::testing::TestWithParam<int> {};

TEST_P(RefereeBesideAMatch, AgreesWithTheGameAfterEveryShot) {
  engine::Engine engine(11);
  engine.input().SetScreenSize({540, 960});
  MatchAppOptions options;
  options.players = GetParam();
  options.autoplay = true;
  options.startMatch = true;
  options.threadMode = physics::ThreadMode::Synchronous;
  std::unique_ptr<MatchApp> app = BuildMatchApp(engine, options);
  ASSERT_NE(app, nullptr);
  engine.Frame(1.0 / 60);
  match::CarromManager& carrom = match::CarromManager::Instance();
  physics::CollisionScript& board = *carrom.refs.CollisionsController;
  shot::StrikerScript& striker = *carrom.refs.striker;
  online::ServerManager& server = *carrom.Server();

  std::string error;
  server::game::Referee referee(server::game::Referee::LoadBoard("", error));
  ASSERT_EQ(referee.CheckReport(DiscList(board)), "") << "the referee starts from the game's board";

  bool struck = false;
  bool decided = false;
  std::uint64_t stepsAtStrike = 0;
  engine::Subscription onStrike = striker.OnStrikeEvent.Subscribe([&] {
    // As the shooter's device does before it sends the strike.
    auto lock = board.LockBodies();
    for (physics::DiscPhysicsObjectScript* body : board.Discs)
      body->SetPosition(physics::FixVector3::TransportRoundTrip(body->Position()));
    struck = true;
    stepsAtStrike = board.StepsRun();
  });
  engine::Subscription onRest = carrom.OnDiscsCameToRestEvent.Subscribe([&] { decided = true; });

  int shots = 0, fouls = 0, returns = 0, queens = 0;
  bool pending = false;
  // The whole match, to its result.
  bool over = false;
  for (int frame = 0; frame < 60 * 60 * 30 && !over; ++frame) {
    engine.Frame(1.0 / 60);
    if (struck) {
      struck = false;
      // The strike came after the frame's steps: the board has not moved since.
      ASSERT_EQ(board.StepsRun(), stepsAtStrike);
      ASSERT_EQ(referee.PlayStrike(DiscList(board), Raw(striker.PhysicsObject()->Velocity()),
                                   Raw(board.CollisionPoint())),
                "")
          << "shot " << shots;
      pending = true;
    }
    if (decided && pending) {
      decided = false;
      pending = false;
      const json after = DiscList(board);
      ASSERT_EQ(referee.CheckReport(after), "") << "shot " << shots;
      const int pottedBefore = referee.Potted(DiscType::White) + referee.Potted(DiscType::Black) +
                               referee.Potted(DiscType::Queen);
      if (striker.PhysicsObject()->IsPotted()) ++fouls;
      if (referee.Potted(DiscType::Queen) > 0) ++queens;
      referee.TakeReturns(after);
      returns += pottedBefore - (referee.Potted(DiscType::White) + referee.Potted(DiscType::Black) +
                                 referee.Potted(DiscType::Queen));
      EXPECT_EQ(CountersBeyondTheBoard(server.Room(), referee), "") << "shot " << shots;
      ++shots;
      over = carrom.CurrentScreenName() == "RESULTS_SCREEN";
    }
  }
  EXPECT_TRUE(over) << "the match came to a result after " << shots << " shots";
  EXPECT_EQ(referee.Shots(), shots);
  EXPECT_GT(queens, 0) << "the queen was pocketed at some point";
  EXPECT_GT(returns, 0) << "the rules put pocketed bodies back (fouls, the queen)";
  // Say what the match went through, so a change of the seed that loses the foul shows.
  std::cout << GetParam() << " players: " << shots << " shots, " << fouls
            << " with the striker pocketed, " << queens << " ending with the queen pocketed, " << returns
            << " bodies returned\n";
}

INSTANTIATE_TEST_SUITE_P(TwoAndFourPlayers, RefereeBesideAMatch, ::testing::Values(2, 4));

}  // namespace
}  // namespace app
