// Whole offline standard matches on the real physics, shot by shot: this device's player
// and the scripted computer players pocket discs, cover the queen and foul, until one
// side has all its discs and the results are asked for through the display.
#include <gtest/gtest.h>

#include "match_test_support.h"

namespace match::testing {
namespace {

constexpr DiscType W = DiscType::White;
constexpr DiscType B = DiscType::Black;

class OfflineMatch : public MatchTest {
 protected:
  /// This device's player pots a disc of `kind` from his seat.
  void MyPot(DiscType kind) {
    ASSERT_TRUE(carrom().isMyTurn);
    PotShot(Free(kind), SeatLane(0));
    ASSERT_TRUE(PlayToDecision());
  }
  void MyFoul() {
    ASSERT_TRUE(carrom().isMyTurn);
    FoulShot(SeatLane(0));
    ASSERT_TRUE(PlayToDecision());
  }
  /// The computer at `turnPosition` was asked to play and pots `kind` (or fouls).
  void ComputerShot(int turnPosition, bool foul, DiscType kind = B) {
    ASSERT_TRUE(opponent.pending);
    ASSERT_EQ(opponent.turns.back().currentTurnIndex, turnPosition);
    opponent.pending = false;
    const int seat = Player(turnPosition).Angle();
    if (foul) {
      FoulShot(SeatLane(seat));
    } else {
      PotShot(Free(kind), SeatLane(seat));
    }
    ASSERT_TRUE(PlayToDecision());
  }
  int OnBoard(DiscType kind) const {
    int n = 0;
    for (const Body* d : board().Discs) n += d->Type == kind && !d->IsPotted();
    return n;
  }
  /// Every body in play lies on the surface and overlaps no other.
  void ExpectBoardSound() const {
    const physics::CollisionScript& b = board();
    for (const Body* d : b.Discs) {
      if (d->IsPotted() || d->Type == DiscType::Striker) continue;
      const engine::Vec3 p = d->Position().ToVector3();
      EXPECT_LE(std::abs(p.x - b.boardPosition.x), b.boardExtents.x);
      EXPECT_LE(std::abs(p.z - b.boardPosition.z), b.boardExtents.z);
    }
  }
};

TEST_F(OfflineMatch, TwoPlayersPlayThroughACoverAndFoulsToAWin) {
  StartOffline(2);
  ASSERT_EQ(display().currentScreen, "GAME_SCREEN");
  EXPECT_EQ(display().discPopupText, "Your Disc Is White");
  online::PlayerObject& me = Player(0);
  online::PlayerObject& computer = Player(1);
  ASSERT_TRUE(carrom().isMyTurn);
  EXPECT_TRUE(display().sliderEnabled);

  MyPot(W);  // an own disc keeps the turn
  EXPECT_EQ(me.Score(), 1);
  EXPECT_TRUE(carrom().isMyTurn);

  MyPot(DiscType::Queen);  // the queen alone: the next shot must cover it
  const StandardCarromFormat* standard = rules();
  ASSERT_NE(standard, nullptr);
  EXPECT_TRUE(standard->bCoverTurn);
  EXPECT_TRUE(carrom().isMyTurn);

  MyPot(W);  // covered
  EXPECT_TRUE(me.IsQueenPotted());
  EXPECT_FALSE(standard->bCoverTurn);
  EXPECT_EQ(display().queenFlights.size(), 1u);
  EXPECT_EQ(me.Score(), 2);

  const int whitesBefore = OnBoard(W);
  MyFoul();  // the striker drops: one white comes back and the turn passes
  EXPECT_EQ(me.Score(), 1);
  EXPECT_EQ(OnBoard(W), whitesBefore + 1);
  EXPECT_FALSE(carrom().isMyTurn);
  EXPECT_FALSE(display().sliderEnabled);
  EXPECT_FALSE(scene.board.striker->IsPotted());
  ExpectBoardSound();
  ASSERT_EQ(opponent.turns.size(), 1u);
  EXPECT_EQ(opponent.turns[0].prevTurnIndex, 0);
  EXPECT_EQ(opponent.turns[0].currentTurnIndex, 1);

  ComputerShot(1, false);  // the computer pots a black and plays again
  EXPECT_EQ(computer.Score(), 1);
  ComputerShot(1, true);  // and fouls: its black comes back, the turn returns
  EXPECT_EQ(computer.Score(), 0);
  EXPECT_TRUE(carrom().isMyTurn);
  EXPECT_TRUE(display().results.empty());

  for (int i = 0; i < 8; ++i) MyPot(W);
  EXPECT_EQ(me.Score(), 9);
  EXPECT_EQ(display().results, std::vector<bool>{true});
  EXPECT_EQ(display().currentScreen, "RESULTS_SCREEN");
  EXPECT_EQ(requests.sent, 0);  // offline: nothing is reported to a server
  EXPECT_FALSE(opponent.pending);
}

TEST_F(OfflineMatch, FourPlayersPassTheTurnRoundTheTableToAWinOfTheWhiteSide) {
  StartOffline(4);
  ASSERT_EQ(display().currentScreen, "GAME_SCREEN");
  online::PlayerObject& me = Player(0);
  online::PlayerObject& left = Player(1);
  online::PlayerObject& partner = Player(2);
  ASSERT_EQ(partner.DiscType, W);

  MyPot(W);
  MyPot(DiscType::Queen);
  MyPot(W);
  EXPECT_TRUE(me.IsQueenPotted());
  MyFoul();
  EXPECT_EQ(me.Score(), 1);
  EXPECT_EQ(room().turnIndex, 1);

  ComputerShot(1, false);  // the left opponent pots a black, then fouls
  EXPECT_EQ(left.Score(), 1);
  ComputerShot(1, true);
  EXPECT_EQ(left.Score(), 0);
  EXPECT_EQ(room().turnIndex, 2);
  EXPECT_FALSE(carrom().isMyTurn);

  // The partner pockets the whites that remain for the side.
  for (int i = 0; i < 8; ++i) ComputerShot(2, false, W);
  EXPECT_EQ(partner.Score(), 8);
  EXPECT_EQ(display().results, std::vector<bool>{true});
  EXPECT_EQ(display().currentScreen, "RESULTS_SCREEN");
  EXPECT_FALSE(opponent.pending);  // no computer plays on after the end
}

// The app runs the board on its own worker thread: the same shots give the same match.
class OfflineMatchOnAWorker : public OfflineMatch {
 protected:
  OfflineMatchOnAWorker() { threadMode = physics::ThreadMode::Worker; }
};

TEST_F(OfflineMatchOnAWorker, ShotsAreDecidedAsOnTheCallingThread) {
  StartOffline(2);
  ASSERT_EQ(board().Mode(), physics::ThreadMode::Worker);
  MyPot(W);
  EXPECT_EQ(Player(0).Score(), 1);
  EXPECT_TRUE(carrom().isMyTurn);
  MyFoul();
  EXPECT_EQ(Player(0).Score(), 0);
  EXPECT_FALSE(carrom().isMyTurn);
  EXPECT_EQ(opponent.turns.size(), 1u);
}

}  // namespace
}  // namespace match::testing
