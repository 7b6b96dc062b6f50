// The computer opponent wired to the controller as the app wires it: every turn that is
// not this device's player's goes to it, it plays through the striker, and the controller
// decides its shots until the turn comes back or the match ends.
#include <gtest/gtest.h>

#include "ai/ai_manager_script.h"
#include "ai/computer_opponent.h"
#include "engine/game_object.h"
#include "match_test_support.h"

namespace match::testing {
namespace {

class MatchWithComputer : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    computer = &ai::AddComputerOpponent(carrom(), *scene.striker, *scene.arrow);
    strikes = scene.striker->OnStrikeEvent.Subscribe([this] { ++struck; });
  }

  /// Plays until this device's player has the turn again or the match is over.
  bool ComputerPlays(float seconds = 120.0f) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) {
      if (carrom().isMyTurn && !carrom().bForceApplied) return true;
      if (!display().results.empty()) return true;
      Step();
    }
    return false;
  }

  ai::AIManagerScript* computer = nullptr;
  engine::Subscription strikes;
  int struck = 0;
};

TEST_F(MatchWithComputer, TheComputerPlaysItsTurnsAndHandsTheTurnBack) {
  StartOffline(2);
  for (int round = 0; round < 3 && display().results.empty(); ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(carrom().isMyTurn);
    // A soft push that reaches nothing: an empty shot passes the turn.
    const int before = struck;
    Strike(SeatLane(0).start, SeatLane(0).start, engine::Vec3(0.0f, 0.0f, 0.05f));
    ASSERT_TRUE(PlayToDecision());
    ASSERT_FALSE(carrom().isMyTurn);
    ASSERT_TRUE(ComputerPlays()) << "the computer's turn never ended";
    EXPECT_GE(struck, before + 2);  // this player's push and at least one computer shot
  }
  // Every body still in play lies on the surface.
  for (const Body* d : board().Discs) {
    if (d->IsPotted()) continue;
    const engine::Vec3 p = d->Position().ToVector3();
    EXPECT_LE(std::abs(p.x), board().boardExtents.x);
    EXPECT_LE(std::abs(p.z), board().boardExtents.z);
  }
}

}  // namespace
}  // namespace match::testing
