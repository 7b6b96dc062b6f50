// The standard rules on the authored board with an offline room: scoring while the shot
// runs, the decision of the shot (fouls, returned discs, the queen and its cover, the
// next turn), the end of the match and the highlight of the discs the local player may
// aim at.
#include "match/standard_carrom_format.h"

#include <gtest/gtest.h>

#include "physics/disc_highlight_animation_script.h"
#include "rules_test_support.h"

namespace match::testing {
namespace {

constexpr DiscType W = DiscType::White;  // this device's player's colour offline
constexpr DiscType B = DiscType::Black;
constexpr DiscType Q = DiscType::Queen;
constexpr DiscType S = DiscType::Striker;

// One shot by this device's player (white, first in the turn order) against the computer.
struct ShotCase {
  const char* name;
  int selfBefore, opponentBefore;  // discs of each colour pocketed on earlier shots
  std::vector<DiscType> pots;
  int selfScore, selfExtra, opponentScore, opponentExtra;
  int turnIndex;  // 0: the shooter plays again, 1: the turn passed
  std::vector<DiscType> returned;
  const char* error;  // "" for none
  bool queenPotted;   // the shooter holds the queen afterwards
};

class TwoPlayerShotTest : public RulesTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(TwoPlayerShotTest, ScoresReturnsAndPassesTheTurn) {
  const ShotCase& c = GetParam();
  SCOPED_TRACE(c.name);
  TwoPlayers();
  online::PlayerObject& self = Self();
  online::PlayerObject& opponent = Player(1);
  Pocketed(self, W, c.selfBefore);
  Pocketed(opponent, B, c.opponentBefore);
  isMyTurn = true;
  Shot(c.pots);

  EXPECT_EQ(self.Score(), c.selfScore);
  EXPECT_EQ(self.ExtraScore(), c.selfExtra);
  EXPECT_EQ(opponent.Score(), c.opponentScore);
  EXPECT_EQ(opponent.ExtraScore(), c.opponentExtra);
  EXPECT_EQ(TurnIndex(), c.turnIndex);
  EXPECT_EQ(isMyTurn, c.turnIndex == 0);
  EXPECT_EQ(ReturnedKinds(), c.returned);
  for (const Body* b : context.returned) EXPECT_FALSE(b->IsPotted());
  EXPECT_EQ(context.errors,
            c.error[0] ? std::vector<std::string>{c.error} : std::vector<std::string>{});
  EXPECT_EQ(self.IsQueenPotted(), c.queenPotted);
  EXPECT_FALSE(format->bCoverTurn);
  EXPECT_TRUE(context.results.empty());
}

const ShotCase kShotCases[] = {
    {"empty shot", 0, 0, {}, 0, 0, 0, 0, 1, {}, "", false},
    {"own disc", 0, 0, {W}, 1, 0, 0, 0, 0, {}, "", false},
    {"two own discs", 2, 0, {W, W}, 4, 0, 0, 0, 0, {}, "", false},
    {"striker with nothing off the board", 0, 0, {S}, 0, 0, 0, 0, 1, {}, "", false},
    {"striker with an own disc", 0, 0, {W, S}, 0, 0, 0, 0, 1, {W}, "", false},
    {"striker after earlier discs", 3, 0, {S}, 2, 0, 0, 0, 1, {W}, "", false},
    {"the other colour", 0, 0, {B}, 0, 0, 0, 1, 1, {}, "", false},
    {"the other colour with an own disc", 1, 0, {W, B}, 1, 0, 0, 1, 1, {W}, "", false},
    {"queen before any own disc", 0, 0, {Q}, 0, 0, 0, 0, 1, {Q}, "QueenNotAllowed", false},
    {"queen and black before any own disc",
     0,
     0,
     {Q, B},
     0,
     0,
     0,
     1,
     1,
     {Q},
     "QueenNotAllowed",
     false},
    {"queen covered at once", 0, 0, {Q, W}, 1, 0, 0, 0, 0, {}, "", true},
    {"queen with the striker", 1, 0, {Q, S}, 1, 0, 0, 0, 1, {Q}, "", false},
    {"queen with the other colour", 1, 0, {B, Q}, 1, 0, 0, 1, 1, {Q}, "", false},
    {"last disc before the queen", 8, 0, {W}, 8, 0, 0, 0, 1, {W}, "QueenOnScreen", false},
    {"foul that pockets the opponent's last disc", 0, 8, {B}, 0, 0, 8, 0, 1, {B}, "", false},
    {"striker with the opponent at eight", 2, 8, {S}, 1, 0, 8, 0, 1, {W}, "", false},
};

INSTANTIATE_TEST_SUITE_P(Standard, TwoPlayerShotTest, ::testing::ValuesIn(kShotCases));

TEST_F(RulesTest, RingsShowWhetherAPocketedBodyCountsForTheShooter) {
  TwoPlayers();
  Pot({Q});  // nothing of white off the board yet
  scene.queen->SetIsPotted(false);
  Pot({W, B, S});
  Pot({Q});
  ASSERT_EQ(context.waves.size(), 5u);
  const bool expectedError[] = {true, false, true, true, false};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(context.waves[i].isError, expectedError[i]) << i;
}

// The queen pocketed alone must be covered on the next shot.
struct CoverCase {
  const char* name;
  std::vector<DiscType> coverShot;
  bool covered;
  std::vector<DiscType> returned;
  int selfScore;
  int turnIndex;
};

class QueenCoverTest : public RulesTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(QueenCoverTest, QueenAloneIsCoveredOnTheNextShotOrReturns) {
  const CoverCase& c = GetParam();
  SCOPED_TRACE(c.name);
  TwoPlayers();
  online::PlayerObject& self = Self();
  Pocketed(self, W, 2);

  Shot({Q});
  EXPECT_TRUE(format->bCoverTurn);
  EXPECT_TRUE(context.Blinking(self.id));
  EXPECT_EQ(TurnIndex(), 0);
  EXPECT_FALSE(self.IsQueenPotted());

  Shot(c.coverShot);
  EXPECT_FALSE(format->bCoverTurn);
  EXPECT_FALSE(context.Blinking(self.id));
  EXPECT_EQ(self.IsQueenPotted(), c.covered);
  EXPECT_EQ(scene.queen->IsPotted(), c.covered);
  EXPECT_EQ(context.animated,
            c.covered ? std::vector<std::string>{self.id} : std::vector<std::string>{});
  EXPECT_EQ(ReturnedKinds(), c.returned);
  EXPECT_EQ(self.Score(), c.selfScore);
  EXPECT_EQ(TurnIndex(), c.turnIndex);
}

const CoverCase kCoverCases[] = {
    {"own disc covers", {W}, true, {}, 3, 0},
    {"empty shot returns the queen", {}, false, {Q}, 2, 1},
    {"the other colour alone returns the queen", {B}, false, {Q, W}, 1, 1},
    {"striker returns the queen and one own disc", {S}, false, {Q, W}, 1, 1},
    {"own disc with the striker is a foul", {W, S}, false, {Q, W}, 2, 1},
};

INSTANTIATE_TEST_SUITE_P(Standard, QueenCoverTest, ::testing::ValuesIn(kCoverCases));

TEST_F(RulesTest, TimeOutDuringACoverReturnsTheQueen) {
  TwoPlayers();
  format->OnTimeOut();
  EXPECT_TRUE(context.returned.empty());

  Pocketed(Self(), W, 1);
  Shot({Q});
  ASSERT_TRUE(format->bCoverTurn);
  format->OnTimeOut();
  EXPECT_FALSE(format->bCoverTurn);
  EXPECT_EQ(ReturnedKinds(), std::vector<DiscType>{Q});
  EXPECT_FALSE(Self().IsQueenPotted());
  // The next shot is an ordinary one again.
  Shot({W});
  EXPECT_FALSE(Self().IsQueenPotted());
  EXPECT_EQ(TurnIndex(), 0);
}

TEST_F(RulesTest, TheComputersShotsCountFromThisDevicesPointOfView) {
  TwoPlayers();
  Shot();  // the turn passes to the computer (black)
  ASSERT_EQ(TurnIndex(), 1);
  EXPECT_FALSE(isMyTurn);
  Shot({B, B});
  EXPECT_EQ(Player(1).Score(), 2);
  EXPECT_FALSE(isMyTurn);
  Shot({W});  // the computer pockets a white disc: it counts for this device's player
  EXPECT_EQ(Self().ExtraScore(), 1);
  EXPECT_EQ(Player(1).Score(), 1);  // and costs the computer one of its discs
  EXPECT_EQ(ReturnedKinds(), std::vector<DiscType>{B});
  EXPECT_TRUE(isMyTurn);
}

class MatchEndTest : public RulesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MatchEndTest, TheMatchEndsWonOrLostWhenASideClearsItsColour) {
  const bool selfClears = GetParam();
  {
    TwoPlayers();
    online::PlayerObject& shooter = selfClears ? Self() : Player(1);
    if (!selfClears) server->Room().turnIndex = 1;
    Pocketed(shooter, shooter.DiscType, 8);
    scene.queen->SetIsPotted(true);
    shooter.SetIsQueenPotted(true);
    Shot({shooter.DiscType});
    EXPECT_EQ(context.results, std::vector<bool>{selfClears});
    EXPECT_TRUE(context.returned.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Standard, MatchEndTest, ::testing::Bool());

TEST_F(RulesTest, ThePenaltyIsPaidFromEarlierShotsAndFromThePartner) {
  FourPlayers();  // turn order: self (white), left (black), partner (white), right (black)
  online::PlayerObject& self = Self();
  online::PlayerObject& partner = Player(2);
  ASSERT_EQ(partner.DiscType, W);
  Pocketed(partner, W, 1);
  Shot({S});  // self has nothing off the board: the partner's disc pays
  EXPECT_EQ(partner.Score(), 0);
  EXPECT_EQ(ReturnedKinds(), std::vector<DiscType>{W});
  EXPECT_EQ(TurnIndex(), 1);

  // The other side pockets two white discs: both partners' extra score moves together.
  Shot({W, W});
  EXPECT_EQ(self.ExtraScore(), 2);
  EXPECT_EQ(partner.ExtraScore(), 2);
  EXPECT_EQ(TurnIndex(), 2);

  // The partner now fouls with no score of his own: the extra score pays, on both.
  context.returned.clear();
  Shot({S});
  EXPECT_EQ(partner.ExtraScore(), 1);
  EXPECT_EQ(self.ExtraScore(), 1);
  EXPECT_EQ(ReturnedKinds(), std::vector<DiscType>{W});
}

TEST_F(RulesTest, FourPlayerSidesWinTogetherAndMayNotClearBeforeTheQueen) {
  FourPlayers();
  online::PlayerObject& self = Self();
  online::PlayerObject& partner = Player(2);
  Pocketed(self, W, 4);
  Pocketed(partner, W, 4);
  Shot({W});  // the side's ninth while the queen is on the board
  EXPECT_EQ(self.Score(), 4);
  EXPECT_EQ(context.errors, std::vector<std::string>{"QueenOnScreen"});
  EXPECT_EQ(TurnIndex(), 1);
  EXPECT_TRUE(context.results.empty());

  server->Room().turnIndex = 0;
  Shot({Q, W});  // covered at once, and the side has cleared
  EXPECT_TRUE(self.IsQueenPotted());
  EXPECT_EQ(context.results, std::vector<bool>{true});
}

TEST_F(RulesTest, TheLocalShooterSeesTheDiscsHeMayAimAt) {
  TwoPlayers();
  const auto playing = [](const Body& b) {
    return b.HighlightSprite != nullptr && b.HighlightSprite->IsPlaying();
  };
  Shot({W});  // plays again: own colour highlighted, and the queen now that one is off
  ASSERT_TRUE(isMyTurn);
  EXPECT_TRUE(playing(Free(W)));
  EXPECT_TRUE(playing(*scene.queen));
  EXPECT_FALSE(playing(Free(B)));
  for (Body* d : scene.world->Discs) {
    if (d->IsPotted()) {
      EXPECT_FALSE(playing(*d));
    }
  }
}

TEST_F(RulesTest, TheQueenIsNotHighlightedBeforeAnOwnDisc) {
  TwoPlayers();
  server->Room().turnIndex = 1;
  isMyTurn = false;
  Shot();  // the computer misses; this device's player is next
  ASSERT_TRUE(isMyTurn);
  EXPECT_TRUE(Free(W).HighlightSprite->IsPlaying());
  EXPECT_FALSE(scene.queen->HighlightSprite->IsPlaying());
}

TEST_F(RulesTest, ARoomWithoutAUsableTurnDecidesNothing) {
  // No room yet.
  isMyTurn = true;
  Shot({W});
  EXPECT_TRUE(isMyTurn);
  EXPECT_TRUE(context.returned.empty());
  // A turn index past the end of the turn order.
  TwoPlayers();
  server->Room().turnIndex = 7;
  Shot({B, S});
  EXPECT_EQ(server->Room().turnIndex, 7);
  EXPECT_EQ(Self().ExtraScore(), 0);
  EXPECT_TRUE(context.returned.empty());
  format->OnTimeOut();
}

}  // namespace
}  // namespace match::testing
