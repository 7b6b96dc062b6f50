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
  const char* error;        // "" for none
  bool queenPotted;         // the shooter holds the queen afterwards
  const char* notice = "";  // the line that explains the shot; "" for none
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
  EXPECT_EQ(context.notices,
            c.notice[0] ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
  EXPECT_EQ(self.IsQueenPotted(), c.queenPotted);
  EXPECT_FALSE(format->bCoverTurn);
  EXPECT_TRUE(context.results.empty());
}

// clang-format off
const ShotCase kShotCases[] = {
    {"empty shot", 0, 0, {}, 0, 0, 0, 0, 1, {}, "", false},
    {"own disc", 0, 0, {W}, 1, 0, 0, 0, 0, {}, "", false},
    {"two own discs", 2, 0, {W, W}, 4, 0, 0, 0, 0, {}, "", false},
    {"striker with nothing off the board", 0, 0, {S}, 0, 0, 0, 0, 1, {}, "", false,
     "Foul: striker pocketed"},
    {"striker with an own disc", 0, 0, {W, S}, 0, 0, 0, 0, 1, {W}, "", false,
     "Foul: striker pocketed, one of your discs returns"},
    {"striker after earlier discs", 3, 0, {S}, 2, 0, 0, 0, 1, {W}, "", false,
     "Foul: striker pocketed, one of your discs returns"},
    {"the other colour", 0, 0, {B}, 0, 0, 0, 1, 1, {}, "", false, "Foul: wrong colour pocketed"},
    {"the other colour with an own disc", 1, 0, {W, B}, 1, 0, 0, 1, 1, {W}, "", false,
     "Foul: wrong colour pocketed, one of your discs returns"},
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
    {"queen with the striker", 1, 0, {Q, S}, 1, 0, 0, 0, 1, {Q}, "", false,
     "Foul: striker pocketed, the queen goes back"},
    {"queen with the other colour", 1, 0, {B, Q}, 1, 0, 0, 1, 1, {Q}, "", false,
     "Foul: wrong colour pocketed, the queen goes back"},
    {"last disc before the queen", 8, 0, {W}, 8, 0, 0, 0, 1, {W}, "QueenOnScreen", false},
    {"foul that pockets the opponent's last disc", 0, 8, {B}, 0, 0, 8, 0, 1, {B}, "", false,
     "Foul: wrong colour pocketed, their last disc returns"},
    {"striker with the opponent at eight", 2, 8, {S}, 1, 0, 8, 0, 1, {W}, "", false,
     "Foul: striker pocketed, one of your discs returns"},
};
// clang-format on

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
  const char* notice;  // "" for none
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
  EXPECT_EQ(context.notices,
            c.notice[0] ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
}

// clang-format off
const CoverCase kCoverCases[] = {
    {"own disc covers", {W}, true, {}, 3, 0, ""},
    {"empty shot returns the queen", {}, false, {Q}, 2, 1, "Queen not covered, it goes back"},
    {"the other colour alone returns the queen", {B}, false, {Q, W}, 1, 1,
     "Foul: wrong colour pocketed, the queen and one of your discs go back"},
    {"striker returns the queen and one own disc", {S}, false, {Q, W}, 1, 1,
     "Foul: striker pocketed, the queen and one of your discs go back"},
    {"own disc with the striker is a foul", {W, S}, false, {Q, W}, 2, 1,
     "Foul: striker pocketed, the queen and one of your discs go back"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Standard, QueenCoverTest, ::testing::ValuesIn(kCoverCases));

TEST_F(RulesTest, TimeOutDuringACoverReturnsTheQueen) {
  TwoPlayers();
  format->OnTimeOut();
  EXPECT_TRUE(context.returned.empty());

  Pocketed(Self(), W, 1);
  Shot({Q});
  ASSERT_TRUE(format->bCoverTurn);
  ASSERT_TRUE(context.Blinking(Self().id));
  format->OnTimeOut();
  EXPECT_FALSE(format->bCoverTurn);
  EXPECT_EQ(ReturnedKinds(), std::vector<DiscType>{Q});
  EXPECT_FALSE(Self().IsQueenPotted());
  // The icon that asked for the cover stops blinking, and the bar says why.
  EXPECT_FALSE(context.Blinking(Self().id));
  EXPECT_EQ(context.notices, std::vector<std::string>{"Queen not covered, it goes back"});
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
  // The local player is told what the computer's foul cost it; the queen's own messages
  // stay with the shooter.
  EXPECT_EQ(context.notices,
            std::vector<std::string>{
                "Opponent's foul: wrong colour pocketed, one of their discs returns"});
  EXPECT_TRUE(context.errors.empty());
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

// No side may clear its colour while the queen is on the board, whatever the shot: when a
// foul puts the queen back (or a failed cover does) and the same shot gave a side its
// ninth disc, that disc comes back too and the match goes on.
struct QueenOnBoardCase {
  const char* name;
  int players;
  int sideBefore, otherBefore;  // discs off the board before (side of the shooter, other side)
  bool coverPending;            // the queen went in alone on the shooter's previous shot
  std::vector<DiscType> pots;
  std::vector<DiscType> returned;  // in order, the queen's return first
  const char* notice;
};

class QueenOnBoardTest : public RulesTest, public ::testing::WithParamInterface<QueenOnBoardCase> {
 protected:
  // Discs off the board of `player`'s side, as the rules count them.
  int Side(int turnPosition) const {
    const online::PlayerObject& p = Player(turnPosition);
    int count = p.Score() + p.ExtraScore();
    if (server->Room().turnIndices.size() == 4) count += Player((turnPosition + 2) % 4).Score();
    return count;
  }
};

TEST_P(QueenOnBoardTest, NoResultWhileTheQueenIsOnTheBoard) {
  const QueenOnBoardCase& c = GetParam();
  SCOPED_TRACE(c.name);
  if (c.players == 4) {
    FourPlayers();  // self (white), left (black), partner (white), right (black)
  } else {
    TwoPlayers();
  }
  // The earlier discs, split between the partners with four players.
  const int split = c.players == 4 ? 2 : 1;
  Pocketed(Player(0), W, c.sideBefore - c.sideBefore / 2 * (split - 1));
  if (split == 2) Pocketed(Player(2), W, c.sideBefore / 2);
  Pocketed(Player(1), B, c.otherBefore - c.otherBefore / 2 * (split - 1));
  if (split == 2) Pocketed(Player(3), B, c.otherBefore / 2);
  if (c.coverPending) {
    Shot({Q});
    ASSERT_TRUE(format->bCoverTurn);
  }

  Shot(c.pots);
  EXPECT_TRUE(context.results.empty());
  EXPECT_FALSE(scene.queen->IsPotted());
  EXPECT_EQ(ReturnedKinds(), c.returned);
  for (const Body* b : context.returned) EXPECT_FALSE(b->IsPotted());
  EXPECT_LT(Side(0), StandardCarromFormat::kDiscsPerColour);
  EXPECT_LT(Side(1), StandardCarromFormat::kDiscsPerColour);
  // The counts agree with the bodies off the board.
  int white = 0, black = 0;
  for (const Body* d : scene.world->Discs) {
    white += d->Type == W && d->IsPotted();
    black += d->Type == B && d->IsPotted();
  }
  EXPECT_EQ(Side(0), white);
  EXPECT_EQ(Side(1), black);
  EXPECT_EQ(TurnIndex(), 1);
  EXPECT_EQ(context.notices,
            c.notice[0] ? std::vector<std::string>{c.notice} : std::vector<std::string>{});
}

// clang-format off
const QueenOnBoardCase kQueenOnBoardCases[] = {
    {"queen and the opponent's ninth", 2, 1, 8, false, {Q, B}, {Q, B},
     "Foul: wrong colour pocketed, the queen and their last disc go back"},
    {"queen, own ninth and the striker", 2, 8, 0, false, {Q, W, S}, {Q, W},
     "Foul: striker pocketed, the queen and one of your discs go back"},
    {"queen, own ninth and a black", 2, 8, 0, false, {Q, W, B}, {Q, W},
     "Foul: wrong colour pocketed, the queen and one of your discs go back"},
    {"failed cover and the opponent's ninth", 2, 2, 8, true, {B}, {Q, W, B},
     "Foul: wrong colour pocketed, the queen and two discs go back"},
    {"failed cover with own and opponent's ninth", 2, 8, 8, true, {W, B}, {Q, W, B},
     "Foul: wrong colour pocketed, the queen and two discs go back"},
    {"plain foul and the opponent's ninth", 2, 2, 8, false, {S, B}, {W, B},
     "Foul: striker pocketed, a disc of each side goes back"},
    {"four players: queen, the side's ninth and the striker", 4, 8, 0, false, {Q, W, S}, {Q, W},
     "Foul: striker pocketed, the queen and one of your discs go back"},
    {"four players: queen and the other side's ninth", 4, 1, 8, false, {Q, B}, {Q, B},
     "Foul: wrong colour pocketed, the queen and their last disc go back"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Standard, QueenOnBoardTest, ::testing::ValuesIn(kQueenOnBoardCases));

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
  context.notices.clear();
  Shot({S});
  EXPECT_EQ(partner.ExtraScore(), 1);
  EXPECT_EQ(self.ExtraScore(), 1);
  EXPECT_EQ(ReturnedKinds(), std::vector<DiscType>{W});
  EXPECT_EQ(context.notices, std::vector<std::string>{
                                 "Partner's foul: striker pocketed, one of your discs returns"});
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
